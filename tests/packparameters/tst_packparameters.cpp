/*
 * Drives whole-set reads and writes of bodypacks and aircraft packs against simulated units
 * plugged into a scoped simulated bridge. Most tests check which parameter numbers reach the unit,
 * in what order, and what the record holds afterwards. Unit faults are used to go silent from a
 * given exchange or to report another product ID, and stored parameters are overridden to test
 * replies. A fake reply clock is created before each test and dropped after it, and a standing
 * error is expected to stop every later call.
 */
#include "packparameters/aircraftpackparameters.h"
#include "packparameters/bodypackparameters.h"
#include "packparameters/packexchange.h"
#include "support/fixtures.h"
#include "support/testsupport.h"

#include <QTest>

namespace {

// Chooses whether wrongDevice calls read_params or write_params.
enum class Direction { Read, Write };

// Fixes every other setting, so tests vary only the ID, the version label and the PTT selection.
// idEncoding later reads rf_power 100 and side_tone 20 back from these values.
Body_cfg_params bodypackRecord(int id, const QString &sv, int ptt_sel = 0)
{
    Body_cfg_params record;
    record.id = std::int16_t(id);
    record.rf_power = 100;
    record.startup_volume = 3;
    record.mic_sensitivity = 12;
    record.side_tone = 20;
    record.sv = sv;
    record.ptt_sel = std::uint8_t(ptt_sel);
    return record;
}

} // namespace

class TestPackParameters : public QObject
{
    Q_OBJECT

private slots:
    // Init and cleanup run around each test function and each data row, so every run gets a fresh
    // clock. The optional lets the clock be built and destroyed there rather than living as long
    // as the test object.
    void init() { clock.emplace(); }
    void cleanup() { clock.reset(); }

    void readsAWholeSet();
    void versionDecidesThePttRead_data();
    void versionDecidesThePttRead();
    void batteryVoltage_data();
    void batteryVoltage();
    void failedExchangeEndsARead_data();
    void failedExchangeEndsARead();
    void failedExchangeEndsAWrite_data();
    void failedExchangeEndsAWrite();
    void idEncoding_data();
    void idEncoding();
    void unstorableIdsAreRefusedBeforeSending_data();
    void unstorableIdsAreRefusedBeforeSending();
    void versionLabelDecidesThePttWrite_data();
    void versionLabelDecidesThePttWrite();
    void wrongDevice_data();
    void wrongDevice();
    void unreadableProductIdIsNotAWrongDevice();
    void nothingHappensOnceAnErrorStands();
    void outOfRangeRepliesEndTheRead_data();
    void outOfRangeRepliesEndTheRead();
    void replyWithoutDataGivesZero();

private:
    std::optional<FakeReplyClock> clock;
};

// The bodypack is plugged first and so is device 0; the aircraft pack is device 1. The values
// checked are those of the demo units.
void TestPackParameters::readsAWholeSet()
{
    ScopedSimulatedBridge bridge;
    const auto body = bridge->plug(SimulatedUnit::demoBodypack());
    const auto aircraft = bridge->plug(SimulatedUnit::demoAircraftPack());

    Errortype error;
    Body_cfg_params b;
    C_Bodypackparameters().read_params(0, b, error);
    QVERIFY2(!error.status, qPrintable(error.message));
    QCOMPARE(parameterNumbers(body->receivedFrames()), FrameOrder::bodypackRead);
    QCOMPARE(b.id, 1234);
    QCOMPARE(b.rf_power, 90);
    QCOMPARE(b.startup_volume, 6);
    QCOMPARE(b.mic_sensitivity, 7);
    QCOMPARE(b.side_tone, 10);
    QCOMPARE(b.sv, u"105"_qs);
    QCOMPARE(b.batt_voltage.toString(), u"3.7"_qs);
    QCOMPARE(b.rssi, 57);
    QCOMPARE(b.ptt_sel, 1);

    Aircraft_cfg_params a;
    // The same error object is reused. That only works because the first read left no error:
    // nothingHappensOnceAnErrorStands shows that a standing error blocks every call.
    C_Aircraftpackparameters().read_params(1, a, error);
    QVERIFY2(!error.status, qPrintable(error.message));
    QCOMPARE(parameterNumbers(aircraft->receivedFrames()), FrameOrder::aircraftPackRead);
    QCOMPARE(a.id, 38);
    QCOMPARE(a.rf_power, 127);
    QCOMPARE(a.startup_volume, 4);
    QCOMPARE(a.sv, u"210"_qs);
    QCOMPARE(a.batt_voltage.toString(), u"4.1"_qs);
    QCOMPARE(a.rssi, 63);
}

// The PTT parameter 64 is read only when the three version bytes of parameter 50 give a version
// above 100. Two bytes or none give no version at all, so PTT is not read.
void TestPackParameters::versionDecidesThePttRead_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("pttRead");
    QTest::newRow("100 is not above 100") << bytes({1, 0, 0}) << false;
    QTest::newRow("101") << bytes({1, 0, 1}) << true;
    QTest::newRow("099") << bytes({0, 9, 9}) << false;
    QTest::newRow("1, 10, 2 read as 110") << bytes({1, 10, 2}) << true;
    QTest::newRow("two digits give no version") << bytes({1, 2}) << false;
    QTest::newRow("no data bytes") << QByteArray() << false;
}

// Parameter 64 is set to 1, so ptt_sel shows whether it was read. When it is skipped, the
// default-constructed record keeps 0.
void TestPackParameters::versionDecidesThePttRead()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, pttRead);

    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    unit->setParameter(50, version);
    unit->setParameter(64, bytes({1}));
    Errortype error;
    Body_cfg_params record;
    C_Bodypackparameters().read_params(0, record, error);
    QVERIFY(!error.status);
    QCOMPARE(parameterNumbers(unit->receivedFrames()).contains(64), pttRead);
    QCOMPARE(record.ptt_sel, pttRead ? 1 : 0);
}

// Parameter 61 holds the voltage in tenths. The text drops a zero fraction, so 40 becomes "4", and
// it uses the locale's decimal separator, so 37 becomes "3,7" in German.
void TestPackParameters::batteryVoltage_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("german");
    QTest::newRow("0") << 0 << u"0"_qs << u"0"_qs;
    QTest::newRow("5") << 5 << u"0.5"_qs << u"0,5"_qs;
    QTest::newRow("37") << 37 << u"3.7"_qs << u"3,7"_qs;
    QTest::newRow("40") << 40 << u"4"_qs << u"4"_qs;
    QTest::newRow("255") << 255 << u"25.5"_qs << u"25,5"_qs;
}

void TestPackParameters::batteryVoltage()
{
    QFETCH(int, tenths);
    QFETCH(QString, text);
    QFETCH(QString, german);

    ScopedSimulatedBridge bridge;
    bridge->plug(SimulatedUnit::demoAircraftPack())->setParameter(61, bytes({tenths}));
    Errortype error;
    Aircraft_cfg_params record;
    C_Aircraftpackparameters().read_params(0, record, error);
    QVERIFY(!error.status);
    QCOMPARE(record.batt_voltage.tenths(), tenths);
    QCOMPARE(record.batt_voltage.toString(), text);
    QCOMPARE(record.batt_voltage.toString(QLocale(QLocale::German)), german);
}

// An exchange that fails at each place of the read order: the fields read
// before it hold the unit's values, the rest keep theirs, and nothing more
// reaches the unit.
void TestPackParameters::failedExchangeEndsARead_data()
{
    // failing is an index into the read order; the row name shows the parameter number at that
    // index.
    QTest::addColumn<int>("failing");
    for (int failing = 0; failing < FrameOrder::bodypackRead.size(); ++failing)
        QTest::addRow("%d fails", FrameOrder::bodypackRead[failing]) << failing;
}

// The first unit, device 0, is read whole to supply the expected values. The second, device 1,
// answers its first failing exchanges and then falls silent.
void TestPackParameters::failedExchangeEndsARead()
{
    QFETCH(int, failing);

    ScopedSimulatedBridge bridge;
    bridge->plug(SimulatedUnit::demoBodypack());
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    unit->faults.silentFromExchange = failing;
    Errortype error;
    Body_cfg_params whole;
    C_Bodypackparameters().read_params(0, whole, error);
    QVERIFY2(!error.status, qPrintable(error.message));
    // The sentinel values let fields that the read left alone be told apart from fields it filled.
    Body_cfg_params record = sentinelBodypackRecord();
    C_Bodypackparameters().read_params(1, record, error);

    QCOMPARE(error.message, DeviceMessages::noResponse);
    // The failing exchange still reaches the unit and is counted, so a unit silent from index 2
    // records 3 exchanges and gets nothing after them.
    QCOMPARE(unit->exchangeCount(), failing + 1);
    const Body_cfg_params old = sentinelBodypackRecord();
    const auto readBefore = [&](int number) { return FrameOrder::bodypackRead.indexOf(number) < failing; };
    // Each setting is mapped to its parameter number to decide whether it came before the failure.
    // Battery voltage and RSSI are not settings and are checked on their own below, by parameters
    // 61 and 60.
    for (const Setting setting : packKind(PackKind::Bodypack).settings) {
        const Body_cfg_params &expected = readBefore(settingInfo(setting).parameter) ? whole : old;
        QCOMPARE(settingValue(record, setting), settingValue(expected, setting));
    }
    // A failed version read leaves the empty text behind.
    const bool versionFailed = FrameOrder::bodypackRead[failing] == 50;
    QCOMPARE(record.sv, readBefore(50) ? whole.sv : versionFailed ? QString() : old.sv);
    QCOMPARE(record.batt_voltage, (readBefore(61) ? whole : old).batt_voltage);
    QCOMPARE(record.rssi, (readBefore(60) ? whole : old).rssi);
}

// The same for a write: the unit keeps the values written before the failing
// exchange, gets nothing after it, and the closing command is not sent.
void TestPackParameters::failedExchangeEndsAWrite_data()
{
    // sent holds the write order up to and including the failing parameter, because that frame
    // goes out but is not answered.
    QTest::addColumn<PackKind>("pack");
    QTest::addColumn<int>("failing");
    QTest::addColumn<QList<int>>("sent");

    const QList<int> &bodypackOrder = FrameOrder::bodypackWrite;
    for (int failing = 0; failing < bodypackOrder.size(); ++failing)
        QTest::addRow("bodypack, %d fails", bodypackOrder[failing])
            << PackKind::Bodypack << failing << bodypackOrder.first(failing + 1);
    const QList<int> &aircraftOrder = FrameOrder::aircraftPackWrite;
    for (int failing = 0; failing < aircraftOrder.size(); ++failing)
        QTest::addRow("aircraft pack, %d fails", aircraftOrder[failing])
            << PackKind::AircraftPack << failing << aircraftOrder.first(failing + 1);
}

void TestPackParameters::failedExchangeEndsAWrite()
{
    QFETCH(PackKind, pack);
    QFETCH(int, failing);
    QFETCH(QList<int>, sent);

    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoUnit(pack));
    // A copy taken before the write, so parameters the write never reached can be compared with
    // their values before the write.
    const SimulatedUnit before = *unit;
    unit->faults.silentFromExchange = failing;
    Errortype error;
    // The bodypack label x.x.x is one that sends PTT, so the full bodypack write order applies.
    // The aircraft record sets only the ID, RF power and startup volume.
    if (pack == PackKind::Bodypack) {
        C_Bodypackparameters().write_params(0, bodypackRecord(4321, u"x.x.x"_qs, 0), error);
    } else {
        Aircraft_cfg_params record;
        record.id = 4321;
        record.rf_power = 100;
        record.startup_volume = 3;
        C_Aircraftpackparameters().write_params(0, record, error);
    }
    QCOMPARE(error.message, DeviceMessages::noResponse);
    QCOMPARE(parameterNumbers(unit->receivedFrames()), sent);
    // A unit that did not answer may still have stored the failing frame, as
    // a real one may; the parameters after it keep their values.
    for (const int number : FrameOrder::bodypackSettings + FrameOrder::ptt)
        if (!sent.contains(number))
            QCOMPARE(unit->parameter(std::uint8_t(number)), before.parameter(std::uint8_t(number)));
}

// In the rows, an ID under 100 goes out as 0 and the ID, a three-digit ID as its first two digits
// and its last digit, and a four-digit ID as two pairs of digits. For example, 105 gives 10, 5 and
// 1234 gives 12, 34.
void TestPackParameters::idEncoding_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("dataBytes");
    for (const auto &[id, data] : std::initializer_list<std::pair<int, QByteArray>>{
             {0, bytes({0, 0})},
             {7, bytes({0, 7})},
             {42, bytes({0, 42})},
             {100, bytes({10, 0})},
             {105, bytes({10, 5})},
             {999, bytes({99, 9})},
             {1010, bytes({10, 10})},
             {1234, bytes({12, 34})},
             {9999, bytes({99, 99})},
         })
        QTest::addRow("%d", id) << id << data;
}

// The ID goes out as two data bytes, the echo verifies, and a read gives it back.
void TestPackParameters::idEncoding()
{
    QFETCH(int, id);
    QFETCH(QByteArray, dataBytes);

    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    Errortype error;
    C_Bodypackparameters().write_params(0, bodypackRecord(id, u"1.0.0"_qs), error);
    QVERIFY2(!error.status, qPrintable(error.message));
    // As the PTT frame in versionLabelDecidesThePttWrite shows, the parameter number sits at
    // offset 2 and data starts at offset 3, so these are the two ID bytes of the first frame.
    QCOMPARE(unit->receivedFrames().first().mid(3, 2), dataBytes);
    // The label 1.0.0 sends no PTT frame.
    QCOMPARE(parameterNumbers(unit->receivedFrames()), FrameOrder::bodypackWriteWithoutPtt);

    Body_cfg_params readBack;
    C_Bodypackparameters().read_params(0, readBack, error);
    QCOMPARE(readBack.id, id);
    QCOMPARE(readBack.rf_power, 100);
    QCOMPARE(readBack.side_tone, 20);
}

// Under the pattern in idEncoding, 1005 would give 10, 5, the bytes of 105, and 5503 would give
// 55, 3, the bytes of 553. Negative IDs and IDs above 9999 have no two-byte form. Each of these
// must be refused before anything is sent.
void TestPackParameters::unstorableIdsAreRefusedBeforeSending_data()
{
    QTest::addColumn<PackKind>("pack");
    QTest::addColumn<int>("id");
    for (const int id : {1000, 1005, 1009, 5503, 9900, 9909, -1, 10000, 32767})
        QTest::addRow("bodypack %d", id) << PackKind::Bodypack << id;
    QTest::newRow("aircraft pack 1005") << PackKind::AircraftPack << 1005;
    QTest::newRow("aircraft pack -5") << PackKind::AircraftPack << -5;
}

void TestPackParameters::unstorableIdsAreRefusedBeforeSending()
{
    QFETCH(PackKind, pack);
    QFETCH(int, id);

    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoUnit(pack));
    // Parameter 52 holds the ID. It must keep its stored bytes because the write is refused before
    // its first exchange.
    const QByteArray storedId = unit->parameter(52);
    Errortype error;
    if (pack == PackKind::Bodypack) {
        C_Bodypackparameters().write_params(0, bodypackRecord(id, u"x.x.x"_qs), error);
    } else {
        Aircraft_cfg_params record;
        record.id = std::int16_t(id);
        C_Aircraftpackparameters().write_params(0, record, error);
    }
    QVERIFY(error.status);
    QVERIFY2(error.message.contains(QStringLiteral("ID %1 cannot be stored on the unit").arg(id)),
             qPrintable(error.message));
    QCOMPARE(unit->exchangeCount(), 0);
    QCOMPARE(unit->parameter(52), storedId);
}

// PTT is written for x.x.x, which stands for a version not yet read, and for labels above 1.0.0.
// It is not written for 1.0.0 or for a label too short to be a version. Selection 2 is refused
// only when PTT would be sent; under 1.0.0 it is ignored and the write succeeds.
void TestPackParameters::versionLabelDecidesThePttWrite_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("ptt_sel");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<bool>("refused");
    const QList<int> &withPtt = FrameOrder::bodypackWrite;
    const QList<int> &withoutPtt = FrameOrder::bodypackWriteWithoutPtt;
    QTest::newRow("x.x.x before any read") << u"x.x.x"_qs << 1 << withPtt << false;
    QTest::newRow("1.0.0") << u"1.0.0"_qs << 1 << withoutPtt << false;
    QTest::newRow("1.0.1") << u"1.0.1"_qs << 0 << withPtt << false;
    QTest::newRow("1.1.02") << u"1.1.02"_qs << 1 << withPtt << false;
    QTest::newRow("too short for a version") << u"1.0"_qs << 1 << withoutPtt << false;
    QTest::newRow("selection 2 is never sent") << u"x.x.x"_qs << 2 << QList<int>() << true;
    QTest::newRow("selection 2 unused without PTT") << u"1.0.0"_qs << 2 << withoutPtt << false;
}

void TestPackParameters::versionLabelDecidesThePttWrite()
{
    QFETCH(QString, label);
    QFETCH(int, ptt_sel);
    QFETCH(QList<int>, sent);
    QFETCH(bool, refused);

    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    Errortype error;
    C_Bodypackparameters().write_params(0, bodypackRecord(1234, label, ptt_sel), error);
    QCOMPARE(error.status, refused);
    if (refused)
        QCOMPARE(error.message, PackMessages::invalidChoice(Setting::PttSelection, 2));
    QCOMPARE(parameterNumbers(unit->receivedFrames()), sent);
    if (sent.contains(64))
        QCOMPARE(unit->receivedFrames()[sent.indexOf(64)], bytes({3, 87, 64, ptt_sel, 90}));
}

// Product IDs are compared case-sensitively, with one exception: an aircraft-pack read accepts
// EAB1 while an aircraft-pack write refuses it. The plugged unit is always the demo bodypack, and
// only its reported product ID changes.
void TestPackParameters::wrongDevice_data()
{
    QTest::addColumn<PackKind>("pack");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<bool>("accepted");

    for (const Direction direction : {Direction::Read, Direction::Write}) {
        const char *d = direction == Direction::Read ? "read" : "write";
        QTest::addRow("bodypack %s eab0", d) << PackKind::Bodypack << direction << u"eab0"_qs << true;
        QTest::addRow("bodypack %s EAB0", d) << PackKind::Bodypack << direction << u"EAB0"_qs << false;
        QTest::addRow("bodypack %s eab1", d) << PackKind::Bodypack << direction << u"eab1"_qs << false;
        QTest::addRow("aircraft pack %s eab1", d) << PackKind::AircraftPack << direction << u"eab1"_qs << true;
        QTest::addRow("aircraft pack %s eab0", d) << PackKind::AircraftPack << direction << u"eab0"_qs << false;
    }
    QTest::newRow("aircraft pack read EAB1") << PackKind::AircraftPack << Direction::Read << u"EAB1"_qs << true;
    QTest::newRow("aircraft pack write EAB1") << PackKind::AircraftPack << Direction::Write << u"EAB1"_qs << false;
}

void TestPackParameters::wrongDevice()
{
    QFETCH(PackKind, pack);
    QFETCH(Direction, direction);
    QFETCH(QString, productId);
    QFETCH(bool, accepted);

    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    unit->faults.productId = productId.toStdString();
    Errortype error;
    // Records that a refused read must leave as they are.
    Body_cfg_params body = sentinelBodypackRecord();
    Aircraft_cfg_params aircraft;
    // A marker that a refused aircraft-pack read must leave unchanged.
    aircraft.id = -1;
    if (pack == PackKind::Bodypack && direction == Direction::Read)
        C_Bodypackparameters().read_params(0, body, error);
    else if (pack == PackKind::Bodypack)
        C_Bodypackparameters().write_params(0, bodypackRecord(1234, u"1.0.5"_qs), error);
    else if (direction == Direction::Read)
        C_Aircraftpackparameters().read_params(0, aircraft, error);
    else
        C_Aircraftpackparameters().write_params(0, Aircraft_cfg_params(), error);

    QCOMPARE(error.status, !accepted);
    QCOMPARE(error.message, accepted ? QString() : PackMessages::wrongDevice);
    // A refused unit sees no exchange at all, so the product-ID check comes before the first
    // frame.
    QCOMPARE(unit->exchangeCount() > 0, accepted);
    if (!accepted) {
        QCOMPARE(body.id, -1);
        QCOMPARE(body.sv, u"sentinel"_qs);
        QCOMPARE(aircraft.id, -1);
    }
}

// No unit is plugged, so the product ID cannot be read for device 65535 or for device 0. That
// gives its own message, not the wrong-device one.
void TestPackParameters::unreadableProductIdIsNotAWrongDevice()
{
    ScopedSimulatedBridge bridge;
    Errortype readError;
    Body_cfg_params body;
    C_Bodypackparameters().read_params(65535, body, readError);
    QCOMPARE(readError.message, DeviceMessages::noProductId);
    Errortype writeError;
    C_Aircraftpackparameters().write_params(0, Aircraft_cfg_params(), writeError);
    QCOMPARE(writeError.message, DeviceMessages::noProductId);
}

// The error is set before any call, so every read and write returns at once. No unit sees an
// exchange, the first message stays, and the records keep -1 and the default 0.
void TestPackParameters::nothingHappensOnceAnErrorStands()
{
    ScopedSimulatedBridge bridge;
    const auto body = bridge->plug(SimulatedUnit::demoBodypack());
    const auto aircraft = bridge->plug(SimulatedUnit::demoAircraftPack());
    Errortype error;
    error.fail(u"first"_qs);

    Body_cfg_params b = sentinelBodypackRecord();
    C_Bodypackparameters().read_params(0, b, error);
    C_Bodypackparameters().write_params(0, bodypackRecord(10, u"x.x.x"_qs), error);
    // Even an ID that cannot be stored adds nothing to the first message.
    C_Bodypackparameters().write_params(0, bodypackRecord(1005, u"x.x.x"_qs), error);
    Aircraft_cfg_params a;
    C_Aircraftpackparameters().read_params(1, a, error);
    C_Aircraftpackparameters().write_params(1, a, error);

    QCOMPARE(error.message, u"first"_qs);
    QCOMPARE(body->exchangeCount() + aircraft->exchangeCount(), 0);
    QCOMPARE(b.id, -1);
    QCOMPARE(a.id, 0);
}

// A unit that sends more bytes than a parameter has: the read stops with a
// message instead of storing a value the field cannot hold.
void TestPackParameters::outOfRangeRepliesEndTheRead_data()
{
    // Each reply has more data bytes than its parameter takes; parameter 60 is RSSI and 61 is the
    // battery voltage.
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("ID 255, 255") << 52 << bytes({255, 255});
    QTest::newRow("RF power 3, 0, 0") << 55 << bytes({3, 0, 0});
    QTest::newRow("battery 3, 0, 0") << 61 << bytes({3, 0, 0});
    QTest::newRow("twenty digits") << 60 << bytes({255, 255, 255, 255, 255, 255});
}

void TestPackParameters::outOfRangeRepliesEndTheRead()
{
    QFETCH(int, number);
    QFETCH(QByteArray, reply);

    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    unit->setParameter(std::uint8_t(number), reply);
    Errortype error;
    Body_cfg_params record = sentinelBodypackRecord();
    C_Bodypackparameters().read_params(0, record, error);
    QVERIFY(error.status);
    QVERIFY2(error.message.contains(QStringLiteral("parameter %1").arg(number)), qPrintable(error.message));
    // The read stops right after the bad reply: the exchange count equals that parameter's place
    // in the read order plus one.
    QCOMPARE(unit->exchangeCount(), FrameOrder::bodypackRead.indexOf(number) + 1);
    if (number == 52)
        QCOMPARE(record.id, -1);
}

// A reply with no data bytes is read as 0 and the read goes on. Startup volume keeps the demo
// value 6, and every parameter in the read order is exchanged.
void TestPackParameters::replyWithoutDataGivesZero()
{
    ScopedSimulatedBridge bridge;
    const auto unit = bridge->plug(SimulatedUnit::demoBodypack());
    unit->setParameter(55, QByteArray());
    Errortype error;
    Body_cfg_params record = sentinelBodypackRecord();
    C_Bodypackparameters().read_params(0, record, error);
    QVERIFY(!error.status);
    QCOMPARE(record.rf_power, 0);
    QCOMPARE(record.startup_volume, 6);
    QCOMPARE(unit->exchangeCount(), FrameOrder::bodypackRead.size());
}

QTEST_GUILESS_MAIN(TestPackParameters)
#include "tst_packparameters.moc"
