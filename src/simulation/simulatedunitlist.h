#pragma once

// The simulated units that nerio-cli --simulate and nerio-config-demo attach.
// By default they are the demo's bodypack and aircraft pack; for tests and
// support the variable NERIO_SIMULATED_UNITS lists others, in device order,
// separated by commas:
//
//   unit  = kind { ":" fault }      kind = "bodypack" | "aircraft"
//   fault = "silent-from=" N        no reply from exchange N on (counted from 0)
//         | "unplug-at=" N          the unit is gone when frame N is written
//         | "product-id=" TEXT      reports TEXT as its product ID
//         | "version=" A.B.C        its software version bytes
//         | "serial=" TEXT          its serial number; none when TEXT is empty
//
// e.g. NERIO_SIMULATED_UNITS="bodypack,bodypack:unplug-at=10,aircraft". The
// empty text attaches no unit. Each unit starts with its kind's demo settings
// and a serial number of its own: 0042 for the first unit listed, 0043 for
// the next, and so on.

#include "common/errortype.h"
#include "simulatedbridge.h"

#include <QString>

#include <memory>
#include <optional>

inline constexpr const char *kSimulatedUnitsVariable = "NERIO_SIMULATED_UNITS";

// The value of NERIO_SIMULATED_UNITS; std::nullopt when it is not set.
std::optional<QString> simulatedUnitListFromEnvironment();

// The demo's units for std::nullopt, otherwise the units the text lists; an
// empty pointer with the failure recorded when the text is not understood.
std::shared_ptr<SimulatedBridge> simulatedUnits(const std::optional<QString> &unitList, Errortype &error);
