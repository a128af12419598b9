#pragma once

// How records, file settings, unit lists and fleet results are printed: as
// aligned "caption: value" lines in the window's captions and forms, or as JSON.

#include "backups/unitreading.h"
#include "devicelink/unitlisting.h"
#include "packparameters/packsettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>

// A kind and values for its settings, wherever they come from: a parameter
// file, a backup or a unit read live.
struct KindSettings
{
    PackKind kind;
    PackSettings settings;
};

// Keys beside a unit's record (RecordKeys in backups/unitreading.h).
namespace RecordKeys {
// Beside a record: why a unit could not be read or written, and the backup
// saved before its write.
inline const QString error = QStringLiteral("error");
inline const QString backup = QStringLiteral("backup");
} // namespace RecordKeys

// Every key that a unit's record of any kind can hold, in a table's column
// order: device, kind, the settings, then the values the unit reports.
QStringList recordColumns();

// The kind's settings in the order in which records show them: those of a
// parameter file in the file's order, then the others.
QList<Setting> shownSettings(PackKind kind);

// A unit's record as read or written: the settings, then the info values.
QString unitRecordText(const UnitReading &reading);

// The settings that a parameter file carries.
QString fileSettingsText(PackKind kind, const PackSettings &settings);
QJsonObject fileSettingsJson(PackKind kind, const PackSettings &settings);

// The kind a listed unit's product ID names, if any.
std::optional<PackKind> kindOf(const ListedUnit &unit);
QString unitListText(const QList<ListedUnit> &units);
QJsonArray unitListJson(const QList<ListedUnit> &units);

struct FleetResult
{
    std::uint16_t device = 0;
    int id = 0;
    bool ok = false;
    QString message; // the success text or the failure's message
    QString backup;  // the backup's path; empty when none was saved
};

// Unit-supplied text made harmless for a terminal: control and format
// characters, and the backslash, as C-style escapes ("\x1b", "\u202e", "\\").
QString printableText(const QString &text);

// One setting that two sources hold with different values.
struct SettingDifference
{
    Setting setting;
    int a;
    int b;
};

// "RF Power (0-127): 90 -> 100", a line per difference, values as the window shows them.
QString differencesText(const QList<SettingDifference> &differences);
QJsonObject differencesJson(const QList<SettingDifference> &differences);

QString fleetResultText(const FleetResult &result);
QString fleetSummaryText(const QList<FleetResult> &results, PackKind kind);
QJsonArray fleetResultsJson(const QList<FleetResult> &results);

// One JSON document per line, so that scripts can read the output line by line.
QString jsonLine(const QJsonObject &object);
QString jsonLine(const QJsonArray &array);
