// nerio-cli's commands run in-process on simulated units that outlive each
// command, so that a write, a diff and a restore meet the same unit, and a
// unit that never answers costs no real time (the fake reply clock).

#include "cli/clirun.h"
#include "devicelink/cparameter.h"
#include "nerioclirun.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Runs nerio-cli's commands in process against simulated units and checks what each command
// prints, the files it saves and the frames each unit received. An InProcessCli owns one scoped
// bridge, so a test plugs its units once and then runs several commands on them in turn, as a user
// would with write, diff and restore. Each command's output, error text and exit code come back in
// a Run. init points NERIO_BACKUP_DIR at a folder named for the test and row, so whether that
// folder exists shows whether a backup was saved. anyWriteReached and the units' received frames
// show whether a refusal came before anything was sent.
const QString kBackupLine = u"Backup: "_s;

// The settings' parameter numbers of a bodypack, in its read order.
const QList<int> kBodypackSettingParameters = FrameOrder::bodypackSettings + FrameOrder::ptt;
// The frames of a bodypack's read: the ID write comes next.
const int kReadFrames = int(FrameOrder::bodypackRead.size());

// A backup of the demo bodypack as the first version of backups saved it, with
// no "format".
const QString kFirstBackup = QStringLiteral(NERIO_CLI_FIXTURES "/20261213T053329Z-bodypack-device0-id1234.json");

// Runs commands against the units on its own bridge; the tests expect the units to be numbered
// device 0, 1, 2 and so on, in the order they were plugged.
class InProcessCli
{
public:
    // The returned pointer lets a test set a unit's faults before a command and read its
    // parameters and frames after it.
    std::shared_ptr<SimulatedUnit> plug(SimulatedUnit unit) { return m_bridge->plug(std::move(unit)); }

    // Puts "nerio-cli" in front as the program name, then runs the command with a console that
    // writes into the Run's out and err strings.
    Run operator()(const QStringList &arguments)
    {
        Run run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        Console console{out, err};
        // Each backend the command asks for comes from bridgeBackend, so every command that this
        // object runs meets the same plugged units.
        run.exitCode = runCli(QStringList{u"nerio-cli"_s} + arguments, std::nullopt,
                              [] { return bridgeBackend(); }, console);
        return run;
    }

private:
    ScopedSimulatedBridge m_bridge;
};

// Byte 1 of each received frame is read as its operation; any frame that is not a read counts as a
// write. A unit that received nothing gives false.
bool anyWriteReached(const SimulatedUnit &unit)
{
    for (const QByteArray &frame : unit.receivedFrames())
        if (std::uint8_t(frame[1]) != kReadOperation)
            return true;
    return false;
}

QJsonObject jsonFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty object, and so does content that is no JSON object, since
    // QJsonDocument::object() is then empty.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Takes the object by value, so the caller's copy keeps the key. The tests use it to drop saved_at
// and format, which a read does not print, before comparing a backup with read output.
QJsonObject withoutKey(QJsonObject object, const QString &key)
{
    object.remove(key);
    return object;
}

// The path that the text output's "Backup: PATH" line gives.
QString backupPathOf(const Run &run)
{
    // Takes the first such line; a restore prints the backup it makes itself, so this gives that
    // path and not the one it restored from. Empty when no line matches.
    for (const QString &line : run.out.split(u'\n'))
        if (line.startsWith(kBackupLine))
            return line.mid(kBackupLine.size());
    return {};
}

} // namespace

class TestCliCommands : public QObject
{
    Q_OBJECT

    FixtureFolder m_files;

    QString path(const char *name) const { return m_files.path(name); }
    // A folder of its own for each test and row, so that each sees its own backups.
    QString backups() const
    {
        // The folder is named from the test function and data tag, with the tag's spaces turned
        // into dashes: the row "fails part-way" of backupHoldsTheUnitAsItWasBeforeTheWrite gives
        // "backupHoldsTheUnitAsItWasBeforeTheWrite-fails-part-way". The folder is not created
        // here, so tests can check that a command never made it.
        return m_files.path(QString::fromUtf8(QTest::currentTestFunction()) + u'-'
                            + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
    }
    QString wrongFile() const { return path("wrong.bpack"); }

    // A backup of the demo bodypack with the changes, as a unit saved it.
    QString backupFixture(const char *name, std::initializer_list<std::pair<const char *, QJsonValue>> changes) const
    {
        // A fixed saved_at makes the demo's read output look like a saved backup; the row's
        // changes are then applied on top, so a change may also replace saved_at.
        const QJsonObject backup = with(kDemoBodypack, {{"saved_at", u"2026-12-11T15:45:07Z"_s}});
        // Called from the _data functions, so the file exists before any row's test body runs.
        m_files.write(name, QJsonDocument(with(backup, changes)).toJson());
        return path(name);
    }

private slots:
    // Runs once before all tests, so these files are shared by every test and row.
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        // The demo bodypack but its RF power, startup volume, side tone and mic sensitivity.
        QVERIFY(m_files.write("wrong.bpack", bodypackExampleWith({{"RF_Power", "80"},
                                                                  {"Startup_Volume", "3"},
                                                                  {"Side_Tone", "12"},
                                                                  {"Mic_Sensitivity", "5"}})));
        QVERIFY(m_files.write("aircraft.apack", aircraftPackFile()));
        // Neither XML nor JSON, for the diff row whose parse error names the expected root
        // element.
        QVERIFY(m_files.write("notxml.bpack", "this is no parameter file"));
        // A plain file, so a backup folder path below it can never be created.
        QVERIFY(m_files.write("a-file", "in the way of a folder"));
    }

    // Set before each test function and each row, so a command saves its backups into that test's
    // own folder; failedBackupLeavesTheUnitUntouched replaces it.
    void init() { qputenv("NERIO_BACKUP_DIR", backups().toUtf8()); }

    void backupHoldsTheUnitAsItWasBeforeTheWrite_data()
    {
        QTest::addColumn<std::optional<int>>("unplugAt");
        QTest::addColumn<int>("exitCode");
        // No unplug: the write completes and the command exits with 0.
        QTest::newRow("written") << std::optional<int>() << 0;
        // Gone at the RF power, after its new ID has been stored: the frames
        // of the read before it, those of the write's read and the ID.
        QTest::newRow("fails part-way") << std::optional<int>(2 * kReadFrames + 1) << 1;
    }

    // Whether the write completes or the unit goes away during it, the backup must hold the unit's
    // state from before the write.
    void backupHoldsTheUnitAsItWasBeforeTheWrite()
    {
        QFETCH(std::optional<int>, unplugAt);
        QFETCH(int, exitCode);
        InProcessCli cli;
        const auto unit = cli.plug(SimulatedUnit::demoBodypack());
        unit->faults.unplugAtExchange = unplugAt;
        // The unit's settings before the write, in read output form, for comparison with the
        // backup below.
        const QJsonValue before = cli(args({"read", "--json"})).json();

        const Run run = cli(args({"write", "--json", "--id", "77", "--from"}) << wrongFile());
        QCOMPARE(run.exitCode, exitCode);
        // Parameter 52 is the ID in two bytes, high first: 77 is {0, 77}. It is stored even in the
        // failing row, since the unplug comes after it.
        QCOMPARE(unit->parameter(52), bytes({0, 77})); // the write reached the unit
        const QString backup = run.json()[u"backup"_s].toString();
        QCOMPARE(QFileInfo(backup).dir(), QDir(backups()));
        // The file name is a compact UTC time, then kind, device number and the ID from before the
        // write.
        QVERIFY2(QRegularExpression(u"^[0-9]{8}T[0-9]{6}Z-bodypack-device0-id1234\\.json$"_s)
                     .match(QFileInfo(backup).fileName())
                     .hasMatch(),
                 qPrintable(backup));
        const QJsonObject saved = jsonFile(backup);
        QVERIFY(QRegularExpression(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$"_s)
                    .match(saved[u"saved_at"_s].toString())
                    .hasMatch());
        QCOMPARE(saved[u"format"_s], QJsonValue(1));
        // Apart from saved_at and format, the backup is exactly what the read printed before.
        QCOMPARE(QJsonValue(withoutKey(withoutKey(saved, u"saved_at"_s), u"format"_s)), before);
        // The name starts with saved_at without dashes and colons: "2026-12-13T05:33:29Z" gives
        // "20261213T053329Z".
        QVERIFY(QFileInfo(backup).fileName().startsWith(
            QString(saved[u"saved_at"_s].toString()).remove(u'-').remove(u':')));
    }

    void failedBackupLeavesTheUnitUntouched_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("write") << args({"write", "--id", "77"});
        QTest::newRow("write --all") << (args({"write", "--all", "--kind", "bodypack", "--from"}) << wrongFile());
        // The fixture's ID 55 differs from the unit's, so this restore would have something to
        // write.
        QTest::newRow("restore") << args({"restore"}) + QStringList{backupFixture("restorable.json", {{"id", 55}})};
    }

    // Each row's command would write, so each must save a backup first; when that fails, the
    // command stops before any write.
    void failedBackupLeavesTheUnitUntouched()
    {
        QFETCH(QStringList, arguments);
        // Below a regular file, so the folder cannot be made.
        const QString folder = path("a-file") + u"/backups"_s;
        qputenv("NERIO_BACKUP_DIR", folder.toUtf8());
        InProcessCli cli;
        const auto unit = cli.plug(SimulatedUnit::demoBodypack());

        const Run run = cli(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"The backup could not be saved in "_s + folder + u": "_s), qPrintable(run.err));
        QVERIFY(run.err.contains(u"Nothing was written to the unit; --no-backup skips the backup."_s));
        QVERIFY(!run.out.contains(kBackupLine));
        // The unit was read, to have something to back up, but nothing else reached it.
        QVERIFY(!unit->receivedFrames().isEmpty());
        QVERIFY(!anyWriteReached(*unit));
    }

    void wrongWriteIsUndone()
    {
        InProcessCli cli;
        const auto unit = cli.plug(SimulatedUnit::demoBodypack());
        // A fresh demo unit, to compare the restored unit with.
        const SimulatedUnit original = SimulatedUnit::demoBodypack();

        const Run wrong = cli(args({"write", "--id", "77", "--from"}) << wrongFile());
        QCOMPARE(wrong.exitCode, 0);
        QVERIFY(wrong.out.startsWith(kBackupLine));
        const QString backup = backupPathOf(wrong);

        // diff exits with 1 when the two sources differ.
        const Run changed = cli(args({"diff"}) << backup << u"device:0"_s);
        QCOMPARE(changed.exitCode, 1);
        // Each line is one setting that differs, in the form backup value -> unit value.
        QCOMPARE(changed.out, u"ID: 1234 -> 77\n"
                              "RF Power (0-127): 90 -> 80\n"
                              "Startup Volume (0-9): 6 -> 3\n"
                              "Side Tone (0-24): -10 -> -12\n"
                              "Mic sensivity (0-15): 7 -> 5\n"_s);

        const Run restored = cli(args({"restore"}) << backup);
        QCOMPARE(restored.err, QString());
        QCOMPARE(restored.exitCode, 0);
        // The state it undid is kept as well.
        QVERIFY(backupPathOf(restored) != backup);
        QCOMPARE(jsonFile(backupPathOf(restored))[u"id"_s], QJsonValue(77));
        QVERIFY(restored.out.endsWith(Expected::written + u'\n'));

        // After the restore the backup and the unit match: no output and exit 0.
        const Run same = cli(args({"diff"}) << backup << u"device:0"_s);
        QCOMPARE(same.exitCode, 0);
        QCOMPARE(same.out, QString());
        // Every setting parameter is back to the demo's value, not only those that diff shows.
        for (const std::uint8_t parameter : kBodypackSettingParameters)
            QCOMPARE(unit->parameter(parameter), original.parameter(parameter));
    }

    void diff_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<int>("exitCode");
        // For the rows that end in an error, with exit code 2.
        QTest::addColumn<QJsonObject>("json"); // empty when nothing is printed
        QTest::addColumn<QString>("message");

        // One entry of "differences": a is the first source's value and b the second's.
        auto difference = [](const char *setting, int a, int b) {
            return QJsonObject{{u"setting"_s, QLatin1String(setting)}, {u"a"_s, a}, {u"b"_s, b}};
        };
        // Neither the device number nor the version, battery voltage or RSSI is compared.
        QTest::newRow("same")
            << QStringList{backupFixture("other-info.json", {{"device", 4}, {"sv", u"106"_s}, {"version", u"1.0.6"_s},
                                                             {"batt_voltage", u"4"_s}, {"rssi", 3}}),
                           u"device:0"_s}
            << 0 << QJsonObject{{u"same"_s, true}, {u"differences"_s, QJsonArray()}} << QString();
        // A parameter file holds no PTT selection.
        QTest::newRow("file and backup")
            << QStringList{wrongFile(), backupFixture("ptt.json", {{"ptt_sel", 0}, {"rf_power", 80}})} << 1
            << QJsonObject{{u"same"_s, false},
                           {u"differences"_s, QJsonArray{difference("startup_volume", 3, 6),
                                                         difference("side_tone", 12, 10),
                                                         difference("mic_sensitivity", 5, 7)}}}
            << QString();
        // Only device 0 is plugged, so device 5 gives no product ID.
        QTest::newRow("no unit") << args({"device:0", "device:5"}) << 2 << QJsonObject()
                                 << u"device:5: "_s + Expected::noProductId;
        QTest::newRow("no parameter file") << QStringList{u"device:0"_s, path("notxml.bpack")} << 2 << QJsonObject()
                                           << path("notxml.bpack") + u": "_s + Expected::fileReadFailed
                                                  + u" Where the root element \"Body_Parameters\" belongs, line 1 "
                                                    "is no well-formed XML: Start tag expected."_s;
        // An ID given as a string is refused, since it must be a whole number.
        QTest::newRow("no backup") << QStringList{backupFixture("noid.json", {{"id", u"1234"_s}}), u"device:0"_s} << 2
                                   << QJsonObject()
                                   << path("noid.json") + u": not a backup: \"id\" is no whole number."_s;
        QTest::newRow("kinds differ") << QStringList{u"device:0"_s, path("aircraft.apack")} << 2 << QJsonObject()
                                      << u"device:0 holds bodypack settings, "_s + path("aircraft.apack")
                                             + u" aircraft pack settings; diff compares settings of one kind."_s;
    }

    // Each row's sources are compared in the given order; errors go to err with a newline, and
    // diff never writes to the unit.
    void diff()
    {
        QFETCH(QStringList, sources);
        QFETCH(int, exitCode);
        QFETCH(QJsonObject, json);
        QFETCH(QString, message);
        InProcessCli cli;
        const auto unit = cli.plug(SimulatedUnit::demoBodypack());

        const Run run = cli(args({"diff", "--json"}) + sources);
        QCOMPARE(run.err, message.isEmpty() ? QString() : message + u'\n');
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.json(), QJsonValue(json));
        QVERIFY(!anyWriteReached(*unit));
    }

    void restoreRefusesBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("backup");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        // A backup refused for what it holds exits with 1; the row out of range exits with 2, as a
        // usage error that points to --help.
        QTest::newRow("other kind") << backupFixture("aircraft.json", {{"kind", u"aircraft"_s}}) << 1
                                    << Expected::wrongDevice;
        QTest::newRow("parameter file") << wrongFile() << 1
                                        << wrongFile() + u": not a backup: it is no JSON object with \"saved_at\"."_s;
        QTest::newRow("no kind") << backupFixture("toaster.json", {{"kind", u"toaster"_s}}) << 1
                                 << path("toaster.json") + u": not a backup: \"kind\" names no kind of unit."_s;
        QTest::newRow("out of range") << backupFixture("rf200.json", {{"rf_power", 200}}) << 2
                                      << u"nerio-cli: "_s + path("rf200.json")
                                             + u": RF Power must be from 0 to 127, not 200. Try 'nerio-cli --help'."_s;
    }

    // Each refusal comes before the unit is even read: it received no frame, and no backup folder
    // was made.
    void restoreRefusesBeforeAnythingIsSent()
    {
        QFETCH(QString, backup);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        InProcessCli cli;
        const auto unit = cli.plug(SimulatedUnit::demoBodypack());

        const Run run = cli(args({"restore"}) << backup);
        QCOMPARE(run.err, message + u'\n');
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QString());
        QCOMPARE(unit->receivedFrames(), QList<QByteArray>());
        QVERIFY(!QDir(backups()).exists());
    }

    // A backup that another version saved: one without a setting that this
    // version has, one with a setting that it does not know, one of a later
    // layout. The fixture is from the first version of backups, so a setting
    // added since is missing from it too: the unit keeps its own, named in the notice.
    void restoreReadsBackupsOfOtherVersions_data()
    {
        QTest::addColumn<QList<Setting>>("removed");
        QTest::addColumn<QJsonObject>("added");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("refusal"); // empty for a backup that is restored

        // The first version's fixture unchanged, restored as it is.
        QTest::newRow("as saved") << QList<Setting>() << QJsonObject() << 0 << QString();
        QTest::newRow("without a setting") << QList<Setting>{Setting::MicSensitivity} << QJsonObject() << 0 << QString();
        QTest::newRow("without two") << QList<Setting>{Setting::SideTone, Setting::PttSelection} << QJsonObject() << 0
                                     << QString();
        // An unknown key is passed over, and an explicit format 1 is read like a missing one.
        QTest::newRow("with an unknown setting")
            << QList<Setting>() << QJsonObject{{u"vox_level"_s, 3}, {u"format"_s, 1}} << 0 << QString();
        // %1 is later filled in with the backup's path.
        QTest::newRow("of a later format")
            << QList<Setting>() << QJsonObject{{u"format"_s, 2}} << 1
            << u"%1: a later version of nerio-cli saved this backup in format 2; this one reads format 1."_s;
        // The format given as the string "1" and not a number is refused.
        QTest::newRow("of no format") << QList<Setting>() << QJsonObject{{u"format"_s, u"1"_s}} << 1
                                      << u"%1: not a backup: \"format\" is no format of backups."_s;
    }

    void restoreReadsBackupsOfOtherVersions()
    {
        QFETCH(QList<Setting>, removed);
        QFETCH(QJsonObject, added);
        QFETCH(int, exitCode);
        QFETCH(QString, refusal);
        // The fixture is loaded, changed for the row and saved as restored.json, the file the
        // command restores.
        QJsonObject backup = jsonFile(kFirstBackup);
        // Guards that the fixture is the demo bodypack, ID 1234.
        QCOMPARE(backup[u"id"_s], QJsonValue(1234));
        for (const Setting setting : removed)
            backup.remove(qText(settingInfo(setting).key));
        for (auto it = added.begin(); it != added.end(); ++it)
            backup.insert(it.key(), it.value());
        QVERIFY(m_files.write("restored.json", QJsonDocument(backup).toJson()));
        // The bodypack's settings that the backup holds no value for, in the
        // bodypack's order; the unit keeps them, or all when nothing is restored.
        QStringList lacking;
        QList<int> unitKeeps;
        // Collects the name and parameter number of each bodypack setting missing from the backup;
        // when the row is refused, every setting is collected, since the unit keeps all of them.
        for (const Setting setting : packKind(PackKind::Bodypack).settings)
            if (!backup.contains(qText(settingInfo(setting).key)) || !refusal.isEmpty()) {
                lacking.append(qText(settingInfo(setting).name));
                unitKeeps.append(settingInfo(setting).parameter);
            }
        // The refusal, or no message when nothing is missing, or a notice naming the missing
        // settings joined with "or", such as "… holds no Mic sensivity; the unit keeps its own."
        const QString message = !refusal.isEmpty() ? refusal
                                : lacking.isEmpty()
                                    ? QString()
                                    : u"nerio-cli: %1 holds no "_s + listed(lacking, u"or"_s) + u"; the unit keeps its own."_s;
        InProcessCli cli;
        // A unit whose every setting differs from the backup's, the demo's:
        // the last bit of each value flipped.
        const SimulatedUnit demo = SimulatedUnit::demoBodypack();
        // The unit starts with each setting differing from the demo, so a restored setting shows
        // as the demo's value and a kept one as changed's.
        SimulatedUnit changed = demo;
        for (const std::uint8_t parameter : kBodypackSettingParameters) {
            QByteArray value = demo.parameter(parameter);
            // Flips the lowest bit of the last byte: a value 6 becomes 7, and 7 becomes 6.
            value.back() = char(value.back() ^ 1);
            changed.setParameter(parameter, value);
        }
        const auto unit = cli.plug(changed);

        // --no-backup, so these rows need no backup folder.
        const Run run = cli(args({"restore", "--no-backup"}) << path("restored.json"));
        // The path goes in for %1 in both the notice and the refusals.
        QCOMPARE(run.err, message.isEmpty() ? QString() : message.arg(path("restored.json")) + u'\n');
        QCOMPARE(run.exitCode, exitCode);
        // Each setting must hold the demo's value if restored, or the changed value if the unit
        // kept its own.
        for (const std::uint8_t parameter : kBodypackSettingParameters)
            QCOMPARE(unit->parameter(parameter),
                     (unitKeeps.contains(parameter) ? changed : demo).parameter(parameter));
    }

    void restoreGivesThePttSelectionOnlyToUnitsThatHaveIt_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QList<int>>("written");
        // Parameter 50 holds the unit's version; the newer unit gets the PTT selection written,
        // the older one does not.
        QTest::newRow("newer unit") << u"1.0.5"_s << FrameOrder::bodypackWrite;
        QTest::newRow("older unit") << u"1.0.0"_s << FrameOrder::bodypackWriteWithoutPtt;
    }

    void restoreGivesThePttSelectionOnlyToUnitsThatHaveIt()
    {
        QFETCH(QString, version);
        QFETCH(QList<int>, written);
        InProcessCli cli;
        SimulatedUnit model = SimulatedUnit::demoBodypack();
        const QStringList digits = version.split(u'.');
        // "1.0.5" becomes the bytes {1, 0, 5}.
        model.setParameter(50, bytes({digits[0].toInt(), digits[1].toInt(), digits[2].toInt()}));
        const auto unit = cli.plug(std::move(model));

        // ptt_sel 0 and ID 9 differ from the demo, so both would be written where the unit takes
        // them.
        const Run run = cli(args({"restore", "--no-backup"}) << backupFixture("ptt0.json", {{"ptt_sel", 0}, {"id", 9}}));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.out.contains(kBackupLine));
        // When parameter 64 is written, the read asked for it too; otherwise the read had one
        // frame fewer.
        const int readFrames = written.contains(64) ? kReadFrames : kReadFrames - 1;
        // Dropping the read's frames leaves only the write's parameter numbers, in the order they
        // were sent.
        QCOMPARE(parameterNumbers(unit->receivedFrames()).mid(readFrames), written);
        QCOMPARE(unit->parameter(52), bytes({0, 9}));
    }

    // Device 1 never answers, device 2 is an aircraft pack, and device 3 has a product ID of no
    // known kind, so it is left out. The fake reply clock makes each wait cost no real time.
    void inventoryGoesOnPastASilentUnit()
    {
        InProcessCli cli;
        cli.plug(SimulatedUnit::demoBodypack());
        cli.plug(SimulatedUnit::demoBodypack())->faults.silentFromExchange = 0;
        cli.plug(SimulatedUnit::demoAircraftPack());
        cli.plug(SimulatedUnit::demoBodypack())->faults.productId = "ffff"; // no kind: not taken
        const QString table = path("inventory.csv");
        FakeReplyClock clock;

        const std::uint64_t start = clock.now();
        const Run run = cli(args({"read", "--all", "--json", "--csv"}) << table);
        const std::uint64_t elapsedMs = clock.now() - start;
        // About one reply timeout passes in all: the silent unit costs one wait, not one per
        // frame, and the others cost none.
        QVERIFY2(elapsedMs >= kReplyTimeoutMs && elapsedMs < kReplyTimeoutMs + 500, QByteArray::number(elapsedMs));
        QCOMPARE(run.exitCode, 1);
        // Only the silent unit is reported; device 3 gives no error.
        QCOMPARE(run.err, u"device 1: "_s + Expected::noResponse + u'\n');
        const QJsonArray records{kDemoBodypack,
                                 QJsonObject{{u"device"_s, 1}, {u"kind"_s, u"bodypack"_s}, {u"error"_s, Expected::noResponse}},
                                 with(kDemoAircraftPack, {{"device", 2}})};
        // In JSON the silent unit's record has no kind, while its CSV row below has one.
        QCOMPARE(run.json(), QJsonValue(QJsonArray{records[0], withoutKey(records[1].toObject(), u"kind"_s), records[2]}));
        // A column for each setting (the bodypack has every one), the cells of
        // the records, empty where a record has no value.
        QStringList columns{u"device"_s, u"kind"_s};
        for (const Setting setting : packKind(PackKind::Bodypack).settings)
            columns.append(qText(settingInfo(setting).key));
        // After the settings come the unit's info fields and the error column.
        columns += QStringList{u"sv"_s, u"version"_s, u"batt_voltage"_s, u"rssi"_s, u"error"_s};
        QString csv = columns.join(u',') + u"\r\n"_s;
        for (const QJsonValue record : records) {
            QStringList cells;
            for (const QString &column : columns)
                cells.append(record[column].toVariant().toString());
            csv += cells.join(u',') + u"\r\n"_s;
        }
        QCOMPARE(m_files.contents(u"inventory.csv"_s), csv.toUtf8());

        // --kind aircraft takes only device 2 from the same plugged units.
        const Run aircraftPacks = cli(args({"read", "--all", "--kind", "aircraft"}));
        QCOMPARE(aircraftPacks.exitCode, 0);
        QVERIFY(aircraftPacks.out.startsWith(u"Device:               2\nKind:                 aircraft pack\n"_s));
        QCOMPARE(aircraftPacks.out.count(u"Device:"_s), 1);
    }

    // Device 1, an aircraft pack, is passed over by --kind; device 2 goes away one exchange after
    // its backup read, so its backup exists but its write fails. IDs are given from 200 in the
    // order of the units written.
    void fleetWriteReportsAndBacksUpEachUnit()
    {
        InProcessCli cli;
        cli.plug(SimulatedUnit::demoBodypack());
        cli.plug(SimulatedUnit::demoAircraftPack());
        cli.plug(SimulatedUnit::demoBodypack())->faults.unplugAtExchange = kReadFrames + 1;
        const QString report = path("report.csv");

        const Run run = cli(args({"write", "--all", "--kind", "bodypack", "--id-start", "200", "--from"})
                            << wrongFile() << u"--report"_s << report);
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.out.split(u'\n');
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines[0].startsWith(kBackupLine));
        QCOMPARE(lines[1], u"device 0, ID 200: "_s + Expected::written);
        QVERIFY(lines[2].startsWith(kBackupLine));
        QCOMPARE(lines[3], u"device 2, ID 201: "_s + Expected::writeFailed);
        // The two backup paths, one for each bodypack.
        const QString backups[] = {lines[0].mid(kBackupLine.size()), lines[2].mid(kBackupLine.size())};
        // The failed unit's backup holds its state from before the write, device 2 included.
        QCOMPARE(QJsonValue(withoutKey(withoutKey(jsonFile(backups[1]), u"saved_at"_s), u"format"_s)),
                 QJsonValue(with(kDemoBodypack, {{"device", 2}})));
        // One CSV row per bodypack written, with its old and new ID, the result text and its
        // backup path.
        QCOMPARE(m_files.contents(u"report.csv"_s),
                 "device,kind,old_id,new_id,result,backup\r\n"
                 "0,bodypack,1234,200,Parameters are successfully written.," + backups[0].toUtf8() + "\r\n"
                 "2,bodypack,1234,201,Could not write to the device. Probably no connection.,"
                     + backups[1].toUtf8() + "\r\n");
    }

    void writeRefusesToStoreAGuessedValue_data()
    {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<QString>("message");

        // The refusal text, naming the setting, the form the unit should have used and the option
        // that gives the value.
        auto message = [](const char *setting, const char *form, const char *option) {
            return u"The unit did not report its %1 in the normal form (%2), so the value read is a guess that the "
                   "write would store; give --%3 to set it.\n"_s.arg(QLatin1String(setting), QLatin1String(form),
                                                                       QLatin1String(option));
        };
        // Parameter 57 is side tone; its reply has no data bytes.
        QTest::newRow("side tone without data bytes") << 57 << QByteArray() << args({"--side-tone", "3"})
                                                      << message("Side Tone", "one data byte", "side-tone");
        // Reads as 12, which would pass the range check.
        QTest::newRow("RF power in two bytes") << 55 << bytes({1, 2}) << args({"--rf-power", "12"})
                                               << message("RF Power", "one data byte", "rf-power");
        // Parameter 52 is the ID, which should come in two bytes.
        QTest::newRow("ID in one byte") << 52 << bytes({7}) << args({"--id", "7"})
                                        << message("ID", "two data bytes", "id");
        QTest::newRow("PTT selection without data bytes") << 64 << QByteArray() << args({"--ptt", "aircraft"})
                                                          << message("PTT Control", "one data byte", "ptt");
    }

    // The unit gives one setting in the wrong form; a write that changes another setting must not
    // store the guessed value back. Giving that setting's option lets the same write go through.
    void writeRefusesToStoreAGuessedValue()
    {
        QFETCH(int, parameter);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, option);
        QFETCH(QString, message);
        InProcessCli cli;
        SimulatedUnit model = SimulatedUnit::demoBodypack();
        model.setParameter(std::uint8_t(parameter), reply);
        const auto unit = cli.plug(std::move(model));

        // When the ID is the malformed one, the change is RF power instead, so the change given is
        // never the setting in question.
        const QStringList otherChange = parameter == 52 ? args({"--rf-power", "5"}) : args({"--id", "55"});
        const Run refused = cli(args({"write"}) + otherChange);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QString());
        QCOMPARE(refused.err, message);
        QVERIFY(!anyWriteReached(*unit));
        // The refusal comes before the backup, so none was saved.
        QVERIFY(!QDir(backups()).exists());

        // With the value given, there is no guess left to store.
        const Run given = cli(args({"write", "--no-backup"}) + otherChange + option);
        QCOMPARE(given.err, QString());
        QCOMPARE(given.exitCode, 0);
    }

    // Text output must not pass a unit's control characters on to the terminal; JSON keeps the
    // description as the unit gave it.
    void listShowsControlCharactersEscaped()
    {
        InProcessCli cli;
        // Holds an escape sequence, a BEL, CR and LF, a right-to-left override and a backslash.
        const QString description = u"Pack\x1b]0;owned\x07\r\nline \u202e\\"_s;
        cli.plug(SimulatedUnit::demoBodypack())->faults.description = description.toStdString();
        cli.plug(SimulatedUnit::demoBodypack())->faults.productId = "\x1b[2J";

        const Run text = cli(args({"list"}));
        // Each control character is written as an escape and the backslash is doubled; the product
        // ID of no known kind shows, escaped, in parentheses after "unknown".
        QCOMPARE(text.out, u"0   bodypack           Pack\\x1b]0;owned\\x07\\r\\nline \\u202e\\\\\n"
                           "1   unknown (\\x1b[2J)  Demo Bodypack\n"_s);
        const Run json = cli(args({"list", "--json"}));
        // JSON output keeps the raw text, since JSON encoding escapes it.
        QCOMPARE(json.json()[0][u"description"_s], QJsonValue(description));
    }
};

// Runs the tests with no GUI application.
QTEST_GUILESS_MAIN(TestCliCommands)
#include "tst_clicommands.moc"
