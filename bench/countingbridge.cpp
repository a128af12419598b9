/*
 * Each call first adds one to its own field of the shared CallCounts, then passes on unchanged to
 * the inner backend and returns its status, so a failed call is counted too. operator+= adds two
 * counts field by field, so that the counts of each round can be summed.
 */
#include "countingbridge.h"

// All seven counters are added here; a field added to CallCounts has to be added here and in
// total() too.
CallCounts &CallCounts::operator+=(const CallCounts &other)
{
    numDevices += other.numDevices;
    productString += other.productString;
    open += other.open;
    write += other.write;
    checkRxQueue += other.checkRxQueue;
    read += other.read;
    close += other.close;
    return *this;
}

CountingBridge::CountingBridge(std::shared_ptr<BridgeBackend> inner, CallCounts &counts)
    : m_inner(std::move(inner))
    , m_counts(counts)
{
}

SiStatus CountingBridge::getNumDevices(std::uint32_t &count)
{
    ++m_counts.numDevices;
    return m_inner->getNumDevices(count);
}

SiStatus CountingBridge::getProductString(std::uint32_t device, std::span<char, kProductStringSize> buffer,
                                          ProductStringOption option)
{
    ++m_counts.productString;
    return m_inner->getProductString(device, buffer, option);
}

SiStatus CountingBridge::open(std::uint32_t device, SiHandle &handle)
{
    ++m_counts.open;
    return m_inner->open(device, handle);
}

SiStatus CountingBridge::close(SiHandle handle)
{
    ++m_counts.close;
    return m_inner->close(handle);
}

SiStatus CountingBridge::write(SiHandle handle, std::span<const std::uint8_t> frame, std::uint32_t &written)
{
    ++m_counts.write;
    return m_inner->write(handle, frame, written);
}

SiStatus CountingBridge::read(SiHandle handle, std::span<std::uint8_t> buffer, std::uint32_t &bytesRead)
{
    ++m_counts.read;
    return m_inner->read(handle, buffer, bytesRead);
}

SiStatus CountingBridge::checkRxQueue(SiHandle handle, std::uint32_t &queued, std::uint32_t &queueStatus)
{
    ++m_counts.checkRxQueue;
    return m_inner->checkRxQueue(handle, queued, queueStatus);
}
