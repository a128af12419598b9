/*
 * Tests CParameter's exchanges with one unit through a bridge backend: the frames it sends for
 * reads, writes and commands, how it decodes replies into ReplyValue text, and what it records in
 * an Errortype. Most tests plug simulated units into a ScopedSimulatedBridge under a
 * FakeReplyClock, so reply waits are measured without real delay. ScriptedBridge stands in where
 * the transport's own answers must be set byte by byte. An Errortype that already holds an error
 * makes every later call return without sending anything. Each call must close the handle it
 * opened, which the tests check through openHandleCount.
 */
#include "devicelink/cparameter.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QTest>

#include <ctime>

Q_DECLARE_METATYPE(UnitFaults)

namespace {

// Selects which CParameter call a framesOnTheWire row makes.
enum class Operation { Read, Write, Command };

// A bridge with one unit whose transport misbehaves in ways no simulated unit
// does: from queue query `readyFromQuery` on, `queued` bytes are ready (none
// before), and every read succeeds with `delivered` and counts
// `reportedCount` bytes.
class ScriptedBridge : public BridgeBackend
{
public:
    std::uint32_t queued = 0;
    int readyFromQuery = 0;
    QByteArray delivered;
    std::uint32_t reportedCount = 0;
    // Counts checkRxQueue calls. It is compared with readyFromQuery.
    int queries = 0;

    // Always reports a single device, so that CParameter(0) finds one.
    SiStatus getNumDevices(std::uint32_t &count) override
    {
        count = 1;
        return kBridgeSuccess;
    }
    // The product string always fails. The reply tests here never depend on it.
    SiStatus getProductString(std::uint32_t, std::span<char, kProductStringSize>, ProductStringOption) override
    {
        return kBridgeFailure;
    }
    SiStatus open(std::uint32_t, SiHandle &handle) override
    {
        // Any handle the backend accepts will do. Its close ignores it.
        handle = 1;
        return kBridgeSuccess;
    }
    SiStatus close(SiHandle) override { return kBridgeSuccess; }
    // Claims the whole frame was written, so the exchange goes on to the reply wait.
    SiStatus write(SiHandle, std::span<const std::uint8_t> frame, std::uint32_t &written) override
    {
        written = std::uint32_t(frame.size());
        return kBridgeSuccess;
    }
    // Copies what fits of `delivered`, but reports `reportedCount` regardless. A read can thus
    // claim bytes it never delivered, or deliver bytes it does not count.
    SiStatus read(SiHandle, std::span<std::uint8_t> buffer, std::uint32_t &bytesRead) override
    {
        std::copy_n(delivered.constData(), std::min(buffer.size(), std::size_t(delivered.size())), buffer.begin());
        bytesRead = reportedCount;
        return kBridgeSuccess;
    }
    SiStatus checkRxQueue(SiHandle, std::uint32_t &count, std::uint32_t &queueStatus) override
    {
        // The counter is raised before the comparison, so readyFromQuery 0 or 1 makes the first
        // query ready, and 100'000 keeps every query in a 2000 ms wait unready.
        const bool ready = ++queries >= readyFromQuery;
        count = ready ? queued : 0;
        queueStatus = ready ? kRxQueueReady : 0;
        return kBridgeSuccess;
    }
};

// The members start in declaration order, so the new bridge exists before it is installed. The
// destructor puts the previous backend back even when a QCOMPARE returns early.
struct ScopedScriptedBridge
{
    std::shared_ptr<ScriptedBridge> bridge = std::make_shared<ScriptedBridge>();
    std::shared_ptr<BridgeBackend> previous = installBridgeBackend(bridge);
    ~ScopedScriptedBridge() { installBridgeBackend(previous); }
};

} // namespace

class TestCParameter : public QObject
{
    Q_OBJECT

private slots:
    void framesOnTheWire_data();
    void framesOnTheWire();
    void replies_data();
    void replies();
    void replyWaitsForTheReadyStatus_data();
    void replyWaitsForTheReadyStatus();
    void readOfNoBytesIsNoReply();
    void readKeepsEachReplysDataByteCount();
    void replyWaitEndsWhenTheClockWraps();
    void nothingIsSentOnceAnErrorStands();
    void invalidDottedValuesAreNotSent_data();
    void invalidDottedValuesAreNotSent();
    void productId();
    void emptySimulatedQueueLeavesTheProcessorFree();
};

// Each frame as it reaches the unit, and what the exchange then records.
void TestCParameter::framesOnTheWire_data()
{
    // `frame` is the first frame the unit received. An empty `message` means no error is recorded.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("message");

    const QString ok;
    QTest::newRow("read 52") << Operation::Read << 52 << QString() << bytes({3, 82, 52, 0, 137}) << ok;
    QTest::newRow("read 50") << Operation::Read << 50 << QString() << bytes({3, 82, 50, 0, 135}) << ok;
    QTest::newRow("write 55 = 5") << Operation::Write << 55 << "5" << bytes({3, 87, 55, 5, 90}) << ok;
    QTest::newRow("one byte sums length and operation only")
        << Operation::Write << 57 << "200" << bytes({3, 87, 57, 200, 90}) << ok;
    // A dotted value sends one data byte for each piece, so "12.34" sends 12 and 34, and "0.5"
    // sends 0 and 5.
    QTest::newRow("write 52 = 12.34") << Operation::Write << 52 << "12.34" << bytes({4, 87, 52, 12, 34, 143}) << ok;
    QTest::newRow("write 52 = 0.5, echo 05") << Operation::Write << 52 << "0.5" << bytes({4, 87, 52, 0, 5, 143})
                                             << ok;
    QTest::newRow("write 52 = 0.42, echo 042")
        << Operation::Write << 52 << "0.42" << bytes({4, 87, 52, 0, 42, 143}) << ok;
    QTest::newRow("write 52 = 10.0, echo 100")
        << Operation::Write << 52 << "10.0" << bytes({4, 87, 52, 10, 0, 143}) << ok;
    // Three pieces reach the wire as three data bytes, yet the echo does not match the value.
    QTest::newRow("three bytes take in the first data byte")
        << Operation::Write << 60 << "1.2.3" << bytes({5, 87, 60, 1, 2, 3, 153}) << DeviceMessages::wrongEcho;
    // "12.05" sends 12 and 5. The echo comes back as 125, not the value as given, so a wrong echo
    // is recorded.
    QTest::newRow("write 52 = 12.05, echo 125 reads 12.5")
        << Operation::Write << 52 << "12.05" << bytes({4, 87, 52, 12, 5, 143}) << DeviceMessages::wrongEcho;
    QTest::newRow("two pieces for another parameter never match")
        << Operation::Write << 55 << "1.2" << bytes({4, 87, 55, 1, 2, 146}) << DeviceMessages::wrongEcho;
    // "05" is sent as the single byte 5, and its echo fails against the value's leading zero.
    QTest::newRow("leading zero piece") << Operation::Write << 58 << "05" << bytes({3, 87, 58, 5, 90})
                                        << DeviceMessages::wrongEcho;
    // An empty value is still sent, as a frame without data bytes. It is then refused on its echo.
    QTest::newRow("empty value, echo without data")
        << Operation::Write << 55 << "" << bytes({2, 87, 55, 2}) << DeviceMessages::wrongEcho;
    QTest::newRow("command 70 = 1") << Operation::Command << 70 << "1" << bytes({3, 67, 70, 1, 70}) << ok;
    QTest::newRow("empty command") << Operation::Command << 70 << "" << bytes({2, 67, 70, 2})
                                   << DeviceMessages::wrongCommandEcho;
}

void TestCParameter::framesOnTheWire()
{
    QFETCH(Operation, operation);
    QFETCH(int, number);
    QFETCH(QString, data);
    QFETCH(QByteArray, frame);
    QFETCH(QString, message);

    FakeReplyClock clock;
    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    // The argument is the device index: 0 is the first unit plugged into the bridge.
    CParameter param(0);
    Errortype error;
    switch (operation) {
    case Operation::Read:
        param.read(quint8(number), error);
        break;
    case Operation::Write:
        param.write(quint8(number), data, error);
        break;
    case Operation::Command:
        param.command(quint8(number), data, error);
        break;
    }
    // Only the first frame is compared. A read sends just one frame here.
    QCOMPARE(unit->receivedFrames().first(), frame);
    QCOMPARE(error.message, message);
    QCOMPARE(error.status, !message.isEmpty());
    // The handle must be closed on success and on a recorded error alike.
    QCOMPARE(bridge->openHandleCount(), 0u);
}

// What `read` hands back for a reply, and what the exchange records.
void TestCParameter::replies_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<UnitFaults>("faults");
    QTest::addColumn<ReplyValue>("value");
    QTest::addColumn<QString>("message");

    const QByteArray version = bytes({1, 0, 5});
    // An empty text, which the tests tell apart from ReplyValue() with no value. That no-value
    // form is the result for a reply without data bytes, which records no error.
    const ReplyValue failed = QString();
    const UnitFaults none;
    UnitFaults noData;
    noData.replyWithoutData = true;
    UnitFaults beyond;
    beyond.lengthBeyondReply = true;
    UnitFaults oversized;
    oversized.oversizedReply = true;
    UnitFaults openFails;
    openFails.openFails = true;
    UnitFaults writeFails;
    writeFails.writeFails = true;
    UnitFaults unplugged;
    // A unit that is gone at exchange 0 fails as writeFailed, while a silent one fails as
    // noResponse after the wait.
    unplugged.unplugAtExchange = 0;
    UnitFaults silent;
    silent.silentFromExchange = 0;

    QTest::newRow("bytes 1, 0, 5 give 105") << version << none << ReplyValue(u"105"_qs) << QString();
    QTest::newRow("bytes 0, 5 keep the zero") << bytes({0, 5}) << none << ReplyValue(u"05"_qs) << QString();
    QTest::newRow("bytes 12, 34 give 1234") << bytes({12, 34}) << none << ReplyValue(u"1234"_qs) << QString();
    // The reply text joins the decimal data bytes, so bytes 1, 2, 3, 4, 5 and 255 give "12345255".
    // Six is the most that fits; seven is rejected as noResponse.
    QTest::newRow("six data bytes fill the buffer")
        << bytes({1, 2, 3, 4, 5, 255}) << none << ReplyValue(u"12345255"_qs) << QString();
    QTest::newRow("no data bytes is no text, no failure") << version << noData << ReplyValue() << QString();
    QTest::newRow("length byte past the bytes received") << version << beyond << failed << DeviceMessages::noResponse;
    QTest::newRow("seven data bytes overflow the buffer")
        << bytes({1, 2, 3, 4, 5, 6, 7}) << none << failed << DeviceMessages::noResponse;
    QTest::newRow("more bytes than any reply") << version << oversized << failed << DeviceMessages::noResponse;
    QTest::newRow("silent unit") << version << silent << failed << DeviceMessages::noResponse;
    QTest::newRow("open fails") << version << openFails << failed << DeviceMessages::writeFailed;
    QTest::newRow("write fails") << version << writeFails << failed << DeviceMessages::writeFailed;
    QTest::newRow("unplugged") << version << unplugged << failed << DeviceMessages::writeFailed;
}

void TestCParameter::replies()
{
    QFETCH(QByteArray, stored);
    QFETCH(UnitFaults, faults);
    QFETCH(ReplyValue, value);
    QFETCH(QString, message);

    FakeReplyClock clock;
    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    unit->setParameter(50, stored);
    unit->faults = faults;
    CParameter param(0);
    Errortype error;
    QCOMPARE(param.read(50, error), value);
    QCOMPARE(error.message, message);
    QCOMPARE(error.status, !message.isEmpty());
    QCOMPARE(bridge->openHandleCount(), 0u);
}

// The wait ends on the ready status or after 2000 ms, and then reads what the
// last query reported.
void TestCParameter::replyWaitsForTheReadyStatus_data()
{
    QTest::addColumn<UnitFaults>("faults");
    QTest::addColumn<ReplyValue>("value");
    QTest::addColumn<int>("waitedMs");

    UnitFaults silent;
    silent.silentFromExchange = 0;
    UnitFaults neverReady;
    neverReady.queueNeverReady = true;
    UnitFaults late;
    late.replyDelayMs = 1500;
    UnitFaults tooLate;
    tooLate.replyDelayMs = 2500;

    QTest::newRow("prompt reply") << UnitFaults() << ReplyValue(u"105"_qs) << 0;
    QTest::newRow("late reply") << late << ReplyValue(u"105"_qs) << 1500;
    // Bytes are queued but the ready status never comes. After 2000 ms, the bytes that the last
    // query reported are read anyway.
    QTest::newRow("queued, never ready, read after time-out") << neverReady << ReplyValue(u"105"_qs) << 2000;
    QTest::newRow("silent unit") << silent << ReplyValue(QString()) << 2000;
    // A reply due after 2500 ms has not arrived when the wait ends at 2000.
    QTest::newRow("reply after the time-out") << tooLate << ReplyValue(QString()) << 2000;
}

void TestCParameter::replyWaitsForTheReadyStatus()
{
    QFETCH(UnitFaults, faults);
    QFETCH(ReplyValue, value);
    QFETCH(int, waitedMs);

    FakeReplyClock clock;
    ScopedSimulatedBridge bridge;
    bridge->plug(SimulatedUnit::demoBodypack())->faults = faults;
    CParameter param(0);
    Errortype error;
    // Time is read from the fake clock, which allows 5 ms of slack above the expected wait.
    const std::uint64_t start = clock.now();
    QCOMPARE(param.read(50, error), value);
    const auto waited = int(clock.now() - start);
    QVERIFY2(waited >= waitedMs && waited <= waitedMs + 5, qPrintable(QString::number(waited)));
}

// The protocol does not rely on the bridge for it: a read that reports
// success but delivered nothing leaves only the zeroed buffer to decode.
void TestCParameter::readOfNoBytesIsNoReply()
{
    FakeReplyClock clock;
    ScopedScriptedBridge scripted;
    // Six bytes are queued, but the read delivers none and counts 0, so nothing may be decoded.
    scripted.bridge->queued = 6;
    Errortype error;
    QCOMPARE(CParameter(0).read(50, error), ReplyValue(QString()));
    QCOMPARE(error.message, DeviceMessages::noResponse);

    // The second read both delivers and counts the six bytes, and decodes to "105".
    scripted.bridge->delivered = bytes({5, 82, 50, 1, 0, 5});
    scripted.bridge->reportedCount = 6;
    Errortype whole;
    QCOMPARE(CParameter(0).read(50, whole), ReplyValue(u"105"_qs));
    QVERIFY(!whole.status);
}

// A 32-bit tick counter that wraps during the wait still ends it after
// 2000 ms. The unit turns ready long after that, so that a wait that misses
// the limit ends with a reply instead of hanging the test.
// What the reply value cannot tell: "12" may have come as one data byte or as
// the two data bytes 1 and 2, and a reply without data bytes reads as 0.
void TestCParameter::readKeepsEachReplysDataByteCount()
{
    FakeReplyClock clock;
    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    unit->setParameter(55, bytes({1, 2}));
    unit->setParameter(57, QByteArray());
    // Exchanges 0 to 3 are answered. The fifth read, of parameter 56, gets no reply and leaves the
    // standing error.
    unit->faults.silentFromExchange = 4;
    CParameter param(0);
    Errortype error;
    for (const std::uint8_t parameter : {52, 55, 57, 50, 56})
        param.read(parameter, error);
    QCOMPARE(error.message, DeviceMessages::noResponse);
    // The demo ID came as two data bytes, and the version as three (1, 0, 5).
    QCOMPARE(param.read_data_bytes(52), 2);
    QCOMPARE(param.read_data_bytes(55), 2);
    QCOMPARE(param.read_data_bytes(57), 0);
    QCOMPARE(param.read_data_bytes(50), 3);
    QCOMPARE(param.read_data_bytes(56), std::nullopt); // no reply came
}

// The ready status never comes, so the wait can end only on the clock. Each clock call advances it
// by one tick, starting 500 ticks below the 32-bit limit, so it wraps partway through the wait.
void TestCParameter::replyWaitEndsWhenTheClockWraps()
{
    ScopedScriptedBridge scripted;
    scripted.bridge->queued = 6;
    scripted.bridge->delivered = bytes({5, 82, 50, 1, 0, 5});
    scripted.bridge->reportedCount = 6;
    scripted.bridge->readyFromQuery = 100'000;
    // The counter is shared, so the test reads the same ticks that the clock lambda advances.
    auto ticks = std::make_shared<std::uint32_t>(0xFFFF'FFFFu - 500);
    // setReplyClock returns the clock it replaces, which is put back before any QCOMPARE can
    // return early.
    const MillisecondClock previous = setReplyClock([ticks] { return (*ticks)++; });

    Errortype error;
    const std::uint32_t start = *ticks;
    const ReplyValue value = CParameter(0).read(50, error);
    // The unsigned subtraction wraps modulo 2^32 as well, so it gives the ticks used across the
    // wrap.
    const std::uint32_t waited = *ticks - start;
    setReplyClock(previous);

    // The last query was unready and so reported 0 bytes. Nothing is read, and the bytes that
    // would decode are never used.
    QCOMPARE(value, ReplyValue(QString()));
    QCOMPARE(error.message, DeviceMessages::noResponse);
    QVERIFY2(waited >= 2000 && waited <= 2005, qPrintable(QString::number(waited)));
}

void TestCParameter::nothingIsSentOnceAnErrorStands()
{
    FakeReplyClock clock;
    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    CParameter param(0);
    Errortype error;
    // An error already stands before any call is made.
    error.status = true;
    error.message = u"first"_qs;

    QCOMPARE(param.read(52, error), ReplyValue(QString()));
    param.write(55, u"5"_qs, error);
    param.command(70, u"1"_qs, error);
    // No call starts an exchange, and the first message is kept rather than overwritten.
    QCOMPARE(unit->exchangeCount(), 0);
    QCOMPARE(error.message, u"first"_qs);
    QVERIFY(error.status);
}

// Values no caller builds are refused without sending anything.
void TestCParameter::invalidDottedValuesAreNotSent_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("seven pieces") << u"1.2.3.4.5.6.7"_qs;
    QTest::newRow("piece above 255") << u"256"_qs;
    QTest::newRow("sign") << u"-1"_qs;
    QTest::newRow("leading dot") << u".5"_qs;
    QTest::newRow("trailing dot") << u"5."_qs;
    QTest::newRow("doubled dot") << u"1..2"_qs;
    QTest::newRow("space") << u" 5"_qs;
    // The value is ten digits long, although it would come to 5.
    QTest::newRow("long digit run") << u"0000000005"_qs;
}

void TestCParameter::invalidDottedValuesAreNotSent()
{
    QFETCH(QString, data);
    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    CParameter param(0);

    Errortype writeError;
    // The write and the command are both refused before opening the unit. Each records its own
    // echo message.
    param.write(55, data, writeError);
    QCOMPARE(writeError.message, DeviceMessages::wrongEcho);
    Errortype commandError;
    param.command(70, data, commandError);
    QCOMPARE(commandError.message, DeviceMessages::wrongCommandEcho);
    QCOMPARE(unit->exchangeCount(), 0);
}

void TestCParameter::productId()
{
    ScopedSimulatedBridge bridge;
    bridge->plug(SimulatedUnit::demoBodypack());
    // The second unit reports its product ID in capitals, and it is returned as reported.
    bridge->plug(SimulatedUnit::demoAircraftPack())->faults.productId = "EAB1";

    Errortype error;
    QCOMPARE(CParameter(0).GetProductID(error), u"eab0"_qs);
    QCOMPARE(CParameter(1).GetProductID(error), u"EAB1"_qs);
    // Successful lookups leave the status false.
    QVERIFY(!error.status);
    // There is no unit at 65535. An empty ID sets noProductId and the status.
    QCOMPARE(CParameter(65535).GetProductID(error), QString());
    QCOMPARE(error.message, DeviceMessages::noProductId);
    QVERIFY(error.status);
    QCOMPARE(bridge->openHandleCount(), 0u);
}

// The reply wait queries without a pause; on the real clock a simulated unit
// with nothing queued pauses each query about 1 ms instead of spinning, as a
// query on a real unit blocks in the kernel.
void TestCParameter::emptySimulatedQueueLeavesTheProcessorFree()
{
    // No FakeReplyClock here, because the test measures real pauses. The unit never replies, so
    // the queue stays empty.
    ScopedSimulatedBridge bridge;
    bridge->plug(SimulatedUnit::demoBodypack())->faults.silentFromExchange = 0;
    SiHandle handle = kInvalidHandle;
    // Opens the unit and writes a request directly through the SI_ calls, without CParameter, so
    // that only the queue queries are timed.
    QCOMPARE(SI_Open(0, &handle), kBridgeSuccess);
    const QByteArray frame = bytes({3, 82, 50, 0, 135});
    std::uint32_t written = 0;
    QCOMPARE(SI_Write(handle, reinterpret_cast<const std::uint8_t *>(frame.constData()), 5, &written), kBridgeSuccess);

    // At about 1 ms a query, 20 queries take at least 20 ms of wall time.
    constexpr int kQueries = 20;
    // CLOCK_THREAD_CPUTIME_ID measures only the processor time this thread used.
    const auto processorTime = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
    };
    QElapsedTimer wall;
    wall.start();
    const long long processorBefore = processorTime();
    for (int query = 0; query < kQueries; ++query) {
        std::uint32_t queued = 0;
        std::uint32_t status = 0;
        SI_CheckRXQueue(handle, &queued, &status);
        QCOMPARE(queued, 0u);
    }
    const long long processorNs = processorTime() - processorBefore;
    const qint64 wallNs = wall.nsecsElapsed();
    SI_Close(handle);
    QVERIFY2(wallNs >= kQueries * 1'000'000LL, qPrintable(QString::number(wallNs)));
    // If the queries spun rather than paused, the processor time would come close to the wall
    // time. Under half shows that they slept.
    QVERIFY2(processorNs < wallNs / 2, qPrintable(QStringLiteral("%1 of %2 ns").arg(processorNs).arg(wallNs)));
}

QTEST_GUILESS_MAIN(TestCParameter)
#include "tst_cparameter.moc"
