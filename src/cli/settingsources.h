#pragma once

// The settings of whatever two configurations are compared: a parameter file,
// a backup, or a unit read live.

#include "clifailure.h"
#include "clirequest.h"
#include "recordformat.h"

#include <optional>

// The settings that the source holds. On a failure the message says which
// source failed, and how.
std::optional<KindSettings> loadSettings(const SettingsSource &source, CliFailure &failure);

// The settings that both hold with different values, in the order records show
// them. Both are of the same kind.
QList<SettingDifference> differingSettings(const KindSettings &a, const KindSettings &b);
