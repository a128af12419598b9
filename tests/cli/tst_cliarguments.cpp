// nerio-cli's command line, parsed in-process: every refusal with its
// message and what a good command line asks for.

#include "cli/cliarguments.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// Registers CliCommand with Qt's meta-type system, so that a QVariant can hold it.
Q_DECLARE_METATYPE(CliCommand)

namespace {

// Unlike args in nerioclirun.h, the list starts with the program's name, as a real command line
// does, so the words given are what follows it.
QStringList args(std::initializer_list<const char *> words)
{
    QStringList list{u"nerio-cli"_s};
    for (const char *word : words)
        list.append(QString::fromUtf8(word));
    return list;
}

} // namespace

class TestCliArguments : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a command line with the start of the message it must be refused with. The
    // row's name labels the row when it fails.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");

        // The lambda keeps each row to one call, with the row's name, its words and its expected
        // message.
        auto row = [](const char *name, const QStringList &arguments, const QString &problem) {
            QTest::newRow(name) << arguments << problem;
        };
        // An empty command line and an unknown command both name the seven commands.
        row("no command", args({}), u"No command given; use list, read, write, restore, diff, show or doctor."_s);
        row("unknown command", args({"frob"}), u"Unknown command 'frob'; use list, read, write, restore, diff, show or doctor."_s);
        row("unknown option", args({"list", "--frob"}), u"Unknown option 'frob'."_s);
        row("missing value", args({"read", "--device"}), u"Missing value after '--device'."_s);
        row("device no number", args({"read", "--device", "one"}), u"--device takes a whole number, not 'one'."_s);
        // 65535 fits in 16 bits yet is still refused; it is the value the window uses for no
        // device selected.
        row("device beyond the numbers", args({"read", "--device", "65535"}),
            u"--device takes a device number as list shows it, not 65535."_s);
        row("unknown kind", args({"read", "--kind", "toaster"}), u"--kind takes bodypack or aircraft, not 'toaster'."_s);
        // An option that belongs to another command is refused by name, not ignored.
        row("option of write to read", args({"read", "--from", "x.bpack"}), u"--from does not go with read."_s);
        row("option of read to write", args({"write", "--save", "x.bpack"}), u"--save does not go with write."_s);
        row("id start without all", args({"write", "--id-start", "5"}), u"--id-start does not go with write."_s);
        // --device is refused with --all, whose run covers every unit, not one device.
        row("device with all", args({"write", "--all", "--kind", "bodypack", "--from", "x", "--device", "1"}),
            u"--device does not go with write --all."_s);
        // A missing --kind and a missing --from give the same message, as the next row also
        // checks.
        row("all without kind", args({"write", "--all", "--from", "x.bpack"}), u"write --all needs --kind and --from."_s);
        row("all without file", args({"write", "--all", "--kind", "bodypack"}), u"write --all needs --kind and --from."_s);
        row("show without file", args({"show"}), u"show takes one parameter file."_s);
        row("list with argument", args({"list", "extra"}), u"list takes no argument 'extra'."_s);
        row("unknown ptt", args({"write", "--ptt", "both"}), u"--ptt takes aircraft or microphone, not 'both'."_s);
        // A value that is present but empty is still refused.
        row("empty file name", args({"write", "--from", ""}), u"--from takes a file name."_s);
        row("table without all", args({"read", "--csv", "units.csv"}), u"--csv does not go with read."_s);
        row("report with a single write", args({"write", "--report", "r.csv"}), u"--report does not go with write."_s);
        row("no backup with read", args({"read", "--no-backup"}), u"--no-backup does not go with read."_s);
        row("restore without backup", args({"restore"}), u"restore takes one backup."_s);
        row("restore with a setting", args({"restore", "b.json", "--id", "5"}), u"--id does not go with restore."_s);
        row("diff with one source", args({"diff", "a.bpack"}),
            u"diff takes two sources: parameter files, backups or device:N."_s);
        row("diff with a device that is no number", args({"diff", "a.bpack", "device:one"}),
            u"diff takes a device as device:N, N as list shows it, not 'device:one'."_s);
        row("diff with a device beyond the numbers", args({"diff", "device:65535", "a.bpack"}),
            u"diff takes a device as device:N, N as list shows it, not 'device:65535'."_s);

        // 10000 and -1 lie just outside the range of 0 to 9999.
        row("id above range", args({"write", "--id", "10000"}), u"ID must be from 0 to 9999, not 10000."_s);
        row("id below range", args({"write", "--id", "-1"}), u"ID must be from 0 to 9999, not -1."_s);
        row("rf power", args({"write", "--rf-power", "128"}), u"RF Power must be from 0 to 127, not 128."_s);
        row("startup volume", args({"write", "--startup-volume", "10"}), u"Startup Volume must be from 0 to 9, not 10."_s);
        row("mic sensitivity", args({"write", "--mic-sensitivity", "16"}),
            u"Mic Sensitivity must be from 0 to 15, not 16."_s);
        row("side tone", args({"write", "--side-tone", "25"}), u"Side Tone must be from 0 to 24, not 25."_s);
        // The window shows the side tone negated, as -3, but the command line takes the value as
        // stored, from 0 to 24, so -3 is refused.
        row("side tone as the window shows it", args({"write", "--side-tone", "-3"}),
            u"Side Tone must be from 0 to 24, not -3."_s);
        // 1005 lies in 1000 to 9999 and ends in 05, which falls in the 00 to 09 that the message
        // names.
        row("unencodable id", args({"write", "--id", "1005"}),
            u"The ID 1005 cannot be stored on the unit: IDs from 1000 to 9999 whose last two digits are 00 to 09 "
            "read back as another ID. Please choose another ID."_s);
        // 2000 ends in 00. Only the start of the message is given, after the prefix naming the
        // option.
        row("unencodable id start", args({"write", "--all", "--kind", "bodypack", "--from", "x", "--id-start", "2000"}),
            u"--id-start: The ID 2000 cannot be stored on the unit:"_s);
        // Every bodypack setting that an aircraft pack lacks, named at once.
        row("bodypack setting for aircraft", args({"write", "--kind", "aircraft", "--side-tone", "3"}),
            Expected::bodypackSettingsRefused());
    }

    void refusals()
    {
        // QFETCH reads the current row's two columns into locals of the same names.
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        CliFailure failure;
        QVERIFY2(!parseArguments(arguments, failure), "accepted");
        // The failure must be marked as a refusal, not merely carry a message.
        QVERIFY(failure.refused());
        // startsWith lets a row give only the opening of a longer message. The actual message is
        // shown when the check fails.
        QVERIFY2(failure.message().startsWith(problem), qPrintable(failure.message()));
    }

    void requests()
    {
        CliFailure failure;
        const auto request = parseArguments(
            args({"--json", "write", "--device", "2", "--kind", "bodypack", "--id", "1234", "--side-tone", "24",
                  "--ptt", "microphone", "--from", "crew.bpack"}),
            failure);
        // One command line sets every field, with --json placed before the command.
        QVERIFY(request);
        QCOMPARE(request->command, CliCommand::Write);
        QVERIFY(request->json);
        QCOMPARE(request->device, 2);
        QCOMPARE(request->kind, PackKind::Bodypack);
        QCOMPARE(request->fromFile, u"crew.bpack"_s);
        QCOMPARE(request->overrides.value(Setting::Id), 1234);
        QCOMPARE(request->overrides.value(Setting::SideTone), 24);
        // microphone maps to 1, its position after aircraft among the choices.
        QCOMPARE(request->overrides.value(Setting::PttSelection), 1);
        // A setting with no option on the command line stays out of the overrides.
        QCOMPARE(request->overrides.value(Setting::RfPower), std::nullopt);

        const auto all = parseArguments(
            args({"write", "--all", "--kind", "aircraft", "--from", "cabin.apack", "--id-start", "200"}), failure);
        QVERIFY(all);
        QCOMPARE(all->command, CliCommand::WriteAll);
        QCOMPARE(all->kind, PackKind::AircraftPack);
        QCOMPARE(all->idStart, 200);
        // write --all asks for a backup unless --no-backup is given, as the restore below shows.
        QVERIFY(all->backup);

        const auto readAll = parseArguments(args({"read", "--all", "--csv", "units.csv"}), failure);
        QVERIFY(readAll);
        QCOMPARE(readAll->command, CliCommand::ReadAll);
        QCOMPARE(readAll->csvFile, u"units.csv"_s);
        // read --all without --kind leaves the kind unset.
        QCOMPARE(readAll->kind, std::nullopt);

        const auto restoring = parseArguments(args({"restore", "b.json", "--device", "3", "--no-backup"}), failure);
        QVERIFY(restoring);
        QCOMPARE(restoring->command, CliCommand::Restore);
        QCOMPARE(restoring->file, u"b.json"_s);
        QCOMPARE(restoring->device, 3);
        QVERIFY(!restoring->backup);

        const auto comparing = parseArguments(args({"diff", "device:2", "crew.bpack"}), failure);
        QVERIFY(comparing);
        QCOMPARE(comparing->sources.size(), 2);
        // device:2 becomes a device source with number 2, while a file source has no device
        // number.
        QCOMPARE(comparing->sources[0].device, 2);
        QCOMPARE(comparing->sources[1].device, std::nullopt);
        QCOMPARE(comparing->sources[1].file, u"crew.bpack"_s);
    }
};

// Runs the tests under QCoreApplication, since parsing needs no widgets.
QTEST_GUILESS_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
