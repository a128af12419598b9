#pragma once

// The control requests of the units' USB bridge, beside its two bulk pipes:
// vendor requests on endpoint 0, host to device, with no data stage. Firmware
// built on the bridge's device library learns from them that the host opened
// or closed the device, and commonly takes frames only while it is open. The
// USB backend and the emulated units of the tests both go by these.

#include <cstdint>

namespace BridgeRequest {
inline constexpr std::uint8_t requestType = 0x40; // vendor, host to device, to the device

struct Request
{
    std::uint8_t request;
    std::uint16_t value;
};

// Sent first on every open by the host library; its purpose is not known,
// and a unit may stall it.
inline constexpr Request prepare{0x00, 0xFFFF};
// "Clear to send": the device-opened event.
inline constexpr Request clearToSend{0x02, 0x0002};
// "Not clear to send": the device-closed event.
inline constexpr Request notClearToSend{0x02, 0x0004};
// The unit drops what it holds in both directions.
inline constexpr Request flush{0x02, 0x0001};
} // namespace BridgeRequest
