// The files nerio-cli makes besides parameter files: backups (their folder,
// names and contents) and CSV tables.

#include "cli/backups.h"
#include "cli/csvtable.h"
#include "cli/unitread.h"
#include "nerioclirun.h"
#include "support/testsupport.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// The demo bodypack as a read finds it.
UnitReading demoReading()
{
    // The simulated bridge is local, so the demo bodypack stays plugged in only while the read
    // below runs.
    ScopedSimulatedBridge bridge;
    bridge->plug(SimulatedUnit::demoBodypack());
    CliFailure failure;
    // Device 0 is read with no kind given. The failure record is never checked, and value_or turns
    // a failed read into a default UnitReading, so a broken read surfaces later in the callers'
    // comparisons rather than here.
    return readUnit(0, std::nullopt, failure).value_or(UnitReading{});
}

// While it lives, no file of the process grows beyond `bytes`: a write past it
// comes back short, as on a full disk, and raises no signal.
class ScopedFileSizeLimit
{
public:
    // The old limits are saved before anything changes, so the destructor can restore both of
    // them. SIGXFSZ is ignored before the limit is lowered: a write past RLIMIT_FSIZE raises that
    // signal, and its default action ends the process. Ignoring it turns the write into a short or
    // failed write.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to `bytes`. The hard limit is kept as it was, so restoring the
        // old soft limit later never needs to raise a hard limit.
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler. Doing it the other way round would leave a short
    // window in which a write past the low limit raises SIGXFSZ with the old handler in place.
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // Copying is deleted so that only one object restores the saved limit and handler.
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

// Each slot either drives the backup and CSV functions directly or works in the fixture folder
// `m_files`.
class TestCliFiles : public QObject
{
    Q_OBJECT

    FixtureFolder m_files;

private slots:
    // An empty QByteArray still sets the variable, just to an empty value. The rows with an empty
    // `backupDir` therefore check that an empty variable counts as unset. The "chosen" row also
    // shows that a trailing slash is dropped: "/srv/packs/" gives "/srv/packs".
    void backupFolderFollowsTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("backupDir");
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("chosen") << QByteArray("/srv/packs/") << QByteArray("/state") << u"/srv/packs"_s;
        QTest::newRow("state home") << QByteArray() << QByteArray("/state") << u"/state/nerio-config/backups"_s;
        // The base directory rules ignore a relative path.
        QTest::newRow("relative state home") << QByteArray() << QByteArray("state")
                                             << QDir::homePath() + u"/.local/state/nerio-config/backups"_s;
        QTest::newRow("neither") << QByteArray() << QByteArray()
                                 << QDir::homePath() + u"/.local/state/nerio-config/backups"_s;
    }

    // Both variables are set in every row, so no row inherits the environment left by the row
    // before it.
    void backupFolderFollowsTheEnvironment()
    {
        QFETCH(QByteArray, backupDir);
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, folder);
        qputenv(kBackupFolderVariable, backupDir);
        qputenv("XDG_STATE_HOME", stateHome);
        QCOMPARE(backupFolder(), folder);
    }

    // All three copies share one save time, 15:45:07.600 UTC. The name keeps only whole seconds
    // ("20261211T154507Z"), so the second and third copies get "-2" and "-3" instead of
    // overwriting the first.
    void backupsOfOneSecondKeepApartInAFolderOfTheOwner()
    {
        const QString folder = m_files.path("state/nerio-config/backups");
        const QDateTime savedAt(QDate(2026, 12, 11), QTime(15, 45, 7, 600), Qt::UTC);
        QStringList names;
        for (int copy = 0; copy < 3; ++copy) {
            CliFailure failure;
            const auto path = saveBackup(folder, demoReading(), savedAt, failure.record);
            QVERIFY2(path, qPrintable(failure.message()));
            QCOMPARE(QFileInfo(*path).dir(), QDir(folder));
            names.append(QFileInfo(*path).fileName());
        }
        QCOMPARE(names, (QStringList{u"20261211T154507Z-bodypack-device0-id1234.json"_s,
                                     u"20261211T154507Z-bodypack-device0-id1234-2.json"_s,
                                     u"20261211T154507Z-bodypack-device0-id1234-3.json"_s}));
        // None of the group or other bits may be set: only the owner may read, write or enter the
        // backup folder.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                                    | QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());

        // Every copy must match the demo record plus "format" and a "saved_at" stamp. Like the
        // file name, the stamp drops the 600 ms.
        const QJsonObject expected = with(kDemoBodypack, {{"format", 1}, {"saved_at", u"2026-12-11T15:45:07Z"_s}});
        for (const QString &name : names)
            QCOMPARE(QJsonDocument::fromJson(m_files.contents(u"state/nerio-config/backups/"_s + name)).object(),
                     expected);

        // Reading the first copy back yields the bodypack with its PTT selection and side tone. An
        // empty `absent` list means every setting was found in the file.
        CliFailure failure;
        const auto loaded = loadBackup(QDir(folder).filePath(names.first()), failure);
        QVERIFY(loaded);
        QCOMPARE(loaded->held.kind, PackKind::Bodypack);
        QCOMPARE(loaded->held.settings.value(Setting::PttSelection), 1);
        QCOMPARE(loaded->held.settings.value(Setting::SideTone), 10);
        QCOMPARE(loaded->absent, QList<Setting>());
    }

    // A cell is quoted only if it holds a comma, a quote, LF or CR, and a quote inside it is
    // doubled. Each row ends in CRLF. An empty first cell leaves just the separating comma. The
    // period and space in "plain text." need no quoting.
    void csvQuotesTheCellsThatNeedIt()
    {
        QCOMPARE(csvText({{u"device"_s, u"result"_s}, {u"0"_s, u"plain text."_s}, {u"1"_s, u"a, b"_s},
                          {u"2"_s, u"say \"no\""_s}, {u"3"_s, u"two\nlines"_s}, {QString(), u"\r"_s}}),
                 QByteArray("device,result\r\n"
                            "0,plain text.\r\n"
                            "1,\"a, b\"\r\n"
                            "2,\"say \"\"no\"\"\"\r\n"
                            "3,\"two\nlines\"\r\n"
                            ",\"\r\"\r\n"));
    }

    // A write that the disk cuts short keeps no file, whether it goes out at
    // once (a large table) or from Qt's buffer when the file is committed.
    void filesCutShortAreNotKept_data()
    {
        // A row count of 0 selects a backup instead of a table. Each table row,
        // "0,bodypack,Parameters are successfully written.\r\n", takes about 49 bytes, so even the
        // 10-row table passes the 100-byte limit.
        QTest::addColumn<int>("rows");
        QTest::newRow("small table") << 10;
        QTest::newRow("large table") << 5000;
        QTest::newRow("backup") << 0;
    }

    void filesCutShortAreNotKept()
    {
        QFETCH(int, rows);
        const UnitReading reading = demoReading();
        // Each row writes into its own folder, named from its data tag with spaces turned into
        // dashes. The emptiness check at the end therefore sees only that row's output.
        const QString folder = m_files.path(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY(QDir().mkpath(folder));
        QList<QStringList> table;
        for (int row = 0; row < rows; ++row)
            table.append({QString::number(row), u"bodypack"_s, u"Parameters are successfully written."_s});
        CliFailure failure;
        {
            // The limit ends with this block, so the checks below and later tests can write files
            // normally.
            const ScopedFileSizeLimit limit(100);
            if (rows > 0)
                saveCsv(QDir(folder).filePath(u"units.csv"_s), table, failure);
            else
                saveBackup(folder, reading, QDateTime::currentDateTimeUtc(), failure.record);
        }
        // The cut-short write must both be reported and leave no file that QDir::Files lists in
        // the folder.
        QVERIFY(failure.failed());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    // None of the parent folders exist. Only the fixed prefix, the path and the colon are pinned;
    // the system's reason after them may be anything.
    void csvThatCannotBeWrittenSaysWhere()
    {
        const QString path = m_files.path("no/such/folder/units.csv");
        CliFailure failure;
        saveCsv(path, {{u"device"_s}}, failure);
        QVERIFY(failure.failed());
        QVERIFY2(failure.message().startsWith(u"The table could not be written to "_s + path + u": "_s),
                 qPrintable(failure.message()));
    }
};

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
