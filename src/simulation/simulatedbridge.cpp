/*
 * Answers the bridge backend calls from simulated units. Device numbers index the list taken at
 * the last count. An open maps a new handle to its unit. A write hands the frame to the unit and
 * keeps the reply pending, and queue checks and reads release that reply only once its delay has
 * passed on the reply clock. An unplugged unit is flagged, so device numbers and handles that
 * still name it fail.
 */
#include "simulatedbridge.h"

#include "devicelink/replyclock.h"

#include <algorithm>
#include <cstring>

std::shared_ptr<SimulatedUnit> SimulatedBridge::plug(SimulatedUnit unit)
{
    auto attached = std::make_shared<SimulatedUnit>(std::move(unit));
    m_attached.push_back(attached);
    return attached;
}

void SimulatedBridge::unplug(const std::shared_ptr<SimulatedUnit> &unit)
{
    // The flag matters beyond the erase: m_listing and open handles still hold the unit and check
    // the flag to fail.
    unit->unplugged = true;
    std::erase(m_attached, unit);
}

SiStatus SimulatedBridge::getNumDevices(std::uint32_t &count)
{
    // A snapshot, so device numbers stay fixed until the next count even if units are plugged or
    // unplugged in between.
    m_listing = m_attached;
    m_listed = true;
    count = std::uint32_t(m_listing.size());
    return kBridgeSuccess;
}

std::shared_ptr<SimulatedUnit> SimulatedBridge::listed(std::uint32_t device)
{
    // Before any count, device numbers index the attached units directly.
    if (!m_listed)
        m_listing = m_attached;
    if (device >= m_listing.size() || m_listing[device]->unplugged)
        return nullptr;
    return m_listing[device];
}

SiStatus SimulatedBridge::getProductString(std::uint32_t device, std::span<char, kProductStringSize> buffer,
                                           ProductStringOption option)
{
    const auto unit = listed(device);
    if (!unit)
        return kBridgeFailure;
    std::optional<std::string> text;
    switch (option) {
    case ProductStringOption::SerialNumber:
        // An empty serial number counts as none, and the query fails.
        if (!unit->serialNumber.empty())
            text = unit->serialNumber;
        break;
    case ProductStringOption::Description:
        text = unit->description();
        break;
    case ProductStringOption::ProductId:
        text = unit->productId();
        break;
    }
    if (!text)
        return kBridgeFailure;
    // Copies at most one byte less than the buffer, so the terminator always fits; a longer text
    // is cut.
    const std::size_t length = text->copy(buffer.data(), buffer.size() - 1);
    buffer[length] = '\0';
    return kBridgeSuccess;
}

SiStatus SimulatedBridge::open(std::uint32_t device, SiHandle &handle)
{
    const auto unit = listed(device);
    if (!unit || unit->faults.openFails)
        return kBridgeFailure;
    // Handles start at 1 and are not reused; opening one device twice gives two entries.
    handle = m_nextHandle++;
    m_open[handle] = OpenUnit{unit, {}, 0};
    return kBridgeSuccess;
}

SiStatus SimulatedBridge::close(SiHandle handle)
{
    return m_open.erase(handle) ? kBridgeSuccess : kBridgeFailure;
}

SimulatedBridge::OpenUnit *SimulatedBridge::openUnit(SiHandle handle)
{
    const auto it = m_open.find(handle);
    if (it == m_open.end() || it->second.unit->unplugged)
        return nullptr;
    return &it->second;
}

SiStatus SimulatedBridge::write(SiHandle handle, std::span<const std::uint8_t> frame, std::uint32_t &written)
{
    OpenUnit *open = openUnit(handle);
    if (!open)
        return kBridgeFailure;
    SimulatedUnit &unit = *open->unit;
    // With unplug-at=N, the write of frame N (counted from 0 among the frames the unit received)
    // finds the unit gone, and that frame is not recorded.
    if (unit.faults.unplugAtExchange && unit.exchangeCount() >= *unit.faults.unplugAtExchange) {
        unplug(open->unit);
        return kBridgeFailure;
    }
    if (unit.faults.writeFails)
        return kBridgeFailure;
    // A silent unit leaves pending empty, so checkRxQueue never reports anything queued for it.
    const UnitBytes reply = unit.receive(frame).value_or(UnitBytes());
    written = std::uint32_t(frame.size());
    // Any unread rest of an earlier reply is replaced by this one.
    open->pending = QByteArray(reinterpret_cast<const char *>(reply.data()), qsizetype(reply.size()));
    open->readyAt = replyClockNow() + unit.faults.replyDelayMs;
    return kBridgeSuccess;
}

SiStatus SimulatedBridge::checkRxQueue(SiHandle handle, std::uint32_t &queued, std::uint32_t &queueStatus)
{
    queued = 0;
    queueStatus = 0;
    OpenUnit *open = openUnit(handle);
    if (!open)
        return kBridgeFailure;
    if (!open->pending.isEmpty() && replyClockNow() >= open->readyAt) {
        queued = std::uint32_t(open->pending.size());
        // With queueNeverReady the byte count is reported but the ready status never is.
        queueStatus = open->unit->faults.queueNeverReady ? 0 : kRxQueueReady;
    } else {
        // The reply wait queries without a pause; like the real units' query,
        // which blocks in the kernel, this one waits a moment while nothing is
        // queued, so that a silent unit does not keep a core busy.
        constexpr std::uint32_t kEmptyQueuePauseMs = 1;
        pauseWithReplyClock(kEmptyQueuePauseMs);
    }
    return kBridgeSuccess;
}

SiStatus SimulatedBridge::read(SiHandle handle, std::span<std::uint8_t> buffer, std::uint32_t &bytesRead)
{
    bytesRead = 0;
    OpenUnit *open = openUnit(handle);
    if (!open || buffer.empty() || open->pending.isEmpty() || replyClockNow() < open->readyAt)
        return kBridgeFailure;
    // A short buffer takes the first bytes; the rest stays pending for the next read.
    const auto count = std::min<std::size_t>(buffer.size(), std::size_t(open->pending.size()));
    std::memcpy(buffer.data(), open->pending.constData(), count);
    open->pending.remove(0, qsizetype(count));
    bytesRead = std::uint32_t(count);
    return kBridgeSuccess;
}
