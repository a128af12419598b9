// The libusb backend end to end: libusb lists and drives emulated units
// (umockdev) that answer with the same unit model as the simulated bridge.

#include "devicelink/cparameter.h"
#include "devicelink/unitlisting.h"
#include "devicelink/usb/libusbbridge.h"
#include "packparameters/aircraftpackparameters.h"
#include "packparameters/bodypackparameters.h"
#include "support/fixtures.h"
#include "support/testsupport.h"
#include "usb/emulatedunits.h"

#include <QElapsedTimer>
#include <QTest>

#include <libusb.h>

namespace {

// Emulated units with the libusb backend over them. The backend comes after
// the testbed, whose sysfs it lists, and goes before it.
struct EmulatedUsb
{
    // Members are built in declaration order and destroyed in reverse, so keeping the testbed
    // first is what makes it exist before the backend is made and outlive it.
    EmulatedUnits units;
    // installBridgeBackend hands back the backend it replaced; it is kept here so the destructor
    // can put it back.
    std::shared_ptr<BridgeBackend> previous = installBridgeBackend(makeLibusbBridge());

    // The destructor body runs before any member is destroyed, so the earlier backend is back in
    // place while the testbed still exists.
    ~EmulatedUsb() { installBridgeBackend(previous); }
};

// One row of the device search as the backend reports it. The defaulted equality lets QCOMPARE
// compare whole lists of entries.
struct Entry
{
    QString description;
    QString productId;

    friend bool operator==(const Entry &, const Entry &) = default;
};

// Found through argument-dependent lookup when a QCOMPARE of Entry lists fails, so both lists
// print readably, e.g. "Nerio Bodypack / eab0".
char *toString(const Entry &entry)
{
    return QTest::toString(entry.description + QStringLiteral(" / ") + entry.productId);
}

// What the device search sees: one entry per device number.
QList<Entry> search()
{
    std::uint32_t count = 0;
    SI_GetNumDevices(&count);
    QList<Entry> entries;
    for (std::uint32_t device = 0; device < count; ++device) {
        std::array<char, kProductStringSize> description{};
        std::array<char, kProductStringSize> productId{};
        // The last argument picks the string: 1 for the description, 4 for the product ID, which
        // the tests expect as lowercase hex such as "eab0". A failed call puts "(none)" in the
        // entry instead of whatever the buffer holds.
        const bool described = SI_GetProductString(device, description.data(), 1) == kBridgeSuccess;
        const bool identified = SI_GetProductString(device, productId.data(), 4) == kBridgeSuccess;
        entries.append({described ? QString::fromLocal8Bit(description.data()) : QStringLiteral("(none)"),
                        identified ? QString::fromLocal8Bit(productId.data()) : QStringLiteral("(none)")});
    }
    return entries;
}

// A model of `kind` whose product string is `description`, with default settings. An empty
// description makes a unit without a product string, which the listing shows under its kind's
// name.
SimulatedUnit unitCalled(PackKind kind, const QString &description)
{
    return SimulatedUnit(kind, description, UnitSettings{});
}

// What reaches a unit for one exchange of `frame`, in order.
QStringList bracketed(const QByteArray &frame, const QString &prepare = QStringLiteral("prepare"))
{
    // For the frame {3, 82, 52, 0, 137} this gives "prepare", "clear to send", "flush", "frame
    // 0352340089", "not clear to send".
    return {prepare, QStringLiteral("clear to send"), QStringLiteral("flush"),
            QStringLiteral("frame ") + QString::fromLatin1(frame.toHex()), QStringLiteral("not clear to send")};
}

// The unit at `node` driven with libusb alone: the interface claimed, the
// bridge's requests of `requests` sent, then one frame. Returns what the unit
// sent back within 200 ms.
QByteArray rawExchange(const QString &node, const QList<BridgeRequest::Request> &requests, const QByteArray &frame)
{
    // A context of its own, opened and closed within this call; every path after a successful
    // libusb_init ends in libusb_exit. The "no libusb" reply makes the caller's QCOMPARE fail with
    // a readable value.
    libusb_context *context = nullptr;
    if (libusb_init(&context) != LIBUSB_SUCCESS)
        return "no libusb";
    libusb_device **devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    libusb_device_handle *handle = nullptr;
    for (ssize_t i = 0; i < count && !handle; ++i) {
        // Bus and address are zero-padded to three digits, e.g. bus 1, address 5 gives
        // /dev/bus/usb/001/005, so the name can match deviceNode(). The loop stops at the first
        // device it manages to open.
        const QString path = QStringLiteral("/dev/bus/usb/%1/%2")
                                 .arg(libusb_get_bus_number(devices[i]), 3, 10, QLatin1Char('0'))
                                 .arg(libusb_get_device_address(devices[i]), 3, 10, QLatin1Char('0'));
        // Only the device at `node` is opened. A failed open leaves the handle null, and the
        // search goes on through the remaining devices.
        if (path == node && libusb_open(devices[i], &handle) != LIBUSB_SUCCESS)
            handle = nullptr;
    }
    // Unreferencing the listed devices does not affect the opened one, since libusb_open holds its
    // own reference to the device.
    libusb_free_device_list(devices, 1);
    QByteArray reply;
    if (handle && libusb_claim_interface(handle, UnitUsb::interfaceNumber) == LIBUSB_SUCCESS) {
        // Each request is a vendor control transfer with no data stage and a 200 ms bound. The
        // results are ignored, so the frame is still sent when a request is stalled or times out.
        for (const BridgeRequest::Request request : requests)
            libusb_control_transfer(handle, BridgeRequest::requestType, request.request, request.value, 0, nullptr, 0,
                                    200);
        QByteArray out = frame;
        int sent = 0;
        // Endpoint 0x02 is bulk OUT 2 and 0x81 is bulk IN 1, the high bit marking the IN
        // direction. The write's result is ignored: a frame the unit drops simply shows up as an
        // empty reply.
        libusb_bulk_transfer(handle, 0x02, reinterpret_cast<unsigned char *>(out.data()), int(out.size()), &sent, 200);
        // The read takes at most one packet, so the reply must fit in maxPacketSize bytes.
        std::array<unsigned char, UnitUsb::maxPacketSize> in{};
        int received = 0;
        libusb_bulk_transfer(handle, 0x81, in.data(), int(in.size()), &received, 200);
        // Only the bytes actually received are kept, so a read that times out gives an empty
        // array, which is what the unanswered rows expect.
        reply = QByteArray(reinterpret_cast<const char *>(in.data()), received);
        libusb_release_interface(handle, UnitUsb::interfaceNumber);
    }
    if (handle)
        libusb_close(handle);
    libusb_exit(context);
    return reply;
}

// Picks whether the bracketing test checks a whole-set read or a write that follows one.
enum class Operation { Read, Write };

// One unit for the listing test: its kind, its product string and the root-hub port it is plugged
// into.
struct Plugged
{
    PackKind kind;
    QString description;
    UsbPlace place;
};

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the types through data rows.
Q_DECLARE_METATYPE(QList<Plugged>)
Q_DECLARE_METATYPE(QList<Entry>)
Q_DECLARE_METATYPE(QList<BridgeRequest::Request>)
Q_DECLARE_METATYPE(Operation)

class TestLibusbBridge : public QObject
{
    Q_OBJECT

private slots:
    // A throwaway testbed, used only to find out whether umockdev is in effect. Every test needs
    // it, so the whole run fails at once when it is missing.
    void initTestCase()
    {
        EmulatedUnits probe;
        if (!probe.active())
            QFAIL("run under umockdev-wrapper");
    }

    void listsUnitsByBusAndPort_data()
    {
        QTest::addColumn<QList<Plugged>>("plugged");
        QTest::addColumn<QList<Entry>>("expected");
        const auto body = PackKind::Bodypack;
        const auto aircraft = PackKind::AircraftPack;

        QTest::newRow("none") << QList<Plugged>{} << QList<Entry>{};
        QTest::newRow("one bodypack") << QList<Plugged>{{body, QStringLiteral("Nerio Bodypack"), {1, 4}}}
                                      << QList<Entry>{{QStringLiteral("Nerio Bodypack"), QStringLiteral("eab0")}};
        QTest::newRow("one aircraft pack")
            << QList<Plugged>{{aircraft, QStringLiteral("Nerio Aircraft Pack"), {3, 1}}}
            << QList<Entry>{{QStringLiteral("Nerio Aircraft Pack"), QStringLiteral("eab1")}};
        // Plugged in out of order: the numbering follows bus and port, not time.
        QTest::newRow("three, both kinds")
            << QList<Plugged>{{aircraft, QStringLiteral("C"), {2, 1}},
                              {body, QStringLiteral("B"), {1, 3}},
                              {aircraft, QStringLiteral("A"), {1, 2}}}
            << QList<Entry>{{QStringLiteral("A"), QStringLiteral("eab1")},
                            {QStringLiteral("B"), QStringLiteral("eab0")},
                            {QStringLiteral("C"), QStringLiteral("eab1")}};
        // The unit has no product string, so it is listed under its kind's name, "Nerio Bodypack".
        QTest::newRow("without product string")
            << QList<Plugged>{{body, QString(), {1, 1}}}
            << QList<Entry>{{QStringLiteral("Nerio Bodypack"), QStringLiteral("eab0")}};
    }

    void listsUnitsByBusAndPort()
    {
        QFETCH(QList<Plugged>, plugged);
        QFETCH(QList<Entry>, expected);
        EmulatedUsb usb;
        for (const Plugged &unit : plugged)
            usb.units.plug(unitCalled(unit.kind, unit.description), unit.place);

        QCOMPARE(search(), expected);
        std::array<char, kProductStringSize> text{};
        // Asking for the device number one past the last entry must fail, which proves the search
        // ends exactly at `expected.size()`.
        QCOMPARE(SI_GetProductString(std::uint32_t(expected.size()), text.data(), 1), kBridgeFailure);
    }

    void readsAndWritesWholeBodypack_data()
    {
        QTest::addColumn<int>("pieceSize");
        // Smaller pieces make the backend gather a single reply from several bulk reads; the
        // 1-byte row needs one read per byte.
        QTest::newRow("one packet per reply") << int(UnitUsb::maxPacketSize);
        QTest::newRow("replies in pieces of 2 bytes") << 2;
        QTest::newRow("replies byte by byte") << 1;
    }

    void readsAndWritesWholeBodypack()
    {
        QFETCH(int, pieceSize);
        EmulatedUsb usb;
        // The aircraft pack on port 1 takes device number 0, so the bodypack on port 2 is number
        // 1, the number passed to read_params and write_params.
        usb.units.plug(SimulatedUnit::demoAircraftPack(), {1, 1});
        const auto bodypack = usb.units.plug(SimulatedUnit::demoBodypack(), {1, 2});
        bodypack->sendInPiecesOf(pieceSize);

        // No search first: the backend lists on first use.
        Errortype error;
        Body_cfg_params read;
        C_Bodypackparameters().read_params(1, read, error);
        QVERIFY2(!error.status, qPrintable(error.message));
        QCOMPARE(read.id, 1234);
        QCOMPARE(read.rf_power, 90);
        QCOMPARE(read.startup_volume, 6);
        QCOMPARE(read.mic_sensitivity, 7);
        QCOMPARE(read.side_tone, 10);
        QCOMPARE(read.sv, QStringLiteral("105"));
        QCOMPARE(read.batt_voltage.toString(), QStringLiteral("3.7"));
        QCOMPARE(read.rssi, 57);
        QCOMPARE(read.ptt_sel, 1);
        // The fixture's read frame for parameter 52 is pinned to these bytes, so a change in the
        // fixture shows up here rather than as a mismatch with the unit.
        QCOMPARE(readFrame(52), bytes({3, 82, 52, 0, 137}));
        QList<QByteArray> readFrames;
        for (const int number : FrameOrder::bodypackRead)
            readFrames.append(readFrame(number));
        // The unit received exactly the frames of a bodypack read, in FrameOrder::bodypackRead
        // order, and nothing else.
        QCOMPARE(bodypack->receivedFrames(), readFrames);

        Body_cfg_params written = read;
        written.id = 4321;
        written.rf_power = 100;
        written.startup_volume = 3;
        written.mic_sensitivity = 12;
        written.side_tone = 20;
        written.ptt_sel = 0;
        written.sv = QStringLiteral("1.0.5");
        C_Bodypackparameters().write_params(1, written, error);
        QVERIFY2(!error.status, qPrintable(error.message));
        // Compared by parameter number, in the order of a write.
        const QList<QByteArray> writeFrames{
            bytes({4, 87, 52, 43, 21, 143}), bytes({3, 87, 55, 100, 90}), bytes({3, 87, 58, 3, 90}),
            bytes({3, 87, 56, 12, 90}),      bytes({3, 87, 57, 20, 90}),  bytes({3, 87, 64, 0, 90}),
            bytes({3, 67, 70, 1, 70}),
        };
        // receivedFrames() accumulates from the moment of plugging; mid() skips the read's frames
        // and leaves those of the write. framesDiffer returns empty text on a match and otherwise
        // a description for the failure message.
        const QString differs =
            framesDiffer(bodypack->receivedFrames().mid(readFrames.size()), FrameOrder::bodypackWrite, writeFrames);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // withModel takes the lock the ioctl thread uses, so the model is read consistently. The
        // stored values show that the write actually reached the unit, e.g. parameter 52 now holds
        // 43, 21.
        bodypack->withModel([](SimulatedUnit &unit) {
            QCOMPARE(unit.parameter(52), bytes({43, 21}));
            QCOMPARE(unit.parameter(55), bytes({100}));
            QCOMPARE(unit.parameter(64), bytes({0}));
        });
    }

    // Every exchange is an open, the frame and a close, each told to the bridge.
    void bracketsEveryExchange_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("stallsPrepare");
        QTest::newRow("whole-set read") << Operation::Read << false;
        QTest::newRow("whole-set write") << Operation::Write << false;
        QTest::newRow("read, the first request stalled") << Operation::Read << true;
    }

    void bracketsEveryExchange()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, stallsPrepare);
        EmulatedUsb usb;
        const auto unit = usb.units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        if (stallsPrepare)
            unit->stallPrepareRequest();

        Errortype error;
        Body_cfg_params record;
        C_Bodypackparameters().read_params(0, record, error);
        // Counted after the read, so a write row checks only the frames that the write added.
        const qsizetype readFrames = unit->receivedFrames().size();
        if (operation == Operation::Write) {
            record.sv = QStringLiteral("1.0.5"); // a version that has the PTT selection
            C_Bodypackparameters().write_params(0, record, error);
        }
        QVERIFY2(!error.status, qPrintable(error.message));

        const QList<QByteArray> frames = unit->receivedFrames().mid(operation == Operation::Write ? readFrames : 0);
        // Keeps the comparison from passing on a short or empty run, where there would be few
        // brackets to check.
        QVERIFY(frames.size() >= 7);
        QStringList expected;
        for (const QByteArray &frame : frames)
            expected += bracketed(frame, stallsPrepare ? QStringLiteral("prepare (stalled)") : QStringLiteral("prepare"));
        // Only the tail of the log is compared; in a write row its head holds the entries of the
        // earlier read.
        QCOMPARE(unit->bridgeLog().mid(unit->bridgeLog().size() - expected.size()), expected);
    }

    // What a backend that sends none of the requests meets: a unit like the
    // bridge's firmware ignores the frame, a lenient one answers it.
    void unitTakesFramesOnlyWhileOpen_data()
    {
        using namespace BridgeRequest;
        QTest::addColumn<QList<Request>>("requests");
        QTest::addColumn<bool>("lenient");
        QTest::addColumn<bool>("answered");
        QTest::newRow("no request") << QList<Request>{} << false << false;
        QTest::newRow("no request, lenient unit") << QList<Request>{} << true << true;
        QTest::newRow("clear to send") << QList<Request>{clearToSend} << false << true;
        QTest::newRow("closed again") << QList<Request>{clearToSend, notClearToSend} << false << false;
    }

    void unitTakesFramesOnlyWhileOpen()
    {
        QFETCH(QList<BridgeRequest::Request>, requests);
        QFETCH(bool, lenient);
        QFETCH(bool, answered);
        // Plain units without the libusb backend: rawExchange drives libusb directly, so no
        // backend is installed.
        EmulatedUnits units;
        const auto unit = units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        if (lenient)
            unit->answerWithoutOpen();

        const QByteArray reply = rawExchange(unit->deviceNode(), requests, bytes({3, 82, 52, 0, 137}));
        // The demo bodypack answers the read of parameter 52 with these bytes. An unanswered frame
        // gives an empty reply and is not counted in receivedFrames, because a dropped frame only
        // goes into the bridge log.
        QCOMPARE(reply, answered ? bytes({4, 82, 52, 12, 34, 184}) : QByteArray());
        QCOMPARE(unit->receivedFrames().size(), answered ? 1 : 0);
    }

    // A reply that comes after its exchange gave up is dropped by the flush
    // of the next open; without it the next exchange would take it for its own.
    void lateReplyIsNotTakenByTheNextExchange()
    {
        EmulatedUsb usb;
        const auto unit = usb.units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        unit->answerLate();
        FakeReplyClock clock;

        Errortype first;
        CParameter(0).read(52, first);
        // The first reply leaves only after the next frame has arrived, so the first exchange ends
        // with no response.
        QCOMPARE(first.message, DeviceMessages::noResponse);
        Errortype second;
        const ReplyValue value = CParameter(0).read(55, second);
        // The second read also gets no response and an empty value rather than taking the first,
        // late reply for its own. Both frames still reached the unit.
        QCOMPARE(second.message, DeviceMessages::noResponse);
        QCOMPARE(value, QString());
        QCOMPARE(unit->receivedFrames().size(), 2);
    }

    // The listing asks each unit for its product string and serial number. A
    // unit whose control pipe hangs gets an entry under its kind's name, after
    // the backend's bound on one request (500 ms) rather than libusb's second,
    // and once only for both strings.
    void hungControlPipeCostsTheListingLittle()
    {
        EmulatedUsb usb;
        usb.units.plug(unitCalled(PackKind::Bodypack, QStringLiteral("Hung")), {1, 1})->hangControlRequests();
        QElapsedTimer timer;
        timer.start();
        const QList<ListedUnit> units = listUnits();
        const qint64 elapsedMs = timer.elapsed();
        QCOMPARE(units.size(), 1);
        QCOMPARE(units[0].description, QStringLiteral("Nerio Bodypack"));
        QCOMPARE(units[0].serial, QString());
        // The lower bound of 400 ms leaves margin below the 500 ms bound and shows the backend did
        // wait. The upper bound of 1000 ms rules out a second 500 ms wait.
        QVERIFY2(elapsedMs >= 400 && elapsedMs < 1000, qPrintable(QString::number(elapsedMs)));
    }

    void silentUnitCostsOneTimeout()
    {
        EmulatedUsb usb;
        SimulatedUnit silent = SimulatedUnit::demoBodypack();
        // Silent from exchange 0: no frame is ever answered, so the read gives up after its first
        // frame.
        silent.faults.silentFromExchange = 0;
        const auto unit = usb.units.plug(std::move(silent), {1, 1});
        FakeReplyClock clock;

        Errortype error;
        Body_cfg_params record;
        const std::uint64_t before = clock.now();
        C_Bodypackparameters().read_params(0, record, error);
        QCOMPARE(error.message, DeviceMessages::noResponse);
        QCOMPARE(unit->receivedFrames().size(), 1);
        // At least one reply time-out but less than two: the read waits once and then stops
        // instead of retrying.
        QVERIFY(clock.now() - before >= kReplyTimeoutMs);
        QVERIFY(clock.now() - before < 2 * kReplyTimeoutMs);
    }

    void unplugDuringExchange_data()
    {
        QTest::addColumn<bool>("beforeReply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("framesTaken");
        // Exchanges count from 0, so the unplug comes at the third frame. With unplugAtExchange
        // the third frame is never taken and the write fails; with dropOffAfterRequest it is
        // taken, then no reply follows.
        QTest::newRow("at the request") << false << DeviceMessages::writeFailed << 2;
        QTest::newRow("before the reply") << true << DeviceMessages::noResponse << 3;
    }

    void unplugDuringExchange()
    {
        QFETCH(bool, beforeReply);
        QFETCH(QString, message);
        QFETCH(int, framesTaken);
        EmulatedUsb usb;
        SimulatedUnit model = SimulatedUnit::demoBodypack();
        if (!beforeReply)
            model.faults.unplugAtExchange = 2;
        const auto unit = usb.units.plug(std::move(model), {1, 1});
        if (beforeReply)
            unit->dropOffAfterRequest(2);
        FakeReplyClock clock;
        // A search first gives the unit its device number before the read.
        QCOMPARE(search().size(), 1);

        Errortype error;
        Body_cfg_params record;
        const std::uint64_t before = clock.now();
        C_Bodypackparameters().read_params(0, record, error);
        QCOMPARE(error.message, message);
        QCOMPARE(unit->receivedFrames().size(), framesTaken);
        // A unit that is gone does not make the exchange wait out the time-out.
        QVERIFY(clock.now() - before < kReplyTimeoutMs);

        // After the unplug, number 0 still names the unit that is gone until the next search, so
        // the read fails with noProductId and the new search finds nothing.
        usb.units.unplug(unit);
        Errortype again;
        C_Bodypackparameters().read_params(0, record, again);
        QCOMPARE(again.message, DeviceMessages::noProductId);
        QCOMPARE(search().size(), 0);
    }

    void unitWithoutAccessKeepsItsEntry()
    {
        EmulatedUsb usb;
        usb.units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        // The unit whose access is denied is still listed, with a note in its description. The
        // granted bodypack shows its model's own product string.
        const auto denied = usb.units.plug(SimulatedUnit::demoAircraftPack(), {1, 2}, UnitAccess::Denied);

        const QList<Entry> expected{
            {QStringLiteral("Demo Bodypack"), QStringLiteral("eab0")},
            {QStringLiteral("Nerio Aircraft Pack (access denied: see man nerio-config)"),
             QStringLiteral("eab1")},
        };
        QCOMPARE(search(), expected);

        Errortype error;
        Aircraft_cfg_params record;
        // Number 1 is the denied unit. Its read fails as a failed write without any frame reaching
        // it.
        C_Aircraftpackparameters().read_params(1, record, error);
        QCOMPARE(error.message, DeviceMessages::writeFailed);
        QVERIFY(denied->receivedFrames().isEmpty());

        Errortype other;
        Body_cfg_params body;
        // The unit that was granted access, number 0, still works alongside the denied one.
        C_Bodypackparameters().read_params(0, body, other);
        QVERIFY2(!other.status, qPrintable(other.message));
    }

    void numbersHoldUntilTheNextSearch()
    {
        EmulatedUsb usb;
        const auto first = usb.units.plug(unitCalled(PackKind::Bodypack, QStringLiteral("first")), {1, 1});
        const auto second = usb.units.plug(unitCalled(PackKind::Bodypack, QStringLiteral("second")), {1, 2});
        QCOMPARE(search().size(), 2);

        // Another unit of the same kind takes the first one's port.
        usb.units.unplug(first);
        // Same kind and same port as the unit it replaces, so only the numbering can tell the two
        // apart.
        const auto newcomer = usb.units.plug(unitCalled(PackKind::Bodypack, QStringLiteral("newcomer")), {1, 1});

        Errortype error;
        Body_cfg_params record;
        // Number 0 still refers to the unplugged first unit until the next search, so the read
        // fails instead of reaching the newcomer on the same port.
        C_Bodypackparameters().read_params(0, record, error);
        QCOMPARE(error.message, DeviceMessages::noProductId);
        QVERIFY(newcomer->receivedFrames().isEmpty());

        Errortype stillThere;
        C_Bodypackparameters().read_params(1, record, stillThere);
        QVERIFY2(!stillThere.status, qPrintable(stillThere.message));
        QVERIFY(!second->receivedFrames().isEmpty());

        const QList<Entry> expected{{QStringLiteral("newcomer"), QStringLiteral("eab0")},
                                    {QStringLiteral("second"), QStringLiteral("eab0")}};
        // The new search numbers by bus and port again: the newcomer on port 1 becomes number 0.
        QCOMPARE(search(), expected);
        Errortype afterSearch;
        C_Bodypackparameters().read_params(0, record, afterSearch);
        QVERIFY2(!afterSearch.status, qPrintable(afterSearch.message));
        QVERIFY(!newcomer->receivedFrames().isEmpty());
    }
};

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLibusbBridge)
#include "tst_libusbbridge.moc"
