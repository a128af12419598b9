/*
 * Tests that bodypack and aircraft-pack parameter files are saved as exactly the expected example
 * bytes and read back strictly, and that a failed load or save leaves the record and the file on
 * disk as they were. Each test function, and each data row, works in a fresh FixtureFolder that
 * init creates and cleanup ends. Every call reports through an Errortype with a status and a
 * message, and a call made while an error already stands does nothing. The save tests cover
 * whole-file replacement, keeping the old file on failure, falling back to an in-place write, and
 * keeping hard links, permissions and owner. FileSizeLimit makes writes fail on purpose for one
 * scope.
 */
#include "packparameters/aircraftpackparameters.h"
#include "packparameters/bodypackparameters.h"
#include "packparameters/parameterfile.h"
#include "support/fixtures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds variants of the example for loading_data by wrapping element texts in a Body_Parameters
// root through xmlDocument.
QByteArray bodypackDocument(const QByteArray &children)
{
    return xmlDocument("Body_Parameters", children);
}

// Saving this record must give kBodypackExample, and roundTripKeepsWhatFilesDoNotHold expects
// these same five numbers back after a load.
Body_cfg_params exampleBodypack()
{
    Body_cfg_params record;
    record.id = 1234;
    record.rf_power = 90;
    record.startup_volume = 6;
    record.side_tone = 10;
    record.mic_sensitivity = 7;
    return record;
}

// Files are limited to `bytes` for this process while it lives: writes past
// the limit fail as on a full disk (EFBIG; the signal is ignored).
class FileSizeLimit
{
public:
    // The old limit and handler are saved first so the destructor can restore both. Only the soft
    // limit rlim_cur is lowered and the hard limit is kept, so raising it again later needs no
    // privilege. Without SIG_IGN, the default action of SIGXFSZ would end the whole test process
    // instead of making the write fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous{};
    // The SIGXFSZ disposition that was in place before the constructor, put back by the
    // destructor.
    void (*m_handler)(int);
};

} // namespace

class TestParameterFiles : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each data row, so no row sees files
    // left by another. QVERIFY stops the test if the temporary folder could not be made.
    void init()
    {
        folder.emplace();
        QVERIFY(folder->isValid());
    }
    void cleanup() { folder.reset(); }

    void writesTheExampleBytes();
    void roundTripKeepsWhatFilesDoNotHold();
    void savingReplacesAWholeFile();
    void loading_data();
    void loading();
    void aircraftPackFiles_data();
    void aircraftPackFiles();
    void unreadablePaths_data();
    void unreadablePaths();
    void unwritablePaths_data();
    void unwritablePaths();
    void failedSaveKeepsTheOldFile();
    void savingWhereNoTemporaryFileCanBeMade_data();
    void savingWhereNoTemporaryFileCanBeMade();
    void savingKeepsHardLinks();
    void savingKeepsPermissionsAndOwner();
    void nothingHappensOnceAnErrorStands();

private:
    // Resolves a name inside the current test's folder, so it is valid only between init and
    // cleanup.
    QString path(const QString &name) const { return folder->path(name); }
    std::optional<FixtureFolder> folder;
};

// Both saves share one Errortype. A standing error turns later calls into no-ops, so the single
// status check after both saves covers both.
void TestParameterFiles::writesTheExampleBytes()
{
    Errortype error;
    C_Bodypackparameters().save_to_file(path(u"example.bpack"_qs), exampleBodypack(), error);
    Aircraft_cfg_params aircraft;
    aircraft.id = 38;
    aircraft.rf_power = 127;
    aircraft.startup_volume = 4;
    C_Aircraftpackparameters().save_to_file(path(u"example.apack"_qs), aircraft, error);
    QVERIFY(!error.status);
    QCOMPARE(folder->contents(u"example.bpack"_qs), kBodypackExample);
    QCOMPARE(folder->contents(u"example.apack"_qs), kAircraftPackExample);
}

void TestParameterFiles::roundTripKeepsWhatFilesDoNotHold()
{
    Errortype error;
    Body_cfg_params saved = exampleBodypack();
    saved.id = -12; // the window never holds one, but the record can
    saved.ptt_sel = 0;
    C_Bodypackparameters().save_to_file(path(u"a.bpack"_qs), saved, error);
    // Loading into a sentinel record shows which fields the load writes. The five file settings
    // take the saved values, including the ID of -12, while sv, rssi, batt_voltage and ptt_sel
    // keep their sentinel values even though ptt_sel was saved as 0.
    Body_cfg_params loaded = sentinelBodypackRecord();
    C_Bodypackparameters().load_from_file(path(u"a.bpack"_qs), loaded, error);
    QVERIFY(!error.status);
    QCOMPARE(loaded.id, -12);
    QCOMPARE(loaded.rf_power, 90);
    QCOMPARE(loaded.startup_volume, 6);
    QCOMPARE(loaded.side_tone, 10);
    QCOMPARE(loaded.mic_sensitivity, 7);
    const Body_cfg_params untouched = sentinelBodypackRecord();
    QCOMPARE(loaded.sv, untouched.sv);
    QCOMPARE(loaded.rssi, untouched.rssi);
    QCOMPARE(loaded.batt_voltage, untouched.batt_voltage);
    QCOMPARE(loaded.ptt_sel, untouched.ptt_sel);
}

void TestParameterFiles::savingReplacesAWholeFile()
{
    // The 4000 bytes are longer than the example, so a save that wrote over the file without
    // truncating it would leave trailing x characters and the compare would fail.
    QVERIFY(folder->write(u"old.bpack"_qs, QByteArray(4000, 'x')));
    Errortype error;
    C_Bodypackparameters().save_to_file(path(u"old.bpack"_qs), exampleBodypack(), error);
    QVERIFY(!error.status);
    QCOMPARE(folder->contents(u"old.bpack"_qs), kBodypackExample);
}

// `filled` is how many of the five settings the load stored before it ended.
void TestParameterFiles::loading_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("filled");
    QTest::addColumn<bool>("fails");

    // The example split into one text per element; `whole` is that count, and `all` is the
    // elements with no root around them.
    const QList<QByteArray> example = elementTexts(kBodypackExampleValues);
    const int whole = int(example.size());
    const QByteArray all = example.join();
    // The example with the element at `index` replaced, or with `text` after it.
    const auto replaced = [&](qsizetype index, const QByteArray &element) {
        QList<QByteArray> elements = example;
        elements[index] = element;
        return bodypackDocument(elements.join());
    };
    const auto after = [&](qsizetype index, const QByteArray &text) {
        QList<QByteArray> elements = example;
        elements[index] += text;
        return bodypackDocument(elements.join());
    };
    // Index 1 is the RF_Power element, so the failing RF power rows expect `filled` of 1: only
    // Unique_ID, stored before it, has changed.
    const auto withRf = [&](const QByteArray &value) { return replaced(1, "<RF_Power>" + value + "</RF_Power>"); };

    QTest::newRow("as written") << kBodypackExample << whole << false;
    // mid(3) strips the three-byte mark from the front of the example.
    QTest::newRow("no byte order mark") << kBodypackExample.mid(3) << whole << false;
    QTest::newRow("no declaration") << QByteArray("<Body_Parameters>" + all + "</Body_Parameters>") << whole << false;
    QTest::newRow("LF and indentation")
        << QByteArray("<?xml version=\"1.0\"?>\n<Body_Parameters>\n\t" + example.join("\n  ") + "\n</Body_Parameters>\n")
        << whole << false;
    QTest::newRow("comments between elements") << after(0, "<!-- tuned -->") << whole << false;
    QList<QByteArray> micFirst = example;
    micFirst.swapItemsAt(3, 4);
    // Swapping indices 3 and 4 breaks the file order. The reader stores the first three settings
    // and fails on the fourth, so the last two keep their sentinel values.
    QTest::newRow("mic before side tone") << bodypackDocument(micFirst.join()) << 3 << true;
    // Every setting is stored before the extra element makes the load fail, so the loaded values
    // stay in the record even though the error is reported.
    QTest::newRow("element after the last") << after(whole - 1, "<Extra>1</Extra>") << whole << true;
    QTest::newRow("missing last element") << bodypackDocument(example.first(whole - 1).join()) << whole - 1 << true;
    QTest::newRow("aircraft pack file") << kAircraftPackExample << 0 << true;
    QTest::newRow("names are case-sensitive") << replaced(1, "<rf_power>90</rf_power>") << 1 << true;
    QTest::newRow("text between elements") << after(0, "x") << 1 << true;
    QTest::newRow("element inside a value") << withRf("<b>9</b>") << 1 << true;
    QTest::newRow("RF power 300") << withRf("300") << 1 << true;
    QTest::newRow("RF power -1") << withRf("-1") << 1 << true;
    QTest::newRow("RF power 1.5") << withRf("1.5") << 1 << true;
    QTest::newRow("RF power empty") << withRf("") << 1 << true;
    QTest::newRow("RF power 0x10") << withRf("0x10") << 1 << true;
    QTest::newRow("RF power two signs") << withRf("+-1") << 1 << true;
    // Surrounding white space and a leading plus sign are accepted. For these rows loading()
    // expects rf_power 12 instead of the example's 90.
    QTest::newRow("RF power spaces around") << withRf(" \t12\r\n ") << whole << false;
    QTest::newRow("RF power +12") << withRf("+12") << whole << false;
    // White space is spaces, tabs and line ends only, not any Unicode space.
    QTest::newRow("RF power in no-break spaces") << withRf("\xC2\xA0" "12\xC2\xA0") << 1 << true;
    QTest::newRow("RF power in ideographic spaces") << withRf("\xE3\x80\x80" "12\xE3\x80\x80") << 1 << true;
    QTest::newRow("RF power after next line") << withRf("\xC2\x85" "12") << 1 << true;
    // Names match exactly, prefix included.
    QTest::newRow("prefixed ID") << replaced(0, "<p:Unique_ID xmlns:p=\"urn:x\">1234</p:Unique_ID>") << 0 << true;
    QTest::newRow("prefixed root") << QByteArray("<p:Body_Parameters xmlns:p=\"urn:x\">" + all + "</p:Body_Parameters>")
                                   << 0 << true;
    // Leading zeros are accepted and give 90, the example's own value, so the whole example is
    // expected.
    QTest::newRow("RF power with many leading zeros") << withRf("0000000000000090") << whole << false;
    QTest::newRow("RF power of twenty digits") << withRf("99999999999999999999") << 1 << true;
    // A bodypack ID of 40000 fails on the first element, while aircraftPackFiles_data accepts
    // 20000.
    QTest::newRow("ID 40000") << replaced(0, "<Unique_ID>40000</Unique_ID>") << 0 << true;
    QTest::newRow("not XML") << QByteArray("Unique_ID=1234\n") << 0 << true;
    QTest::newRow("empty file") << QByteArray() << 0 << true;
    // Cutting the example at 120 bytes leaves two whole elements, which are stored before the load
    // fails.
    QTest::newRow("cut off") << kBodypackExample.left(120) << 2 << true;
    // A document with an entity declaration is rejected before any element is stored, even though
    // all the elements are intact.
    QTest::newRow("entity declaration")
        << QByteArray("<!DOCTYPE Body_Parameters [<!ENTITY v \"9\">]><Body_Parameters>" + all + "</Body_Parameters>")
        << 0 << true;
}

void TestParameterFiles::loading()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, filled);
    QFETCH(bool, fails);

    // The file is written fresh into this row's folder, and the load goes into a sentinel record
    // so that untouched fields can be told apart.
    QVERIFY(folder->write(u"in.bpack"_qs, contents));
    Errortype error;
    Body_cfg_params record = sentinelBodypackRecord();
    C_Bodypackparameters().load_from_file(path(u"in.bpack"_qs), record, error);

    QCOMPARE(error.status, fails);
    QCOMPARE(error.message, fails ? FileMessages::readFailed : QString());
    const Body_cfg_params old = sentinelBodypackRecord();
    Body_cfg_params example = exampleBodypack();
    // Only the two accepted rows whose RF power is 12 contain these substrings. The failing rows
    // with 12 have `filled` of 1, so their rf_power is compared with the sentinel anyway.
    if (contents.contains("12\r\n ") || contents.contains("+12"))
        example.rf_power = 12;
    // The elements up to `filled` have been stored, in the file's order.
    const std::span<const Setting> elements = packKind(PackKind::Bodypack).fileSettings;
    // Settings before `filled` must equal the example and the rest the sentinel. For the "mic
    // before side tone" row, with `filled` 3, indices 0 to 2 take example values and 3 and 4 keep
    // sentinel values.
    for (std::size_t i = 0; i < elements.size(); ++i)
        QCOMPARE(settingValue(record, elements[i]), settingValue(int(i) < filled ? example : old, elements[i]));
    // ptt_sel and sv are never in the file, so no row may change them.
    QCOMPARE(record.ptt_sel, old.ptt_sel);
    QCOMPARE(record.sv, old.sv);
}

// The reader checks field widths only, not the window's ranges.
void TestParameterFiles::aircraftPackFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("rfPower");
    QTest::addColumn<bool>("fails");
    QTest::newRow("example") << kAircraftPackExample << 38 << 127 << false;
    QTest::newRow("ID 20000, RF power 200")
        << QByteArray("<Aicraft_Parameters><Unique_ID>20000</Unique_ID><RF_Power>200</RF_Power>"
                      "<Startup_Volume>4</Startup_Volume></Aicraft_Parameters>")
        << 20000 << 200 << false;
    QTest::newRow("ID -5") << QByteArray("<Aicraft_Parameters><Unique_ID>-5</Unique_ID><RF_Power>1</RF_Power>"
                                         "<Startup_Volume>4</Startup_Volume></Aicraft_Parameters>")
                           << -5 << 1 << false;
    QTest::newRow("bodypack file") << kBodypackExample << 0 << 0 << true;
}

// The record starts default-constructed, not as a sentinel. The "bodypack file" row therefore
// expects a failed load to leave id and rf_power at 0.
void TestParameterFiles::aircraftPackFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, id);
    QFETCH(int, rfPower);
    QFETCH(bool, fails);

    QVERIFY(folder->write(u"in.apack"_qs, contents));
    Errortype error;
    Aircraft_cfg_params record;
    C_Aircraftpackparameters().load_from_file(path(u"in.apack"_qs), record, error);
    QCOMPARE(error.status, fails);
    QCOMPARE(record.id, id);
    QCOMPARE(record.rf_power, rfPower);
}

// Paths that are no parameter file fail at once, without blocking on a FIFO
// or reading a device for ever.
void TestParameterFiles::unreadablePaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << u"missing.bpack"_qs;
    QTest::newRow("directory") << u"folder"_qs;
    QTest::newRow("FIFO") << u"fifo"_qs;
    QTest::newRow("device") << u"/dev/zero"_qs;
    QTest::newRow("oversized file") << u"huge.bpack"_qs;
    QTest::newRow("empty name") << QString();
}

void TestParameterFiles::unreadablePaths()
{
    QFETCH(QString, name);
    // The folder, the FIFO and the oversized file are made for every row. Each row then names one
    // of them, a name that does not exist, an absolute device path, or an empty name.
    folder->dir().mkdir(u"folder"_qs);
    mkfifo(QFile::encodeName(path(u"fifo"_qs)).constData(), 0600);
    // 2 << 20 is 2,097,152 spaces after the example, making the oversized file.
    QVERIFY(folder->write(u"huge.bpack"_qs, kBodypackExample + QByteArray(2 << 20, ' ')));

    Errortype error;
    Body_cfg_params record = sentinelBodypackRecord();
    // Absolute and empty names are passed as they are; any other name is resolved inside the
    // folder.
    C_Bodypackparameters().load_from_file(name.startsWith(u'/') || name.isEmpty() ? name : path(name), record, error);
    QCOMPARE(error.message, FileMessages::readFailed);
    // An unchanged ID shows that no setting was stored before the failure.
    QCOMPARE(record.id, sentinelBodypackRecord().id);
}

void TestParameterFiles::unwritablePaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << u"no/such/folder/a.bpack"_qs;
    QTest::newRow("directory") << u"folder"_qs;
    QTest::newRow("FIFO") << u"fifo"_qs;
    QTest::newRow("empty name") << QString();
}

void TestParameterFiles::unwritablePaths()
{
    QFETCH(QString, name);
    folder->dir().mkdir(u"folder"_qs);
    mkfifo(QFile::encodeName(path(u"fifo"_qs)).constData(), 0600);

    Errortype error;
    // An empty name is passed unchanged; an empty string would otherwise resolve to the folder
    // itself.
    C_Bodypackparameters().save_to_file(name.isEmpty() ? name : path(name), exampleBodypack(), error);
    QCOMPARE(error.message, FileMessages::writeFailed);
    // A failed save must not replace the directory or the FIFO with a regular file.
    QVERIFY(QFileInfo(path(u"folder"_qs)).isDir());
    QVERIFY(!QFileInfo(path(u"fifo"_qs)).isFile());
}

void TestParameterFiles::failedSaveKeepsTheOldFile()
{
    const QByteArray old = kBodypackExample;
    QVERIFY(folder->write(u"kept.bpack"_qs, old));
    Errortype error;
    Body_cfg_params changed = exampleBodypack();
    changed.rf_power = 11;
    {
        // 100 bytes is less than the example, since even its first 120 bytes hold only two
        // elements, so the new contents cannot be written. The limit lives only in this block, so
        // later writes in the process are not cut short.
        const FileSizeLimit limit(100);
        C_Bodypackparameters().save_to_file(path(u"kept.bpack"_qs), changed, error);
    }
    QCOMPARE(error.message, FileMessages::writeFailed);
    QCOMPARE(folder->contents(u"kept.bpack"_qs), old);
    // Only the old file is listed, so no temporary file was left beside it.
    QCOMPARE(folder->dir().entryList(QDir::Files), QStringList{u"kept.bpack"_qs});
}

// The save replaces the file through a temporary file beside it where it can
// make one, and otherwise writes it in place.
void TestParameterFiles::savingWhereNoTemporaryFileCanBeMade_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("readOnlyFolder");

    // 255 bytes, the longest a name may be: no room for a temporary suffix.
    const QString longest = QString(255 - 6, u'n') + u".bpack"_qs;
    QTest::newRow("own file in a read-only folder") << u"a.bpack"_qs << true << true;
    QTest::newRow("new 255-byte name") << longest << false << false;
    QTest::newRow("existing 255-byte name") << longest << true << false;
}

void TestParameterFiles::savingWhereNoTemporaryFileCanBeMade()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QFETCH(bool, readOnlyFolder);

    if (existing)
        QVERIFY(folder->write(name, QByteArray(4000, 'x')));
    // The folder's permissions are kept so they can be restored before the compares below. A
    // failing compare returns at once and would otherwise leave the folder read-only.
    const QFile::Permissions writable = QFile(folder->dir().path()).permissions();
    if (readOnlyFolder)
        QVERIFY(QFile(folder->dir().path()).setPermissions(writable & ~(QFile::WriteOwner | QFile::WriteUser)));
    Errortype error;
    {
        // Root could make the temporary file in the read-only folder.
        const ScopedFileAccessChecks asAnyUser;
        C_Bodypackparameters().save_to_file(path(name), exampleBodypack(), error);
    }
    QFile(folder->dir().path()).setPermissions(writable);
    QCOMPARE(error.message, QString());
    QCOMPARE(folder->contents(name), kBodypackExample);
    // No temporary file may remain beside the saved one.
    QCOMPARE(folder->dir().entryList(QDir::Files), QStringList{name});
}

// A replacement would split the file from its other names.
void TestParameterFiles::savingKeepsHardLinks()
{
    // link gives the file a second name, b.bpack. Seeing the new contents through b, with the same
    // inode and a link count of 2, shows the save wrote into the existing file.
    QVERIFY(folder->write(u"a.bpack"_qs, QByteArray(4000, 'x')));
    QCOMPARE(link(QFile::encodeName(path(u"a.bpack"_qs)).constData(),
                  QFile::encodeName(path(u"b.bpack"_qs)).constData()),
             0);
    Errortype error;
    C_Bodypackparameters().save_to_file(path(u"a.bpack"_qs), exampleBodypack(), error);
    QCOMPARE(error.message, QString());
    QCOMPARE(folder->contents(u"b.bpack"_qs), kBodypackExample);
    struct stat a{};
    struct stat b{};
    QCOMPARE(stat(QFile::encodeName(path(u"a.bpack"_qs)).constData(), &a), 0);
    QCOMPARE(stat(QFile::encodeName(path(u"b.bpack"_qs)).constData(), &b), 0);
    QCOMPARE(a.st_ino, b.st_ino);
    QCOMPARE(a.st_nlink, nlink_t(2));
}

// A save over an existing file changes its contents and nothing else. Only
// root can give a file to another user, so the owner part needs root (CI runs
// the tests as root).
void TestParameterFiles::savingKeepsPermissionsAndOwner()
{
    const QByteArray name = QFile::encodeName(path(u"a.bpack"_qs));
    QVERIFY(folder->write(u"a.bpack"_qs, QByteArray(4000, 'x')));
    // 0604 is not a usual default mode, so a save that created a new file with default permissions
    // would fail the mode check.
    QCOMPARE(chmod(name.constData(), 0604), 0);
    const bool root = geteuid() == 0;
    const uid_t otherUser = 65534; // nobody
    if (root)
        QCOMPARE(chown(name.constData(), otherUser, otherUser), 0);

    Errortype error;
    C_Bodypackparameters().save_to_file(path(u"a.bpack"_qs), exampleBodypack(), error);
    QCOMPARE(error.message, QString());
    QCOMPARE(folder->contents(u"a.bpack"_qs), kBodypackExample);
    struct stat saved{};
    QCOMPARE(stat(name.constData(), &saved), 0);
    // Masking with 07777 drops the file-type bits and compares only the permission bits.
    QCOMPARE(saved.st_mode & 07777, mode_t(0604));
    // Without root the permission part has still been checked before the skip.
    if (!root)
        QSKIP("Only root can give the file to another user; the owner check needs root.");
    QCOMPARE(saved.st_uid, otherUser);
    QCOMPARE(saved.st_gid, gid_t(otherUser));
}

void TestParameterFiles::nothingHappensOnceAnErrorStands()
{
    QVERIFY(folder->write(u"in.bpack"_qs, kBodypackExample));
    Errortype error;
    // With an error already standing, the save must not create new.bpack, the load must not touch
    // the record, and the first message must stay in place.
    error.fail(u"first"_qs);
    C_Bodypackparameters().save_to_file(path(u"new.bpack"_qs), exampleBodypack(), error);
    Body_cfg_params record = sentinelBodypackRecord();
    C_Bodypackparameters().load_from_file(path(u"in.bpack"_qs), record, error);
    QVERIFY(!QFile::exists(path(u"new.bpack"_qs)));
    QCOMPARE(record.id, sentinelBodypackRecord().id);
    QCOMPARE(error.message, u"first"_qs);
}

// Supplies a main that runs the tests without a GUI application object; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestParameterFiles)
#include "tst_parameterfiles.moc"
