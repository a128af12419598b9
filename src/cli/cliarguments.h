#pragma once

// Turns the command line into a request, with QCommandLineParser doing the
// parsing; every option value is checked here, before any unit is touched.

#include "clifailure.h"
#include "clirequest.h"
#include "packparameters/packsettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The request, or std::nullopt with the refusal recorded: why the command
// line cannot be run, in one line.
std::optional<CliRequest> parseArguments(const QStringList &arguments, CliFailure &failure);

// "--mic-sensitivity, --side-tone and --ptt are bodypack settings." when
// `values` gives a value to any setting that `kind` lacks.
std::optional<QString> settingsOfOtherKinds(PackKind kind, const PackSettings &values);
