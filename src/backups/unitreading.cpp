/*
 * Builds a unit's JSON record: the kind's name, each of the kind's settings that the reading
 * holds, then the device, the raw sv, its dotted version or null, the battery voltage as text, and
 * rssi.
 */
#include "unitreading.h"

#include "packparameters/tabletext.h"
#include "packparameters/versiontext.h"

void insertSettings(QJsonObject &object, const PackSettings &settings, std::span<const Setting> which)
{
    // A setting with no value is left out of the record, not written as null.
    for (const Setting setting : which)
        if (const auto value = settings.value(setting))
            object.insert(qText(settingInfo(setting).key), *value);
}

QJsonObject unitRecordJson(const UnitReading &reading)
{
    QJsonObject object{{RecordKeys::kind, qText(packKind(reading.kind).name)}};
    insertSettings(object, reading.settings, packKind(reading.kind).settings);
    const auto version = dottedVersionText(reading.sv);
    object.insert(RecordKeys::device, reading.device);
    object.insert(RecordKeys::sv, reading.sv);
    object.insert(RecordKeys::version, version ? QJsonValue(*version) : QJsonValue(QJsonValue::Null));
    object.insert(RecordKeys::battVoltage, reading.batt_voltage.toString());
    object.insert(RecordKeys::rssi, reading.rssi);
    return object;
}
