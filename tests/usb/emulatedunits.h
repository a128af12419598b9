#pragma once

// Units on an emulated USB. A umockdev testbed holds one USB device per unit,
// with the sysfs entries and descriptors that libusb lists, and answers the
// usbfs ioctls that libusb issues with the same SimulatedUnit model that the
// simulated bridge uses: libusb and the backend above it run unchanged.
//
// The process must run under umockdev-wrapper. A child process started while
// the units are plugged in sees them too, as it inherits UMOCKDEV_DIR and the
// preload; its usbfs calls are answered here.
//
// A unit's serial string is its model's serial number; a model without one
// gives a unit without a serial string.
//
// Of the model's faults the emulation plays those of the unit itself
// (silence, odd replies) and unplugAtExchange; the transport faults of the
// simulated bridge (reply delay, queue status, open and write failures) have
// real counterparts here: unplugging, denied access.
//
// Like firmware built on the bridge's device library, a unit takes frames
// only between the bridge's "clear to send" and "not clear to send" requests
// (bridgerequests.h); it drops a frame outside them unanswered, and "flush"
// drops the reply it still holds.

#include "simulation/simulatedunit.h"
#include "devicelink/usb/bridgerequests.h"
#include "devicelink/usb/unitusbids.h"
#include "support/testsupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

// Where a unit is plugged in: a port of a root hub.
struct UsbPlace
{
    int bus = 1;
    int port = 1;
};

enum class UnitAccess { Granted, Denied };

class EmulatedUnit
{
public:
    // `productId` by default the one of the model's kind.
    EmulatedUnit(SimulatedUnit model, UsbPlace place, int deviceNumber, std::optional<std::uint16_t> productId = {});
    ~EmulatedUnit();
    EmulatedUnit(const EmulatedUnit &) = delete;
    EmulatedUnit &operator=(const EmulatedUnit &) = delete;

    // Runs `use` on the unit's model under the lock that the ioctl thread takes.
    template <typename Use>
    auto withModel(Use &&use)
    {
        std::lock_guard lock(m_mutex);
        return use(m_model);
    }
    QList<QByteArray> receivedFrames();
    // The bridge's requests and the frames, in the order they reached the
    // unit: "prepare", "clear to send", "flush", "not clear to send", each
    // with " (stalled)" when refused, "frame " with the frame in hex, or
    // "dropped " and the hex of a frame that came outside an open.
    QStringList bridgeLog();
    // How many usbfs calls the unit has answered.
    std::uint64_t usbfsCalls();

    // The unit takes the request of this exchange (counted from 0) and drops
    // off the bus before it replies.
    void dropOffAfterRequest(int exchange);
    // The unit sends each reply in packets of at most this many bytes.
    void sendInPiecesOf(int bytes);
    // The unit's control pipe hangs: it takes control requests (descriptor
    // requests among them) and never answers, until the host gives up.
    void hangControlRequests();
    // The unit stalls the request that the host sends first on every open.
    void stallPrepareRequest();
    // The unit takes frames whether or not the host sent "clear to send".
    void answerWithoutOpen();
    // Each reply comes too late for its exchange: it goes out after the next
    // frame has arrived, unless a flush drops it first.
    void answerLate();

    QString sysfsPath() const;
    QString deviceNode() const;

private:
    friend class EmulatedUnits;

    // A URB that libusb submitted and has not reaped yet.
    struct Urb
    {
        UMockdevIoctlClient *client;
        UMockdevIoctlData *urb;
        UMockdevIoctlData *buffer;
    };
    // How an ioctl ends, and the data that may be let go once it has.
    struct Outcome
    {
        long result = 0;
        int error = 0;
        std::vector<UMockdevIoctlData *> release;
    };

    void attach(UMockdevTestbed *testbed, const std::shared_ptr<EmulatedUnit> &self);
    void detach(UMockdevTestbed *testbed);

    void handleIoctl(UMockdevIoctlClient *client);
    Outcome respond(UMockdevIoctlClient *client);
    Outcome submit(UMockdevIoctlClient *client);
    Outcome reap(UMockdevIoctlClient *client);
    Outcome discard(UMockdevIoctlClient *client);
    void answerControl(Urb &urb);
    // Whether the unit takes the bridge's request; false stalls it.
    bool takeBridgeRequest(int request, int value);
    void takeBulkOut(Urb &urb);
    void deliverReplies();
    void finish(Urb &urb, int status, int length, const QByteArray &data = {}, std::size_t dataOffset = 0);
    void disconnect();
    void forget(UMockdevIoctlClient *client);
    QString sysfsDescription() const;
    QByteArray descriptors() const;
    QByteArray stringDescriptor(int index) const;

    std::mutex m_mutex;
    SimulatedUnit m_model;
    std::uint16_t m_productId;
    UsbPlace m_place;
    int m_deviceNumber;
    bool m_connected = true;
    std::optional<int> m_dropOffAfterRequest;
    int m_pieceSize = UnitUsb::maxPacketSize;
    QByteArray m_toSend;
    bool m_controlHangs = false;
    bool m_clearToSend = false;
    bool m_stallsPrepare = false;
    bool m_answersWithoutOpen = false;
    bool m_answersLate = false;
    QByteArray m_lateReply;
    QStringList m_bridgeLog;
    std::uint64_t m_usbfsCalls = 0;
    std::deque<Urb> m_waitingIn; // bulk IN, for the unit's next reply
    std::deque<Urb> m_hungControl; // control requests never to be answered
    std::deque<Urb> m_done;      // completed, failed or cancelled, to be reaped
    UMockdevIoctlBase *m_handler = nullptr;
    unsigned long m_ioctlSignal = 0;
    unsigned long m_vanishedSignal = 0;
};

class EmulatedUnits
{
public:
    EmulatedUnits();
    ~EmulatedUnits();
    EmulatedUnits(const EmulatedUnits &) = delete;
    EmulatedUnits &operator=(const EmulatedUnits &) = delete;

    // False when the process does not run under umockdev-wrapper.
    bool active() const;

    std::shared_ptr<EmulatedUnit> plug(SimulatedUnit model, UsbPlace place,
                                       UnitAccess access = UnitAccess::Granted);
    // Another device of the units' vendor, under a product ID of no known kind.
    std::shared_ptr<EmulatedUnit> plugOther(std::uint16_t productId, UsbPlace place,
                                            UnitAccess access = UnitAccess::Granted);
    // Pulls the unit out: pending transfers fail as on a real unplug, then
    // the device leaves sysfs with a "remove" uevent.
    void unplug(const std::shared_ptr<EmulatedUnit> &unit);

private:
    std::shared_ptr<EmulatedUnit> plugDevice(SimulatedUnit model, UsbPlace place, UnitAccess access,
                                             std::optional<std::uint16_t> productId);

    UMockdevTestbed *m_testbed;
    bool m_active;
    std::vector<std::shared_ptr<EmulatedUnit>> m_units;
    std::map<int, int> m_lastDeviceNumber;
    std::optional<ScopedFileAccessChecks> m_fileAccessChecks;
};
