#pragma once

// Parameter files of either kind, as the command line reads and writes them.

#include "clifailure.h"
#include "recordformat.h"

#include <QString>

#include <optional>

// The file's settings as a file of the given kind, or else of the kind its
// root element names. On a failure the reading message is recorded after the
// file's name, followed by what made the file unreadable.
std::optional<KindSettings> loadParameterFile(const QString &path, std::optional<PackKind> kind, CliFailure &failure);

// Saves those of the settings that a parameter file of the kind carries.
void saveParameterFile(const QString &path, PackKind kind, const PackSettings &settings, CliFailure &failure);
