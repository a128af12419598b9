/*
 * Picks the real-unit backend at build time: a DllBridge with its load problem on Windows, else a
 * libusb bridge with none.
 */
#include "unitbackend.h"

#ifdef _WIN32
#include "windows/dllbridge.h"

UnitBackend makeUnitBackend()
{
    auto bridge = std::make_shared<DllBridge>();
    auto problem = bridge->loadProblem();
    return {std::move(bridge), std::move(problem)};
}
#else
#include "usb/libusbbridge.h"

UnitBackend makeUnitBackend()
{
    return {makeLibusbBridge(), std::nullopt};
}
#endif
