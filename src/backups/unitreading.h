#pragma once

// What a unit reported in a whole-set read, whatever its kind, and its record
// in JSON: what `nerio-cli read --json` prints and what a backup holds.

#include "packparameters/packsettings.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <span>

struct UnitReading
{
    std::uint16_t device = 0;
    PackKind kind = PackKind::Bodypack;
    PackSettings settings;
    QString sv; // raw, as read
    BatteryVoltage batt_voltage;
    std::uint8_t rssi = 0;
    // The settings whose reply did not have its normal number of data bytes:
    // their values above are the read's guesses.
    QList<Setting> guessed;
};

// The keys of a unit's record in JSON.
namespace RecordKeys {
inline const QString device = QStringLiteral("device");
inline const QString kind = QStringLiteral("kind");
inline const QString sv = QStringLiteral("sv");
inline const QString version = QStringLiteral("version");
inline const QString battVoltage = QStringLiteral("batt_voltage");
inline const QString rssi = QStringLiteral("rssi");
} // namespace RecordKeys

template <typename Record>
UnitReading readingOf(std::uint16_t device, const Record &record)
{
    return {device, kRecordKind<Record>, editableSettings(record), record.sv, record.batt_voltage, record.rssi, {}};
}

// Each of `which` that `settings` holds, under its key.
void insertSettings(QJsonObject &object, const PackSettings &settings, std::span<const Setting> which);

// A unit's record as read or written: the kind, the settings, the device and
// the info values.
QJsonObject unitRecordJson(const UnitReading &reading);
