/*
 * Reads a whole unit over CParameter. The kind comes from the product ID when none is given, and
 * withRecordOf picks the record type for that kind. After readPack, each held setting whose reply
 * carried an unusual number of data bytes is listed as guessed. heldSettings drops
 * version-dependent settings for units too old to have them.
 */
#include "unitread.h"

#include "devicelink/cparameter.h"
#include "packparameters/packexchange.h"
#include "packparameters/versiontext.h"

std::optional<PackKind> kindOfUnit(std::uint16_t device, CliFailure &failure)
{
    CParameter param(device);
    return unitKind(param, failure.record);
}

std::optional<UnitReading> readUnit(std::uint16_t device, std::optional<PackKind> kind, CliFailure &failure)
{
    if (!kind)
        kind = kindOfUnit(device, failure);
    // This check also catches a failure recorded before the call, and it keeps *kind from being
    // read when no kind was found.
    if (failure.failed())
        return std::nullopt;
    return withRecordOf(*kind, [&](auto record) -> std::optional<UnitReading> {
        // The protocol is kept past the read for the data bytes of its replies.
        CParameter param(device);
        readPack(param, record, failure.record);
        if (failure.failed())
            return std::nullopt;
        UnitReading reading = readingOf(device, record);
        const PackSettings held = heldSettings(*kind, reading.settings, reading.sv);
        for (const Setting setting : packKind(*kind).settings)
            if (held.value(setting)
                && param.read_data_bytes(settingInfo(setting).parameter) != normalDataBytes(setting))
                reading.guessed.append(setting);
        return reading;
    });
}

PackSettings heldSettings(PackKind kind, const PackSettings &settings, const QString &sv)
{
    if (versionedSettingsTakePart(sv, kRawVersionDigits))
        return settings;
    PackSettings held = settings;
    for (const Setting setting : packKind(kind).settings)
        if (settingInfo(setting).versioned)
            held.set(setting, std::nullopt);
    return held;
}
