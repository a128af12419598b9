#pragma once

// The backend through which the programs reach real units: libusb, or the
// vendor's bridge library on Windows.

#include "devicelink/siusbbridge.h"

#include <memory>
#include <optional>
#include <string>

struct UnitBackend
{
    std::shared_ptr<BridgeBackend> bridge;
    // What the user has to install before any unit can be reached; the
    // bridge then lists none.
    std::optional<std::string> problem;
};

UnitBackend makeUnitBackend();
