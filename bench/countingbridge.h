#pragma once

// A bridge backend that passes every call on to another and counts it: how
// many calls a command or an exchange asks of the transport, a figure that
// does not depend on how busy the machine is.

#include "devicelink/siusbbridge.h"

#include <cstdint>
#include <memory>

struct CallCounts
{
    std::uint64_t numDevices = 0;
    std::uint64_t productString = 0;
    std::uint64_t open = 0;
    std::uint64_t write = 0;
    std::uint64_t checkRxQueue = 0;
    std::uint64_t read = 0;
    std::uint64_t close = 0;

    std::uint64_t total() const { return numDevices + productString + open + write + checkRxQueue + read + close; }
    CallCounts &operator+=(const CallCounts &other);
};

class CountingBridge : public BridgeBackend
{
public:
    // Counts into `counts`, which must outlive the bridge.
    CountingBridge(std::shared_ptr<BridgeBackend> inner, CallCounts &counts);

    SiStatus getNumDevices(std::uint32_t &count) override;
    SiStatus getProductString(std::uint32_t device, std::span<char, kProductStringSize> buffer,
                              ProductStringOption option) override;
    SiStatus open(std::uint32_t device, SiHandle &handle) override;
    SiStatus close(SiHandle handle) override;
    SiStatus write(SiHandle handle, std::span<const std::uint8_t> frame, std::uint32_t &written) override;
    SiStatus read(SiHandle handle, std::span<std::uint8_t> buffer, std::uint32_t &bytesRead) override;
    SiStatus checkRxQueue(SiHandle handle, std::uint32_t &queued, std::uint32_t &queueStatus) override;

private:
    std::shared_ptr<BridgeBackend> m_inner;
    CallCounts &m_counts;
};
