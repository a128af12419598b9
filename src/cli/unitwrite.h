#pragma once

// One unit's write as the command line does it: a whole-set read first, so
// that what no option or file sets stays as the unit has it.

#include "clifailure.h"
#include "packparameters/packsettings.h"
#include "recordformat.h"

#include <cstdint>
#include <functional>
#include <optional>

// What a write calls with the unit as read once every check has passed,
// before the first write frame; a failure it records stops the write.
using BeforeWrite = std::function<void(const UnitReading &asRead, CliFailure &failure)>;

struct UnitWriteOptions
{
    // Settings that only newer units have, given for an older unit: refused
    // (a write's options), or left out (a restore, whose backup holds them all).
    enum class NewerSettings { RefuseOnOlderUnits, SkipOnOlderUnits };
    NewerSettings newerSettings = NewerSettings::RefuseOnOlderUnits;
    BeforeWrite beforeWrite;
};

struct UnitWrite
{
    std::optional<UnitReading> asRead; // when the read succeeded
    // The settings laid over what the unit held, the raw version text as read;
    // when the write was made.
    std::optional<UnitReading> written;
};

// Reads the unit as a `kind`, lays `settings` over what it holds, checks every
// value against the window's ranges and writes the whole set. A setting that
// would go back as read, though the unit did not report it in its normal form,
// stops the write. The decision on version-dependent settings uses the version
// just read from this unit. A set that cannot go to this unit is refused with
// nothing written; a unit's failure, or a stop for the reason given, fails.
UnitWrite writeUnit(std::uint16_t device, PackKind kind, const PackSettings &settings,
                    const UnitWriteOptions &options, CliFailure &failure);
