// Runs the nerio-cli program itself, without --simulate, against emulated USB
// units (umockdev) plugged in by this test: the program's own libusb backend
// lists and drives them, and the units' models here record what reached them.

#include "devicelink/cparameter.h"
#include "nerioclirun.h"
#include "support/testsupport.h"
#include "usb/emulatedunits.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// The child inherits UMOCKDEV_DIR and the preload of umockdev-wrapper (and
// under the asan preset the ASAN_OPTIONS that let the preload come first), so
// its libusb sees the testbed of this process and its usbfs calls are
// answered by the units plugged in here.
Run overUsb(const QStringList &arguments)
{
    // Each run gets its own QProcess, so no state of one child carries into the next. The modifier
    // runs in the child between fork and exec, so it cannot change this test process's own
    // environment or testbed.
    QProcess process;
    process.setChildProcessModifier(denyFileAccessOverridesAcrossExec);
    return runNerioCli(process, arguments);
}

// The frames of a whole-set read, in the kind's order.
QList<QByteArray> wholeSetRead(PackKind kind)
{
    // Any kind other than Bodypack takes the aircraft pack's order. The reference is to a list
    // that outlives the call, so no copy is made.
    const QList<int> &order = kind == PackKind::Bodypack ? FrameOrder::bodypackRead : FrameOrder::aircraftPackRead;
    QList<QByteArray> frames;
    // The comparisons against this list depend on order, so a read that asks for the right
    // parameters in another sequence fails.
    for (const int number : order)
        frames.append(readFrame(number));
    return frames;
}

// QByteArray::fromHex skips characters that are not hex digits, so the expected frames can be
// written with spaces between their bytes.
QList<QByteArray> hexFrames(std::initializer_list<const char *> frames)
{
    QList<QByteArray> list;
    for (const char *frame : frames)
        list.append(QByteArray::fromHex(frame));
    return list;
}

// Describes one unit for a data row to plug in. Rows leave out `access` for a unit that can be
// opened, and leave out `serial` for a unit without a serial string.
struct Plugged
{
    PackKind kind;
    QString description;
    UsbPlace place;
    UnitAccess access = UnitAccess::Granted;
    std::string serial = {}; // none when empty
};

// Picks how unitFailures spoils the bodypack. SilentFrom and GoneAt go into the model's faults
// before it is plugged in. DropsOffAfter is set on the plugged unit. NoAccess plugs the unit in as
// denied.
enum class Fault { None, SilentFrom, GoneAt, DropsOffAfter, NoAccess };

// The program adds this tail to the description of a unit it cannot open, in the text listing and
// in the JSON listing alike.
const QString kNoAccessTail = u" (access denied: see man nerio-config)"_s;

// Removes the two keys that vary from run to run, so that the rest can be compared with a fixed
// record. A file that cannot be opened gives an empty object, so the later QCOMPARE fails instead
// of the test crashing.
QJsonObject backupWithoutTime(const QString &path)
{
    QFile file(path);
    QJsonObject backup = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    backup.remove(u"saved_at"_s);
    backup.remove(u"format"_s);
    return backup;
}

// The settings' parameter numbers of a bodypack.
const QList<int> kBodypackSettingParameters = FrameOrder::bodypackSettings + FrameOrder::ptt;

} // namespace

// These declarations let QTest data columns hold these types.
Q_DECLARE_METATYPE(QList<Plugged>)
Q_DECLARE_METATYPE(Fault)

class TestNerioCliUsb : public QObject
{
    Q_OBJECT

    FixtureFolder m_files;

    // All three paths point into the fixture folder that initTestCase fills. The bodypack file's
    // RF power is 80, as the diff in wrongWriteIsUndone shows.
    QString bodyFile() const { return m_files.path("body.bpack"); }
    QString aircraftFile() const { return m_files.path("aircraft.apack"); }
    // The folder may not exist yet. init points NERIO_BACKUP_DIR here before every test function.
    QString backups() const { return m_files.path("backups"); }

private slots:
    // The probe fails the whole run when there is no umockdev testbed. "a-file" is written as a
    // plain file so that failedBackupLeavesTheUnitUntouched can ask for a backup folder beneath
    // it.
    void initTestCase()
    {
        EmulatedUnits probe;
        if (!probe.active())
            QFAIL("run under umockdev-wrapper");
        QVERIFY(m_files.isValid());
        QVERIFY(m_files.write("body.bpack", bodypackFile("1234", "80")));
        QVERIFY(m_files.write("aircraft.apack", aircraftPackFile()));
        QVERIFY(m_files.write("a-file", "in the way of a folder"));
    }

    // QTest calls this before each test function, which undoes the folder that
    // failedBackupLeavesTheUnitUntouched sets for itself.
    void init() { qputenv("NERIO_BACKUP_DIR", backups().toUtf8()); }

    void listUnits_data()
    {
        QTest::addColumn<QList<Plugged>>("plugged");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonArray>("json");

        // A default-constructed QJsonValue is null, so an entry for a unit without a serial string
        // expects "serial": null.
        auto entry = [](int device, const char *kind, const char *productId, const QString &description,
                        const QJsonValue &serial = {}) {
            return QJsonObject{{u"device"_s, device},
                               {u"kind"_s, QString::fromUtf8(kind)},
                               {u"product_id"_s, QString::fromUtf8(productId)},
                               {u"description"_s, description},
                               {u"serial"_s, serial}};
        };
        // With nothing plugged in, the listing still exits 0. Its JSON form is an empty array.
        QTest::newRow("none") << QList<Plugged>{} << u"No units attached.\n"_s << QJsonArray();
        // Plugged in out of order: device numbers follow bus and port.
        QTest::newRow("both kinds") << QList<Plugged>{{PackKind::AircraftPack, u"Cabin pack"_s, {2, 1}},
                                                      {PackKind::Bodypack, u"Crew pack"_s, {1, 3}}}
                                    << u"0   bodypack       Crew pack\n"
                                       "1   aircraft pack  Cabin pack\n"_s
                                    << QJsonArray{entry(0, "bodypack", "eab0", u"Crew pack"_s),
                                                  entry(1, "aircraft", "eab1", u"Cabin pack"_s)};
        // A unit that cannot be opened is listed under its kind's name, not under its plugged
        // description, followed by the access tail. The kind column is as wide as its longest name
        // plus two spaces: "aircraft pack" here, but only "bodypack" in the row below.
        QTest::newRow("one without access")
            << QList<Plugged>{{PackKind::Bodypack, u"Crew pack"_s, {1, 1}},
                              {PackKind::AircraftPack, u"Cabin pack"_s, {1, 2}, UnitAccess::Denied}}
            << u"0   bodypack       Crew pack\n"
               "1   aircraft pack  Nerio Aircraft Pack"_s + kNoAccessTail + u'\n'
            << QJsonArray{entry(0, "bodypack", "eab0", u"Crew pack"_s),
                          entry(1, "aircraft", "eab1", u"Nerio Aircraft Pack"_s + kNoAccessTail)};
        // Alike units by their serial strings, one without any by its port.
        QTest::newRow("one kind thrice")
            << QList<Plugged>{{PackKind::Bodypack, u"Crew pack"_s, {1, 1}, UnitAccess::Granted, "A7"},
                              {PackKind::Bodypack, u"Crew pack"_s, {1, 2}},
                              {PackKind::Bodypack, u"Crew pack"_s, {2, 1}, UnitAccess::Granted, "B9"}}
            << u"0   bodypack  Crew pack (serial A7)\n"
               "1   bodypack  Crew pack (port 1-2)\n"
               "2   bodypack  Crew pack (serial B9)\n"_s
            << QJsonArray{entry(0, "bodypack", "eab0", u"Crew pack (serial A7)"_s, u"A7"_s),
                          entry(1, "bodypack", "eab0", u"Crew pack (port 1-2)"_s),
                          entry(2, "bodypack", "eab0", u"Crew pack (serial B9)"_s, u"B9"_s)};
    }

    // Runs "list" twice against the same plugged units, once as text and once as JSON. For the
    // text run, stderr must be empty.
    void listUnits()
    {
        QFETCH(QList<Plugged>, plugged);
        QFETCH(QString, text);
        QFETCH(QJsonArray, json);
        EmulatedUnits units;
        for (const Plugged &unit : plugged) {
            // The serial string is set after construction because the constructor takes none. An
            // empty one leaves the unit without any.
            SimulatedUnit model(unit.kind, unit.description, UnitSettings{});
            model.serialNumber = unit.serial;
            units.plug(std::move(model), unit.place, unit.access);
        }

        const Run asText = overUsb(args({"list"}));
        QCOMPARE(asText.err, QString());
        QCOMPARE(asText.exitCode, 0);
        QCOMPARE(asText.out, text);

        const Run asJson = overUsb(args({"list", "--json"}));
        QCOMPARE(asJson.exitCode, 0);
        QCOMPARE(asJson.json(), QJsonValue(json));
    }

    // The first row passes no options, so the program must pick device 0 and tell its kind from
    // the product ID alone.
    void readJson_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("device");
        QTest::addColumn<QJsonObject>("record");

        QTest::newRow("bodypack by its product ID") << QStringList() << 0 << kDemoBodypack;
        QTest::newRow("aircraft pack as asked") << args({"--device", "1", "--kind", "aircraft"}) << 1
                                                << kDemoAircraftPack;
    }

    void readJson()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, device);
        QFETCH(QJsonObject, record);
        EmulatedUnits units;
        // The index in this array is the device number because the program numbers units by bus
        // and then port, and 1-1 comes before 1-2.
        const std::shared_ptr<EmulatedUnit> plugged[] = {units.plug(SimulatedUnit::demoBodypack(), {1, 1}),
                                                         units.plug(SimulatedUnit::demoAircraftPack(), {1, 2})};

        const Run run = overUsb(args({"read", "--json"}) + arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.json(), QJsonValue(record));
        const PackKind kind = device == 0 ? PackKind::Bodypack : PackKind::AircraftPack;
        // The unit that was not asked for must receive no frame at all, not even a product or
        // version query.
        QCOMPARE(plugged[device]->receivedFrames(), wholeSetRead(kind));
        QCOMPARE(plugged[1 - device]->receivedFrames(), QList<QByteArray>());
    }

    // `record` is the printed JSON without its "backup" key. `order` and `written` describe the
    // frames expected after the whole-set read.
    void writeUnit_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("device");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<QByteArray>>("written");

        // The three options override the demo unit's settings. "--ptt aircraft" is printed as
        // ptt_sel 0.
        QTest::newRow("bodypack, options over its settings")
            << args({"--rf-power", "100", "--side-tone", "24", "--ptt", "aircraft"}) << 0
            << with(kDemoBodypack, {{"rf_power", 100}, {"side_tone", 24}, {"ptt_sel", 0}})
            << FrameOrder::bodypackWrite
            // The ID as read, RF power, startup volume, mic sensitivity, side
            // tone, PTT selection, the closing command.
            << hexFrames({"04 57 34 0c 22 8f", "03 57 37 64 5a", "03 57 3a 06 5a", "03 57 38 07 5a",
                          "03 57 39 18 5a", "03 57 40 00 5a", "03 43 46 01 46"});
        // Device 1 is the aircraft pack, so "--device 1" together with the file gives the record's
        // ID 500 and the other settings from the file.
        QTest::newRow("aircraft pack from a file")
            << (args({"--device", "1", "--from"}) << aircraftFile()) << 1
            << with(kDemoAircraftPack, {{"id", 500}, {"rf_power", 100}, {"startup_volume", 2}})
            << FrameOrder::aircraftPackWrite
            << hexFrames({"04 57 34 32 00 8f", "03 57 37 64 5a", "03 57 3a 02 5a", "03 43 46 01 46"});
    }

    void writeUnit()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, device);
        QFETCH(QJsonObject, record);
        QFETCH(QList<int>, order);
        QFETCH(QList<QByteArray>, written);
        EmulatedUnits units;
        const std::shared_ptr<EmulatedUnit> plugged[] = {units.plug(SimulatedUnit::demoBodypack(), {1, 1}),
                                                         units.plug(SimulatedUnit::demoAircraftPack(), {1, 2})};

        const Run run = overUsb(args({"write", "--json"}) + arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // take() removes "backup", so the rest can be compared with the row's record.
        QJsonObject printed = run.json().toObject();
        const QJsonObject backup = backupWithoutTime(printed.take(u"backup"_s).toString());
        // The backup holds the settings as read before the write, so it equals the unchanged demo
        // record.
        QCOMPARE(backup, device == 0 ? kDemoBodypack : kDemoAircraftPack);
        QCOMPARE(printed, record);
        const PackKind kind = device == 0 ? PackKind::Bodypack : PackKind::AircraftPack;
        const QList<QByteArray> received = plugged[device]->receivedFrames();
        // Every write starts with a whole-set read. framesDiffer returns an empty string when the
        // frames after that read match; otherwise it returns the text to fail with.
        QCOMPARE(received.first(wholeSetRead(kind).size()), wholeSetRead(kind));
        const QString differs = framesDiffer(received.mid(wholeSetRead(kind).size()), order, written);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QCOMPARE(plugged[1 - device]->receivedFrames(), QList<QByteArray>());
    }

    // `faultAt` counts exchanges from 0. `framesTaken` is the count of frames both units received
    // together. `waitsOutTimeout` says whether the run must last one reply time-out.
    void unitFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("faultAt");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("framesTaken");
        QTest::addColumn<bool>("waitsOutTimeout");

        // Device 0 is a bodypack, device 1 an aircraft pack; the fault is the bodypack's.
        QTest::newRow("bodypack read as aircraft pack")
            << args({"read", "--kind", "aircraft"}) << Fault::None << 0 << Expected::wrongDevice << 0 << false;
        // Asking for the kind that a device is not is refused before any frame is sent. Likewise,
        // "--device 2" with only devices 0 and 1 plugged in gives noProductId and no frames.
        QTest::newRow("aircraft pack written as bodypack")
            << args({"write", "--device", "1", "--kind", "bodypack", "--id", "5"}) << Fault::None << 0 << Expected::wrongDevice
            << 0 << false;
        QTest::newRow("no unit at that number")
            << args({"read", "--device", "2"}) << Fault::None << 0 << Expected::noProductId << 0 << false;
        // A unit that cannot be opened reports writeFailed and receives nothing.
        QTest::newRow("without access") << args({"read"}) << Fault::NoAccess << 0 << Expected::writeFailed << 0 << false;
        // The one real reply time-out of this program: the child reads the real clock.
        QTest::newRow("stops answering in a read")
            << args({"read"}) << Fault::SilentFrom << 3 << Expected::noResponse << 4 << true;
        // A unit that is gone costs no time-out.
        QTest::newRow("drops off before its reply in a read")
            << args({"read"}) << Fault::DropsOffAfter << 3 << Expected::noResponse << 4 << false;
        // At the RF power, after the ID.
        const int rfPowerWrite = int(FrameOrder::bodypackRead.size()) + 1;
        // The whole read takes exchanges 0 to N-1 and the ID write takes exchange N, so the RF
        // power write is exchange N+1. By the same count, a unit silent from exchange 3 has taken
        // 4 frames: three answered and one unanswered.
        QTest::newRow("gone in a write") << args({"write", "--rf-power", "5"}) << Fault::GoneAt << rfPowerWrite
                                         << Expected::writeFailed << rfPowerWrite << false;
    }

    void unitFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Fault, fault);
        QFETCH(int, faultAt);
        QFETCH(QString, message);
        QFETCH(int, framesTaken);
        QFETCH(bool, waitsOutTimeout);
        EmulatedUnits units;
        SimulatedUnit bodypack = SimulatedUnit::demoBodypack();
        // Faults of the model must be set before std::move hands it to plug. The drop-off is set
        // on the plugged unit afterwards.
        if (fault == Fault::SilentFrom)
            bodypack.faults.silentFromExchange = faultAt;
        if (fault == Fault::GoneAt)
            bodypack.faults.unplugAtExchange = faultAt;
        const auto faulty = units.plug(std::move(bodypack), {1, 1},
                                       fault == Fault::NoAccess ? UnitAccess::Denied : UnitAccess::Granted);
        if (fault == Fault::DropsOffAfter)
            faulty->dropOffAfterRequest(faultAt);
        const auto other = units.plug(SimulatedUnit::demoAircraftPack(), {1, 2});

        // The timer covers the child's whole run, from start to exit.
        QElapsedTimer timer;
        timer.start();
        const Run run = overUsb(arguments);
        const qint64 elapsedMs = timer.elapsed();
        // stderr holds exactly the one message and its newline, with no trace or second error.
        QCOMPARE(run.err, message + u'\n');
        QCOMPARE(run.exitCode, 1);
        // A write that fails after its read has saved a backup, and says where.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // stdout may be empty, or hold one "Backup: " line and nothing else.
        QVERIFY2(lines.isEmpty() || (lines.size() == 1 && lines.first().startsWith(u"Backup: "_s)), qPrintable(run.out));
        // Summing over both units also counts any frame that went to the wrong unit.
        QCOMPARE(faulty->receivedFrames().size() + other->receivedFrames().size(), framesTaken);
        // One time-out for the whole command at most.
        const QByteArray elapsed = QByteArray::number(elapsedMs) + " ms";
        // Any time-out is expected to last kReplyTimeoutMs. A run between one and two of them
        // waited exactly once; the other rows must never wait that long.
        if (waitsOutTimeout)
            QVERIFY2(elapsedMs >= kReplyTimeoutMs && elapsedMs < 2 * kReplyTimeoutMs, elapsed);
        else
            QVERIFY2(elapsedMs < kReplyTimeoutMs, elapsed);
    }

    // For support, the trace shows how the unit took each of the bridge's
    // requests around every frame.
    void traceShowsTheBridgeRequests_data()
    {
        QTest::addColumn<bool>("stallsPrepare");
        QTest::newRow("unit takes every request") << false;
        QTest::newRow("unit stalls the first") << true;
    }

    void traceShowsTheBridgeRequests()
    {
        QFETCH(bool, stallsPrepare);
        EmulatedUnits units;
        const auto unit = units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        // Only the first bridge request is stalled. The read must still succeed and exit 0.
        if (stallsPrepare)
            unit->stallPrepareRequest();

        const Run run = overUsb(args({"--trace", "read", "--device", "0"}));
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        // Removes the "nerio: <ms> ms " prefix of each trace line, so lines compare alike from run
        // to run.
        static const QRegularExpression time(u"^nerio: +[0-9]+\\.[0-9]{3} ms "_s);
        for (QString &line : lines)
            line.remove(time);
        const QStringList firstExchange{
            stallsPrepare ? u"open 40 00 ffff stalled"_s : u"open 40 00 ffff ok"_s,
            u"open 40 02 0002 ok"_s,
            u"open 40 02 0001 ok"_s,
            u"-> 03 52 34 00 89"_s,
            u"<- 04 52 34 0c 22 b8"_s,
            u"close 40 02 0004 ok"_s,
        };
        QCOMPARE(lines.mid(0, firstExchange.size()), firstExchange);
        // Every exchange yields the same six lines, so the count also shows that a stalled request
        // adds no retry line.
        QCOMPARE(lines.size(), firstExchange.size() * wholeSetRead(PackKind::Bodypack).size());
    }

    // Two units, the second silent, and a device of the vendor that is no
    // unit and may not be opened: each is listed, each unit talked to once.
    void doctorReportsWhatItSees()
    {
        EmulatedUnits units;
        SimulatedUnit numbered = SimulatedUnit::demoBodypack();
        numbered.serialNumber = "0042";
        const auto bodypack = units.plug(std::move(numbered), {1, 1});
        SimulatedUnit silent = SimulatedUnit::demoAircraftPack();
        // silentFromExchange 0 means the unit never answers, so its version read ends in "No
        // response from device." while the report goes on.
        silent.faults.silentFromExchange = 0;
        units.plug(std::move(silent), {1, 2});
        // A device of the vendor with an unknown product ID. It is reported, but it is neither
        // opened nor counted among the units.
        units.plugOther(0xea60, {2, 1}, UnitAccess::Denied);

        const Run run = overUsb(args({"doctor"}));
        // The exit status is 1 because only 1 of the 2 units answered.
        QCOMPARE(run.exitCode, 1);
        // Reply times vary, so each is replaced by "T" before comparing.
        static const QRegularExpression time(u"after [0-9]+\\.[0-9]{3} ms"_s);
        QString report = run.out;
        report.replace(time, u"after T ms"_s);
        QCOMPARE(report,
                 u"USB device 1-1: product ID eab0, bodypack, device 0\n"
                 "  manufacturer: Nerio\n"
                 "  product: Demo Bodypack\n"
                 "  serial: 0042\n"
                 "  interface 0: class ff, bulk endpoints 02 81, kernel driver: none\n"
                 "  access: granted\n"
                 "  open: 40 00 ffff ok, 40 02 0002 ok, 40 02 0001 ok\n"
                 "  product ID query: eab0\n"
                 "  version read (parameter 50): -> 03 52 32 00 87, <- 05 52 32 01 00 05 8f after T ms: 1.0.5\n"
                 "  close: 40 02 0004 ok\n"
                 "USB device 1-2: product ID eab1, aircraft, device 1\n"
                 "  manufacturer: Nerio\n"
                 "  product: Demo Aircraft Pack\n"
                 "  serial: (none)\n"
                 "  interface 0: class ff, bulk endpoints 02 81, kernel driver: none\n"
                 "  access: granted\n"
                 "  open: 40 00 ffff ok, 40 02 0002 ok, 40 02 0001 ok\n"
                 "  product ID query: eab1\n"
                 "  version read (parameter 50): -> 03 52 32 00 87; No response from device.\n"
                 "  close: 40 02 0004 ok\n"
                 "USB device 2-1: product ID ea60, no unit of a known kind\n"
                 "  manufacturer: (none)\n"
                 "  product: (none)\n"
                 "  serial: (none)\n"
                 "  interface 0: class ff, bulk endpoints 02 81, kernel driver: unknown\n"
                 "  access: denied; the udev rule 60-nerio-config.rules grants it only to the units' product IDs\n"
                 "1 of 2 units answered.\n"_s);
        // It reads and never writes.
        QCOMPARE(bodypack->receivedFrames(), QList<QByteArray>{readFrame(50)});
    }

    // Exit code 0 comes only when every unit answers. With no unit at all it is 1, and so it is
    // with a unit that cannot be opened.
    void doctorExitStatus_data()
    {
        QTest::addColumn<QList<Plugged>>("plugged");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QJsonArray>("access");
        // In JSON, a denied unit's "access" holds this whole advice text, compared as it stands.
        const QString fix = u"denied; install the udev rule 60-nerio-config.rules (man nerio-config), and for use "
                            "without a seat (SSH, cron) run 'sudo adduser $USER plugdev' and log in again"_s;
        QTest::newRow("no unit") << QList<Plugged>{} << 0 << 1 << QJsonArray();
        QTest::newRow("every unit answers")
            << QList<Plugged>{{PackKind::Bodypack, u"A"_s, {1, 1}}, {PackKind::AircraftPack, u"B"_s, {1, 2}}} << 2
            << 0 << QJsonArray{u"granted"_s, u"granted"_s};
        QTest::newRow("a unit without access")
            << QList<Plugged>{{PackKind::Bodypack, u"A"_s, {1, 1}},
                              {PackKind::Bodypack, u"B"_s, {1, 2}, UnitAccess::Denied}}
            << 1 << 1 << QJsonArray{u"granted"_s, fix};
    }

    void doctorExitStatus()
    {
        QFETCH(QList<Plugged>, plugged);
        QFETCH(int, answered);
        QFETCH(int, exitCode);
        QFETCH(QJsonArray, access);
        EmulatedUnits units;
        // Units built from plain UnitSettings still answer the version read, as the "every unit
        // answers" row relies on.
        for (const Plugged &unit : plugged)
            units.plug(SimulatedUnit(unit.kind, unit.description, UnitSettings{}), unit.place, unit.access);

        const Run run = overUsb(args({"--json", "doctor"}));
        QCOMPARE(run.exitCode, exitCode);
        const QJsonObject report = run.json().toObject();
        QJsonArray reported;
        // Collects each device's access in the order the report lists them.
        for (const QJsonValue device : report[u"devices"_s].toArray())
            reported.append(device[u"access"_s]);
        QCOMPARE(reported, access);
        QCOMPARE(report[u"units"_s].toInt(), plugged.size());
        QCOMPARE(report[u"answered"_s].toInt(), answered);
    }

    void fleetWriteGoesOnAfterAFailure()
    {
        // Three bodypacks, the second dropping off at its RF power (after its
        // ID), and an aircraft pack among them that is left alone.
        EmulatedUnits units;
        const auto first = units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        const auto second = units.plug(SimulatedUnit::demoBodypack(), {1, 2});
        // Counted as in unitFailures: the read's N exchanges, the ID write at N, and the RF power
        // at N+1.
        const int rfPowerWrite = int(FrameOrder::bodypackRead.size()) + 1;
        // A drop-off ends the exchange without a reply wait, which is why the run must stay under
        // one time-out.
        second->dropOffAfterRequest(rfPowerWrite);
        const auto aircraftPack = units.plug(SimulatedUnit::demoAircraftPack(), {1, 3});
        const auto third = units.plug(SimulatedUnit::demoBodypack(), {1, 4});

        QElapsedTimer timer;
        timer.start();
        // "--kind bodypack" leaves out device 2, the aircraft pack. "--id-start 200" gives 200,
        // 201 and 202 to devices 0, 1 and 3 in order, the failed unit keeping its number.
        const Run run =
            overUsb(args({"write", "--all", "--no-backup", "--kind", "bodypack", "--id-start", "200", "--from"})
                    << bodyFile());
        const qint64 elapsedMs = timer.elapsed();
        QVERIFY2(elapsedMs < kReplyTimeoutMs, QByteArray::number(elapsedMs) + " ms");
        // Only the failed unit's error reaches stderr, prefixed by its device number. The others
        // go on and report on stdout.
        QCOMPARE(run.err, u"device 1: "_s + Expected::noResponse + u'\n');
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, u"device 0, ID 200: Parameters are successfully written.\n"
                          "device 1, ID 201: No response from device.\n"
                          "device 3, ID 202: Parameters are successfully written.\n"
                          "2 of 3 bodypack units written, 1 failed.\n"_s);

        // The file's settings, the unit's own PTT selection, the closing command.
        const QList<QByteArray> read = wholeSetRead(PackKind::Bodypack);
        // `frames` is the total the unit received. Its order is cut to the write frames that were
        // reached, and the expected frames are filtered to those whose third byte is among these.
        // For the second unit, (N+2) - N = 2 leaves its ID and RF power frames.
        auto checkWritten = [&](EmulatedUnit &unit, const char *idFrame, qsizetype frames) {
            const QList<int> order = FrameOrder::bodypackWrite.first(frames - read.size());
            const QList<QByteArray> written =
                hexFrames({idFrame, "03 57 37 50 5a", "03 57 3a 03 5a", "03 57 38 05 5a", "03 57 39 0c 5a",
                           "03 57 40 01 5a", "03 43 46 01 46"});
            // The third byte of each expected frame is matched against the parameter numbers of
            // `order`, as an unsigned byte so that it compares with the ints.
            QList<QByteArray> spelledOut;
            for (const QByteArray &frame : written)
                if (order.contains(std::uint8_t(frame[2])))
                    spelledOut.append(frame);
            const QList<QByteArray> received = unit.receivedFrames();
            QCOMPARE(received.first(read.size()), read);
            const QString differs = framesDiffer(received.mid(read.size()), order, spelledOut);
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
        };
        // A completed write is the whole-set read followed by every frame of bodypackWrite.
        const qsizetype wholeWrite = read.size() + FrameOrder::bodypackWrite.size();
        checkWritten(*first, "04 57 34 14 00 8f", wholeWrite);
        checkWritten(*third, "04 57 34 14 02 8f", wholeWrite);
        checkWritten(*second, "04 57 34 14 01 8f", rfPowerWrite + 1); // up to its RF power
        // The aircraft pack is never opened, so it receives no frame.
        QCOMPARE(aircraftPack->receivedFrames(), QList<QByteArray>());
    }

    // Writes the file's settings with a wrong ID over the unit, confirms that the backup tells
    // them apart, restores the backup, and checks that the unit matches it again.
    void wrongWriteIsUndone()
    {
        EmulatedUnits units;
        const auto unit = units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        const SimulatedUnit original = SimulatedUnit::demoBodypack();

        const Run wrong = overUsb(args({"write", "--id", "77", "--from"}) << bodyFile());
        QCOMPARE(wrong.exitCode, 0);
        // The first stdout line is "Backup: <path>", and the path is taken from after that prefix.
        const QString backup = wrong.out.section(u'\n', 0, 0).section(u"Backup: "_s, 1);
        QCOMPARE(backupWithoutTime(backup), kDemoBodypack);

        // The device's values stand left of "->" and the backup's on the right. "diff" exits 1
        // when they differ.
        const Run changed = overUsb(args({"diff", "device:0"}) << backup);
        QCOMPARE(changed.exitCode, 1);
        QVERIFY2(changed.out.startsWith(u"ID: 77 -> 1234\nRF Power (0-127): 80 -> 90\n"_s), qPrintable(changed.out));

        const Run restored = overUsb(args({"restore", "--device", "0"}) << backup);
        QCOMPARE(restored.err, QString());
        QCOMPARE(restored.exitCode, 0);

        const Run same = overUsb(args({"diff", "--json", "device:0"}) << backup);
        QCOMPARE(same.exitCode, 0);
        QCOMPARE(same.json(), QJsonValue(QJsonObject{{u"same"_s, true}, {u"differences"_s, QJsonArray()}}));
        // Checks every setting of the model against a fresh demo unit, not only the two that the
        // diff printed.
        unit->withModel([&](const SimulatedUnit &model) {
            for (const std::uint8_t parameter : kBodypackSettingParameters)
                QCOMPARE(model.parameter(parameter), original.parameter(parameter));
        });
    }

    // A backup folder beneath a plain file can never be created. The unit must then receive only
    // the read, and no write frame.
    void failedBackupLeavesTheUnitUntouched()
    {
        const QString folder = m_files.path("a-file") + u"/backups"_s;
        // Set for this test only; init restores the usual folder before the next one.
        qputenv("NERIO_BACKUP_DIR", folder.toUtf8());
        EmulatedUnits units;
        const auto unit = units.plug(SimulatedUnit::demoBodypack(), {1, 1});

        const Run run = overUsb(args({"write", "--id", "77"}));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(u"The backup could not be saved in "_s + folder), qPrintable(run.err));
        QCOMPARE(unit->receivedFrames(), wholeSetRead(PackKind::Bodypack));
    }

    void inventoryGoesOnPastASilentUnit()
    {
        EmulatedUnits units;
        units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        SimulatedUnit silent = SimulatedUnit::demoBodypack();
        silent.faults.silentFromExchange = 0;
        units.plug(std::move(silent), {1, 2});
        units.plug(SimulatedUnit::demoAircraftPack(), {1, 3});

        QElapsedTimer timer;
        timer.start();
        const Run run = overUsb(args({"read", "--all", "--json"}));
        // The silent device 1 costs the one time-out. Devices 0 and 2 are still read.
        const qint64 elapsedMs = timer.elapsed();
        // The one real reply time-out of these tests' inventory.
        QVERIFY2(elapsedMs >= kReplyTimeoutMs && elapsedMs < 2 * kReplyTimeoutMs, QByteArray::number(elapsedMs) + " ms");
        QCOMPARE(run.err, u"device 1: "_s + Expected::noResponse + u'\n');
        QCOMPARE(run.exitCode, 1);
        // The array follows the device order, with the silent unit's entry holding only its number
        // and error.
        QCOMPARE(run.json(), QJsonValue(QJsonArray{kDemoBodypack,
                                                   QJsonObject{{u"device"_s, 1}, {u"error"_s, Expected::noResponse}},
                                                   with(kDemoAircraftPack, {{"device", 2}})}));
    }

    // Replies that do not decode to one plain value are used as written: no data bytes for side
    // tone, and two data bytes for RF power.
    void guessedValueIsNotWrittenBack_data()
    {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("named");
        QTest::newRow("side tone without data bytes") << 57 << QByteArray() << u"its Side Tone"_s;
        QTest::newRow("RF power in two bytes") << 55 << bytes({1, 2}) << u"its RF Power"_s;
    }

    void guessedValueIsNotWrittenBack()
    {
        QFETCH(int, parameter);
        QFETCH(QByteArray, reply);
        QFETCH(QString, named);
        EmulatedUnits units;
        SimulatedUnit model = SimulatedUnit::demoBodypack();
        // Replaces the data bytes that the unit replies with for this parameter.
        model.setParameter(std::uint8_t(parameter), reply);
        const auto unit = units.plug(std::move(model), {1, 1});

        // Only the ID is asked for, but a write sends every setting back. The unit's setting from
        // the bad reply must therefore stop the whole write, naming that setting on stderr, with
        // nothing on stdout and no frame beyond the read.
        const Run run = overUsb(args({"write", "--id", "55"}));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(unit->receivedFrames(), wholeSetRead(PackKind::Bodypack));
    }
};

QTEST_GUILESS_MAIN(TestNerioCliUsb)
#include "tst_nerio_cli_usb.moc"
