#pragma once

// The simulated units that --simulate attaches. By default they are the demo's
// bodypack and aircraft pack; for tests and support the variable
// NERIO_SIMULATED_UNITS lists others, in device order, separated by commas:
//
//   unit  = kind { ":" fault }      kind = "bodypack" | "aircraft"
//   fault = "silent-from=" N        no reply from exchange N on (counted from 0)
//         | "unplug-at=" N          the unit is gone when frame N is written
//         | "product-id=" TEXT      reports TEXT as its product ID
//         | "version=" A.B.C        its software version bytes
//
// e.g. NERIO_SIMULATED_UNITS="bodypack,bodypack:unplug-at=10,aircraft". The
// empty text attaches no unit. Each unit starts with its kind's demo settings.

#include "clifailure.h"
#include "simulation/simulatedbridge.h"

#include <QString>

#include <memory>
#include <optional>

inline constexpr const char *kSimulatedUnitsVariable = "NERIO_SIMULATED_UNITS";

// The demo's units for std::nullopt, otherwise the units the text lists; an
// empty pointer with the refusal recorded when the text is not understood.
std::shared_ptr<SimulatedBridge> simulatedUnits(const std::optional<QString> &unitList, CliFailure &failure);
