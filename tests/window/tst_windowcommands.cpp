// The window's commands against simulated units: search, Read, Write, Save
// and Load by button and by function key, what reaches the unit and the
// files, what the controls show afterwards and which box the user gets.

#include "devicelink/siusbbridge.h"
#include "support/fixtures.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// Registers the message box icon enum with Qt's meta-type system, so that it can be held in a
// QVariant, for example as a QTest data column.
Q_DECLARE_METATYPE(QMessageBox::Icon)

namespace {

// The box text the write command shows when the PTT selection must be sent but none is chosen. In
// writeBodypack, the row with label x.x.x and PTT index -1 expects this text and an empty frame
// list.
const QString kChoosePtt = u"No PTT Control is selected. Please choose Aircraft Switch or Microphone Switch under "
                           u"PTT Control, then write the parameters again. Nothing was written to the device."_s;

// The bodypack settings in table order and the values of the demo bodypack.
const QStringList kBodypackFields{u"IDnumericUpDown1"_s, u"yRF_PowerNumericUpDown"_s,
                                  u"yStartup_VolumeNumericUpDown"_s, u"ySide_ToneNumericUpDown"_s,
                                  u"yMIC_SensitivityNumericUpDown"_s};
// The values line up with kBodypackFields by index: ID 1234, RF power 90, startup volume 6, side
// tone -10, mic sensitivity 7. The read tests expect them back from the demo bodypack, and the
// write tests type them in.
const QList<int> kDemoBodypackValues{1234, 90, 6, -10, 7};
// The aircraft pack has only three settings, so it has no side tone or mic sensitivity fields. Any
// list compared against this one must have exactly three entries.
const QStringList kAircraftPackFields{u"aIDnumericUpDown1"_s, u"aRF_PowerNumericUpDown"_s,
                                      u"aStartup_VolumeNumericUpDown"_s};
// Index-aligned with kAircraftPackFields: ID 38, RF power 127 (the top of the RF power range seen
// in the clamping tests) and startup volume 4.
const QList<int> kDemoAircraftPackValues{38, 127, 4};

// Looks up the push button by its object name through the fixture and clicks it. The command runs
// before this returns, so the assertions that follow can inspect its effects at once.
void click(const WindowFixture &fixture, const char *button)
{
    // The name is passed through as it is, so a caller that holds a QString must convert it with
    // qPrintable first, as keys and cancelledFileDialog do.
    fixture.control<QPushButton>(button)->click();
}

// Collects every item text in index order. An empty combo box gives an empty list, which is what
// the "none" search row expects.
QStringList entries(const QComboBox *combo)
{
    QStringList texts;
    // Walks count() rather than the model, so the list is exactly what the user could pick from.
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Reads the current value of each named spin box in the order of fields, so the result always has
// as many entries as fields and can be compared against kDemoBodypackValues or
// kDemoAircraftPackValues.
QList<int> values(const WindowFixture &fixture, const QStringList &fields)
{
    QList<int> shown;
    for (const QString &field : fields)
        shown.append(fixture.control<QSpinBox>(qPrintable(field))->value());
    return shown;
}

// Sets each field to the value at the same index. shown must have at least as many entries as
// fields, because shown[i] is indexed without a check. Values outside a field's range are clamped
// by QSpinBox::setValue.
void setValues(const WindowFixture &fixture, const QStringList &fields, const QList<int> &shown)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        fixture.control<QSpinBox>(qPrintable(fields[i]))->setValue(shown[i]);
}

// The field holds `value` and then is emptied as a user would, keeping the focus.
void emptyWithKeys(QSpinBox *field, int value)
{
    // The field first gets a real value, so the test can see whether leaving the emptied field
    // restores that value or replaces it with 0.
    field->setValue(value);
    // Focus comes before selectAll and the key press, so the field stays the focus widget
    // afterwards. No focus-out has happened yet, and the empty text has not been turned back into
    // a value.
    field->setFocus();
    field->selectAll();
    // Removing the selected text with a real Backspace sends it through the spin box's own editing
    // path. The field is then empty in the same way a user would leave it.
    QTest::keyClick(field, Qt::Key_Backspace);
}

// The frames that write or command, without those of the read before a write.
QList<QByteArray> writeFrames(const QList<QByteArray> &frames)
{
    // Keeps only the frames whose second byte is 'W' or 'C'. Every other frame, such as those of
    // the read that comes before a write, is dropped.
    QList<QByteArray> written;
    // The size check keeps frame[1] from being read on a frame shorter than two bytes; such frames
    // are skipped.
    for (const QByteArray &frame : frames)
        if (frame.size() > 1 && (frame[1] == 'W' || frame[1] == 'C'))
            written.append(frame);
    return written;
}

// A box's text without the line that names the backup of a write.
QString withoutBackupLine(const QString &text)
{
    // Compiled once and reused by every call. It matches a newline followed by "Backup: " up to
    // the next newline or the end. For example, written text + "\nBackup: /x/a.json" becomes the
    // written text alone, which lets tests compare boxes without knowing the timestamped backup
    // path.
    static const QRegularExpression backupLine(u"\nBackup: [^\n]*"_s);
    // The copy is needed because remove() changes its string and text is const. Every match is
    // removed, not just the first.
    return QString(text).remove(backupLine);
}

// The texts of the boxes shown so far, without their backup lines.
QStringList shownTexts(const WindowFixture &fixture)
{
    // The texts come back in the order the boxes were shown, so a test comparing against a
    // one-entry list also proves that exactly one box appeared.
    QStringList shown;
    for (const ScriptedDialogs::Message &message : fixture.dialogs->messages)
        shown.append(withoutBackupLine(message.text));
    return shown;
}

// Returns the version, battery and RSSI labels of one tab in that order. Tab 0 means the bodypack
// labels, and any other value means the aircraft pack labels. After a demo bodypack read in
// English the result is "1.0.5", "3.7 V", "57". Before any read it is "x.x.x", "0,0V", "0%".
QStringList infoLabels(const WindowFixture &fixture, int tab)
{
    QStringList texts;
    // Both arms are three-element std::arrays of const char *, so the conditional expression has
    // one type and the loop below can run over either.
    const auto names = tab == 0 ? std::array{"bv_SVlabel1", "bv_Batterylabel1", "bv_RSSIlabel1"}
                                : std::array{"Av_SVlabel4", "av_Batterylabel3", "av_RSSIlabel1"};
    for (const char *name : names)
        texts.append(fixture.control<QLabel>(name)->text());
    return texts;
}


// Restores the default locale when a test ends.
class ScopedLocale
{
public:
    // m_previous is default-constructed before the body runs, and a default QLocale is the current
    // default locale. It therefore holds the previous default before setDefault replaces it.
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    // Puts the earlier default back even when a QCOMPARE fails, because a failed check returns
    // from the test function and runs this destructor.
    ~ScopedLocale() { QLocale::setDefault(m_previous); }

private:
    // Holds the default locale that was in effect when the object was made.
    QLocale m_previous;
};

// Sets an environment variable while it lives.
class ScopedEnvironment
{
public:
    // The old value and whether the variable was set are both captured before qputenv changes
    // them. qgetenv gives an empty array both for an unset variable and for one set to an empty
    // string, so the extra flag is what tells the two apart.
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_previous(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        // Set before the fixture is constructed in each test that uses it, so the window sees the
        // value from its first command.
        qputenv(name, value);
    }
    // Returns the environment to its earlier state: the old value if the variable was set,
    // otherwise no variable at all.
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char *m_name;
    // The value to restore; it is only used when m_wasSet is true.
    QByteArray m_previous;
    // True when the variable existed before, even with an empty value.
    bool m_wasSet;
};

// The cursor shape seen at each frame of an exchange, in order, or -1 where no override cursor was
// set. It is cleared by the test before the observer is installed.
QList<int> cursorShapesDuringExchanges;

// A frame observer that ignores the frame's direction and bytes. It only records the application's
// override cursor at the moment the frame passes.
void noteCursorShape(FrameDirection, std::span<const std::uint8_t>)
{
    const QCursor *cursor = QApplication::overrideCursor();
    // -1 cannot be a Qt::CursorShape value, so a frame sent without a wait cursor shows up as a
    // mismatch against Qt::WaitCursor.
    cursorShapesDuringExchanges.append(cursor ? int(cursor->shape()) : -1);
}

} // namespace

// Each private slot is one QTest test function, and each name ending in _data supplies the rows of
// the function with the same stem. Every test builds its own WindowFixture, so no window state
// carries over from one test to the next.
class WindowCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void searchRebuildsTheList();
    void searchKeepsEveryUnitAtItsPlace();
    void readBodypack_data();
    void readBodypack();
    void readAircraftPack();
    void readFailureChangesNoControl_data();
    void readFailureChangesNoControl();
    void readFitsValuesOutsideTheFields();
    void writeBodypack_data();
    void writeBodypack();
    void writeAircraftPack();
    void writeFailure_data();
    void writeFailure();
    void saveAndLoad_data();
    void saveAndLoad();
    void failedLoad_data();
    void failedLoad();
    void loadFitsValuesOutsideTheFields();
    void cancelledFileDialog_data();
    void cancelledFileDialog();
    void failedSave();
    void keys_data();
    void keys();
    void functionKeyInAnOpenList_data();
    void functionKeyInAnOpenList();
    void emptyFieldRule_data();
    void emptyFieldRule();
    void functionKeyChecksTheEmptiedField();
    void functionKeyWritesTheEmptiedIdAsShown();
    void waitCursorWhileTalkingToUnits();
    void typedValuesAreClamped_data();
    void typedValuesAreClamped();
    void confirmWriteToAnotherUnit_data();
    void confirmWriteToAnotherUnit();
    void backupBeforeWrite();
    void noWriteWithoutBackup_data();
    void noWriteWithoutBackup();
};

// The units column says how many demo units are plugged before the search: the bodypack first,
// then the aircraft pack. expected is the device list it should produce.
void WindowCommandsTest::search_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << 0 << QStringList();
    QTest::newRow("one") << 1 << QStringList{u"Demo Bodypack"_s};
    QTest::newRow("two") << 2 << QStringList{u"Demo Bodypack"_s, u"Demo Aircraft Pack"_s};
}

// Checks that the device list after a search matches the plugged units, and what an empty list
// tells the user.
void WindowCommandsTest::search()
{
    QFETCH(int, units);
    QFETCH(QStringList, expected);
    WindowFixture fixture;
    // Plugging order is list order: the bodypack always comes first, so with two units it sits at
    // index 0 and the aircraft pack at 1.
    if (units > 0)
        fixture.bridge->plug(SimulatedUnit::demoBodypack());
    if (units > 1)
        fixture.bridge->plug(SimulatedUnit::demoAircraftPack());
    click(fixture, "bSearchUSBButton");

    auto *devices = fixture.control<QComboBox>("bUSBCombobox");
    QCOMPARE(entries(devices), expected);
    // A found unit is selected at once (index 0). With no units there is no selection at all (-1),
    // not an empty entry.
    QCOMPARE(devices->currentIndex(), units > 0 ? 0 : -1);
    // A successful search, even one that finds nothing, shows no box.
    QVERIFY(fixture.dialogs->messages.isEmpty());
    if (units > 0) {
        QVERIFY(devices->lineEdit()->placeholderText().isEmpty());
        return;
    }

    // No box, but the empty list says why, also to a screen reader; that text
    // is neither an entry nor a selection, so a Read still addresses no unit.
    const QString noUnit = u"No unit found: connect one and search again"_s;
    QCOMPARE(devices->lineEdit()->placeholderText(), noUnit);
    QCOMPARE(QAccessible::queryAccessibleInterface(devices)->text(QAccessible::Description), noUnit);
    QVERIFY(devices->currentText().isEmpty());
    // Read is tried with nothing selected. It must fail with noProductId and not address the
    // placeholder text as a unit.
    click(fixture, "bReadButton");
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().text, Expected::noProductId);

    // Gone once a unit is found.
    fixture.bridge->plug(SimulatedUnit::demoBodypack());
    click(fixture, "bSearchUSBButton");
    QVERIFY(devices->lineEdit()->placeholderText().isEmpty());
    QVERIFY(devices->toolTip().isEmpty());
    QCOMPARE(devices->currentIndex(), 0);
}

// Checks that a search rebuilds the list from the units plugged now instead of adding to the old
// one. It also checks that the user's earlier selection is dropped and index 0 is selected.
void WindowCommandsTest::searchRebuildsTheList()
{
    WindowFixture fixture;
    const auto bodypack = fixture.bridge->plug(SimulatedUnit::demoBodypack());
    fixture.bridge->plug(SimulatedUnit::demoAircraftPack());
    click(fixture, "bSearchUSBButton");
    auto *devices = fixture.control<QComboBox>("bUSBCombobox");
    // Selecting index 1 before the second search shows that the later currentIndex of 0 comes from
    // the rebuild, not from a kept choice.
    devices->setCurrentIndex(1);

    fixture.bridge->unplug(bodypack);
    // A bodypack built from default UnitSettings with its own description, so its entry can be
    // told apart from the demo units.
    fixture.bridge->plug(SimulatedUnit(PackKind::Bodypack, u"Spare bodypack"_s, UnitSettings()));
    click(fixture, "bSearchUSBButton");
    // The remaining aircraft pack now comes first and the new unit second; the unplugged
    // bodypack's entry is gone.
    QCOMPARE(entries(devices), (QStringList{u"Demo Aircraft Pack"_s, u"Spare bodypack"_s}));
    QCOMPARE(devices->currentIndex(), 0);
}

// Checks that a unit whose description cannot be read still gets an entry at its own index, so the
// entries after it keep addressing the right units.
void WindowCommandsTest::searchKeepsEveryUnitAtItsPlace()
{
    WindowFixture fixture;
    SimulatedUnit undescribed = SimulatedUnit::demoBodypack();
    // Makes the simulated unit fail when asked for its description. Its entry then falls back to
    // the text naming device 0.
    undescribed.faults.descriptionFails = true;
    fixture.bridge->plug(undescribed);
    fixture.bridge->plug(SimulatedUnit::demoAircraftPack());
    click(fixture, "bSearchUSBButton");
    auto *devices = fixture.control<QComboBox>("bUSBCombobox");
    QCOMPARE(entries(devices), (QStringList{u"USB device 0 (its description could not be read)"_s,
                                            u"Demo Aircraft Pack"_s}));

    // Each entry still addresses its own unit.
    devices->setCurrentIndex(1);
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(1);
    click(fixture, "bReadButton");
    QCOMPARE(values(fixture, kAircraftPackFields), kDemoAircraftPackValues);
    devices->setCurrentIndex(0);
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(0);
    click(fixture, "bReadButton");
    QCOMPARE(values(fixture, kBodypackFields), kDemoBodypackValues);
    // One information box per read, two in all, and the last one is the read confirmation.
    QCOMPARE(fixture.dialogs->messages.size(), 2);
    QCOMPARE(fixture.dialogs->messages.last().text, Expected::readFromDevice);
}

// Each row sets the bytes of parameter 50 on the demo bodypack. The other columns are the locale
// the window formats with, the expected info labels, and the expected PTT list index.
void WindowCommandsTest::readBodypack_data()
{
    QTest::addColumn<QByteArray>("versionBytes");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("ptt");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The battery voltage follows the decimal separator of the default locale: "3.7 V" in US
    // English and "3,7 V" in the German row.
    QTest::newRow("1.0.5, decimal point") << bytes({1, 0, 5}) << english
                                          << QStringList{u"1.0.5"_s, u"3.7 V"_s, u"57"_s} << 1;
    QTest::newRow("1.0.5, decimal comma") << bytes({1, 0, 5}) << QLocale(QLocale::German, QLocale::Germany)
                                          << QStringList{u"1.0.5"_s, u"3,7 V"_s, u"57"_s} << 1;
    // At version 100 and below the unit is not asked for its PTT selection.
    QTest::newRow("1.0.0, no PTT read") << bytes({1, 0, 0}) << english
                                        << QStringList{u"1.0.0"_s, u"3.7 V"_s, u"57"_s} << 0;
    // The bytes 1, 10, 2 are expected to show as "1.1.02", not as "1.10.2".
    QTest::newRow("1.10.2 shown as 1.1.02") << bytes({1, 10, 2}) << english
                                            << QStringList{u"1.1.02"_s, u"3.7 V"_s, u"57"_s} << 1;
}

// Reads the demo bodypack with the row's version bytes and locale. It checks the fields, the PTT
// list, the labels, their accessible name and the confirmation box.
void WindowCommandsTest::readBodypack()
{
    QFETCH(QByteArray, versionBytes);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, labels);
    QFETCH(int, ptt);
    // Made before the fixture so the window formats its labels with this locale; the destructor
    // restores the old default when the test ends.
    const ScopedLocale userLocale(locale);
    WindowFixture fixture;
    SimulatedUnit unit = SimulatedUnit::demoBodypack();
    // Only parameter 50 changes between rows, so differences in labels and PTT index come from the
    // version alone.
    unit.setParameter(50, versionBytes);
    fixture.bridge->plug(unit);
    click(fixture, "bSearchUSBButton");
    click(fixture, "bReadButton");

    QCOMPARE(values(fixture, kBodypackFields), kDemoBodypackValues);
    // The "1.0.0, no PTT read" row expects index 0, while the other rows expect the index read
    // from the unit.
    QCOMPARE(fixture.control<QComboBox>("yPTT_SelComboBox1")->currentIndex(), ptt);
    QCOMPARE(infoLabels(fixture, 0), labels);
    // A screen reader gets the caption and the value together, e.g. "Battery Voltage: 3.7 V".
    QCOMPARE(QAccessible::queryAccessibleInterface(fixture.control<QLabel>("bv_Batterylabel1"))
                 ->text(QAccessible::Name),
             u"Battery Voltage: "_s + labels[1]);
    // A bodypack read leaves the bodypack tab selected.
    QCOMPARE(fixture.control<QTabWidget>("TabControl")->currentIndex(), 0);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    const ScriptedDialogs::Message &box = fixture.dialogs->messages.first();
    // The box must be owned by the main window, not be parentless.
    QCOMPARE(box.owner, fixture.window.get());
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, u"Information"_s);
    QCOMPARE(box.text, Expected::readFromDevice);
}

// Reads the aircraft pack from entry 1 on tab 1. It checks that only the aircraft pack's labels
// change, while the bodypack tab keeps its placeholders "x.x.x", "0,0V", "0%".
void WindowCommandsTest::readAircraftPack()
{
    const ScopedLocale userLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    WindowFixture fixture;
    fixture.bridge->plug(SimulatedUnit::demoBodypack());
    fixture.bridge->plug(SimulatedUnit::demoAircraftPack());
    click(fixture, "bSearchUSBButton");
    fixture.control<QComboBox>("bUSBCombobox")->setCurrentIndex(1);
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(1);
    click(fixture, "bReadButton");

    QCOMPARE(values(fixture, kAircraftPackFields), kDemoAircraftPackValues);
    QCOMPARE(infoLabels(fixture, 1), (QStringList{u"2.1.0"_s, u"4.1 V"_s, u"63"_s}));
    // The bodypack labels are untouched by an aircraft pack read.
    QCOMPARE(infoLabels(fixture, 0), (QStringList{u"x.x.x"_s, u"0,0V"_s, u"0%"_s}));
    QCOMPARE(fixture.control<QTabWidget>("TabControl")->currentIndex(), 1);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().text, Expected::readFromDevice);
}

// Rows cover a unit that does not match the tab, a read with no selection, and a unit that stops
// answering partway through. Each expects a Critical box with the given text.
void WindowCommandsTest::readFailureChangesNoControl_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("device"); // -1: no search, so no selection
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("message");
    QTest::newRow("aircraft pack on the bodypack tab") << 0 << 1 << false << Expected::wrongDevice;
    QTest::newRow("bodypack on the aircraft pack tab") << 1 << 0 << false << Expected::wrongDevice;
    QTest::newRow("no selection") << 0 << -1 << false << Expected::noProductId;
    // silent makes the bodypack stop answering from exchange 3 on, so the read fails after it has
    // begun talking to the unit.
    QTest::newRow("unit does not answer") << 0 << 0 << true << u"No response from device."_s;
}

// Checks that a failed read leaves every control as it was before: all fields at 0, no PTT
// selection, and placeholder labels. No partial result may be applied.
void WindowCommandsTest::readFailureChangesNoControl()
{
    QFETCH(int, tab);
    QFETCH(int, device);
    QFETCH(bool, silent);
    QFETCH(QString, message);
    WindowFixture fixture;
    SimulatedUnit bodypack = SimulatedUnit::demoBodypack();
    // Only the silent row gets the fault; std::nullopt leaves the unit answering normally.
    bodypack.faults.silentFromExchange = silent ? std::optional(3) : std::nullopt;
    fixture.bridge->plug(bodypack);
    fixture.bridge->plug(SimulatedUnit::demoAircraftPack());
    // With device -1 no search runs, so the device list is empty and Read has no unit to address.
    if (device >= 0) {
        click(fixture, "bSearchUSBButton");
        fixture.control<QComboBox>("bUSBCombobox")->setCurrentIndex(device);
    }
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(tab);
    click(fixture, "bReadButton");

    // Five zeros and three zeros: the untouched starting values of both tabs' fields.
    QCOMPARE(values(fixture, kBodypackFields), QList<int>(5, 0));
    QCOMPARE(values(fixture, kAircraftPackFields), QList<int>(3, 0));
    QCOMPARE(fixture.control<QComboBox>("yPTT_SelComboBox1")->currentIndex(), -1);
    QCOMPARE(infoLabels(fixture, tab), (QStringList{u"x.x.x"_s, u"0,0V"_s, u"0%"_s}));
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    const ScriptedDialogs::Message &box = fixture.dialogs->messages.first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, u"Communication Error"_s);
    QCOMPARE(box.text, message);
}

// Puts a bodypack whose stored settings are all outside the window's field ranges. It checks that
// a read clamps each one and that the box lists every change.
void WindowCommandsTest::readFitsValuesOutsideTheFields()
{
    WindowFixture fixture;
    UnitSettings settings;
    settings[Setting::RfPower] = 200;
    settings[Setting::StartupVolume] = 12;
    settings[Setting::MicSensitivity] = 20;
    settings[Setting::SideTone] = 30;
    settings[Setting::PttSelection] = 5;
    // The returned pointer is needed so parameter 52 can be changed after plugging.
    auto unit = fixture.bridge->plug(SimulatedUnit(PackKind::Bodypack, u"Odd bodypack"_s, settings));
    unit->setParameter(52, bytes({30, 100})); // reads as 30100
    click(fixture, "bSearchUSBButton");
    click(fixture, "bReadButton");

    // Worked through: ID 30100 becomes 9999, RF power 200 becomes 127, startup volume 12 becomes
    // 9, side tone 30 is shown as -24, and mic sensitivity 20 becomes 15. The box states the side
    // tone as "30 changed to 24", without the sign the field shows.
    QCOMPARE(values(fixture, kBodypackFields), (QList<int>{9999, 127, 9, -24, 15}));
    // A stored PTT selection of 5 is shown as list index 1.
    QCOMPARE(fixture.control<QComboBox>("yPTT_SelComboBox1")->currentIndex(), 1);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().icon, QMessageBox::Information);
    // The list of changes follows the box's own order, not the table order of the fields, and ends
    // with PTT Control.
    QCOMPARE(fixture.dialogs->messages.first().text,
             Expected::readFromDevice
                 + u"\n\nSome values were outside the range of their fields and have been changed:\n"
                   u"ID: 30100 changed to 9999\nRF Power: 200 changed to 127\nMic Sensitivity: 20 changed to 15\n"
                   u"Side Tone: 30 changed to 24\nStartup Volume: 12 changed to 9\nPTT Control: 5 changed to 1"_s);
}

void WindowCommandsTest::writeBodypack_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("ptt");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("message");
    // Each row's numbers column is one of these two expected parameter orders, or an empty list.
    const QList<int> &withPtt = FrameOrder::bodypackWrite;
    const QList<int> &withoutPtt = FrameOrder::bodypackWriteWithoutPtt;
    QTest::newRow("x.x.x sends the PTT selection") << u"x.x.x"_s << 1 << withPtt << Expected::written;
    QTest::newRow("1.0.0 does not") << u"1.0.0"_s << 1 << withoutPtt << Expected::written;
    QTest::newRow("1.0.1 does") << u"1.0.1"_s << 0 << withPtt << Expected::written;
    QTest::newRow("1.0.0 needs no PTT choice") << u"1.0.0"_s << -1 << withoutPtt << Expected::written;
    QTest::newRow("x.x.x without PTT choice sends nothing") << u"x.x.x"_s << -1 << QList<int>()
                                                            << kChoosePtt;
}

// Sets the demo values into a blank bodypack and writes them. It checks which parameters are sent,
// the bytes of each, and the box shown.
void WindowCommandsTest::writeBodypack()
{
    QFETCH(QString, version);
    QFETCH(int, ptt);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, message);
    WindowFixture fixture;
    // The unit starts from default settings, so any demo value it receives can only have come from
    // the write.
    const auto unit = fixture.bridge->plug(SimulatedUnit(PackKind::Bodypack, u"Bodypack"_s, UnitSettings()));
    click(fixture, "bSearchUSBButton");
    setValues(fixture, kBodypackFields, kDemoBodypackValues);
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(ptt);
    // No read happens first, so the label text set here is the only thing the write can go by when
    // deciding about the PTT selection.
    fixture.control<QLabel>("bv_SVlabel1")->setText(version);
    click(fixture, "bWritebutton");

    // The pre-write read frames are dropped, so only what is written is compared.
    const QList<QByteArray> frames = writeFrames(unit->receivedFrames());
    // Compares the order of the parameters written with the row's expected order; an empty list
    // means nothing was written.
    QCOMPARE(parameterNumbers(frames), numbers);
    if (!numbers.isEmpty()) {
        // Write frames are summed over their first n + 1 bytes, as the units expect.
        const QMap<int, QByteArray> expected{
            {52, bytes({4, 87, 52, 12, 34, 143})}, {55, bytes({3, 87, 55, 90, 90})}, {58, bytes({3, 87, 58, 6, 90})},
            {56, bytes({3, 87, 56, 7, 90})},       {57, bytes({3, 87, 57, 10, 90})}, {64, bytes({3, 87, 64, ptt, 90})},
            {70, bytes({3, 67, 70, 1, 70})}};
        // Only frames whose parameter appears in the map are compared. Any other parameter in the
        // list is covered by the order check above.
        for (const QByteArray &frame : frames)
            if (expected.contains(frame[2]))
                QCOMPARE(frame, expected[frame[2]]);
    }
    QCOMPARE(shownTexts(fixture), QStringList{message});
    // Information for a successful write, Critical for the missing PTT selection.
    QCOMPARE(fixture.dialogs->messages.first().icon,
             message == Expected::written ? QMessageBox::Information : QMessageBox::Critical);
}

// Writes to the aircraft pack at entry 1 from tab 1 and checks every frame it gets. The ID 42 goes
// out as the bytes 0 and 42.
void WindowCommandsTest::writeAircraftPack()
{
    WindowFixture fixture;
    fixture.bridge->plug(SimulatedUnit::demoBodypack());
    const auto unit = fixture.bridge->plug(SimulatedUnit::demoAircraftPack());
    click(fixture, "bSearchUSBButton");
    fixture.control<QComboBox>("bUSBCombobox")->setCurrentIndex(1);
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(1);
    setValues(fixture, kAircraftPackFields, {42, 100, 3});
    click(fixture, "bWritebutton");

    // The list is compared as a whole, so the aircraft pack must get exactly these four frames and
    // none of the bodypack-only parameters.
    QCOMPARE(writeFrames(unit->receivedFrames()),
             (QList<QByteArray>{bytes({4, 87, 52, 0, 42, 143}), bytes({3, 87, 55, 100, 90}), bytes({3, 87, 58, 3, 90}),
                                bytes({3, 67, 70, 1, 70})}));
    QCOMPARE(shownTexts(fixture), QStringList{Expected::written});
}

// One row writes with a bodypack selected while on the aircraft pack tab. The other writes ID
// 1005, which the message says would read back as a different ID.
void WindowCommandsTest::writeFailure_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("message");
    QTest::newRow("bodypack on the aircraft pack tab") << 1 << 42 << Expected::wrongDevice;
    QTest::newRow("ID that reads back as another")
        << 0 << 1005
        << u"The ID 1005 cannot be stored on the unit: IDs from 1000 to 9999 whose last two digits are 00 to 09 "
           u"read back as another ID. Please choose another ID."_s;
}

// Checks that both refusals happen before anything is sent: the unit receives no frames at all,
// not even the read that comes before a write.
void WindowCommandsTest::writeFailure()
{
    QFETCH(int, tab);
    QFETCH(int, id);
    QFETCH(QString, message);
    WindowFixture fixture;
    const auto unit = fixture.bridge->plug(SimulatedUnit::demoBodypack());
    click(fixture, "bSearchUSBButton");
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(tab);
    // The ID goes into the field of the tab the row selects.
    fixture.control<QSpinBox>(tab == 0 ? "IDnumericUpDown1" : "aIDnumericUpDown1")->setValue(id);
    // A PTT selection is made so the missing-PTT check cannot be the reason the write is refused.
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(0);
    click(fixture, "bWritebutton");

    // The whole frame list is checked, not just writeFrames, so the pre-write read is ruled out
    // too.
    QVERIFY(unit->receivedFrames().isEmpty());
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().icon, QMessageBox::Critical);
    QCOMPARE(fixture.dialogs->messages.first().title, u"Communication Error"_s);
    QCOMPARE(fixture.dialogs->messages.first().text, message);
}

// One row per tab, with the file expected from the demo values and the names of the save and open
// dialogs in the order they are shown.
void WindowCommandsTest::saveAndLoad_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<int>>("saved");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("bodypack") << 0 << kBodypackFields << kDemoBodypackValues << kBodypackExample
                              << QStringList{u"bSaveFileDialog"_s, u"bOpenFileDialog"_s};
    QTest::newRow("aircraft pack") << 1 << kAircraftPackFields << kDemoAircraftPackValues << kAircraftPackExample
                                   << QStringList{u"aSaveFileDialog"_s, u"aOpenFileDialog"_s};
}

// Saves the demo values, reads a unit, overwrites the fields, and loads the file back. It checks
// that the fields return, the read's info labels stay, and the right dialogs and boxes appear.
void WindowCommandsTest::saveAndLoad()
{
    QFETCH(int, tab);
    QFETCH(QStringList, fields);
    QFETCH(QList<int>, saved);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, dialogs);
    const ScopedLocale userLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    WindowFixture fixture;
    const FixtureFolder folder;
    const QString path = folder.path(u"unit.pack"_s);
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(tab);
    setValues(fixture, fields, saved);
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(1);
    // One scripted answer for each file dialog, in order: the save first, then the load, both with
    // the same path.
    fixture.dialogs->fileAnswers = {path, path};
    click(fixture, "bSaveButton");
    // The saved file must equal the example byte for byte.
    QCOMPARE(folder.contents(u"unit.pack"_s), file);

    // Info labels from a read stay as they are through a load.
    fixture.bridge->plug(tab == 0 ? SimulatedUnit::demoBodypack() : SimulatedUnit::demoAircraftPack());
    click(fixture, "bSearchUSBButton");
    click(fixture, "bReadButton");
    const QStringList labels = infoLabels(fixture, tab);
    QCOMPARE(labels.first(), tab == 0 ? u"1.0.5"_s : u"2.1.0"_s);
    // Every field is set to 1 so the load has something to overwrite.
    setValues(fixture, fields, QList<int>(fields.size(), 1));
    click(fixture, "bLoadButton");

    QCOMPARE(values(fixture, fields), saved);
    QCOMPARE(infoLabels(fixture, tab), labels);
    // On the bodypack tab the PTT list ends at index 0 after the load, although index 1 was chosen
    // before the save.
    if (tab == 0)
        QCOMPARE(fixture.control<QComboBox>("yPTT_SelComboBox1")->currentIndex(), 0);
    QCOMPARE(fixture.dialogs->fileDialogsShown, dialogs);
    // Three boxes: the save, the read and the load. The middle one is the read confirmation and is
    // not checked here.
    QCOMPARE(fixture.dialogs->messages.size(), 3);
    QCOMPARE(fixture.dialogs->messages[0].text, Expected::saved);
    QCOMPARE(fixture.dialogs->messages[0].icon, QMessageBox::Information);
    QCOMPARE(fixture.dialogs->messages[2].text, Expected::loaded);
    QCOMPARE(fixture.dialogs->messages[2].icon, QMessageBox::Information);
}

// Each row is a broken bodypack file and the field values expected after the load fails. In the
// first row the first three elements are in table order and are shown. Mic sensitivity then comes
// before side tone, and both of those fields end at 0.
void WindowCommandsTest::failedLoad_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("elements out of order")
        << QByteArray("<Body_Parameters><Unique_ID>4321</Unique_ID><RF_Power>80</RF_Power>"
                      "<Startup_Volume>5</Startup_Volume><Mic_Sensitivity>3</Mic_Sensitivity>"
                      "<Side_Tone>2</Side_Tone></Body_Parameters>")
        << QList<int>{4321, 80, 5, 0, 0};
    // A file that is not a parameter file at all leaves all five fields at 0.
    QTest::newRow("not a parameter file") << QByteArray("hello") << QList<int>{0, 0, 0, 0, 0};
    // An aircraft pack file is refused by the bodypack load, and all five bodypack fields end at
    // 0.
    QTest::newRow("aircraft pack file") << kAircraftPackExample << QList<int>{0, 0, 0, 0, 0};
}

// Loads each broken file after a read of the demo bodypack. It checks the fields, the PTT list and
// labels, and the Critical box that follows the read's box.
void WindowCommandsTest::failedLoad()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, shown);
    const ScopedLocale userLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    WindowFixture fixture;
    fixture.bridge->plug(SimulatedUnit::demoBodypack());
    click(fixture, "bSearchUSBButton");
    click(fixture, "bReadButton");
    const FixtureFolder folder;
    const QString path = folder.path(u"broken.bpack"_s);
    QVERIFY(folder.write(u"broken.bpack"_s, file));
    fixture.dialogs->fileAnswers = {path};
    click(fixture, "bLoadButton");

    QCOMPARE(values(fixture, kBodypackFields), shown);
    QCOMPARE(fixture.control<QComboBox>("yPTT_SelComboBox1")->currentIndex(), 0);
    // The labels from the read survive the failed load unchanged.
    QCOMPARE(infoLabels(fixture, 0), (QStringList{u"1.0.5"_s, u"3.7 V"_s, u"57"_s}));
    QCOMPARE(fixture.dialogs->messages.size(), 2);
    QCOMPARE(fixture.dialogs->messages.last().icon, QMessageBox::Critical);
    QCOMPARE(fixture.dialogs->messages.last().title, u"Communication Error"_s);
    QCOMPARE(fixture.dialogs->messages.last().text, Expected::fileReadFailed);
}

// Loads a bodypack file edited to hold out-of-range values. It checks that they are clamped as on
// a read and that only the changed ones are listed.
void WindowCommandsTest::loadFitsValuesOutsideTheFields()
{
    WindowFixture fixture;
    const FixtureFolder folder;
    const QString path = folder.path(u"edited.bpack"_s);
    QVERIFY(folder.write(u"edited.bpack"_s, bodypackExampleWith({{"Unique_ID", "-5"}, {"RF_Power", "200"},
                                                                 {"Startup_Volume", "9"}, {"Side_Tone", "30"},
                                                                 {"Mic_Sensitivity", "15"}})));
    fixture.dialogs->fileAnswers = {path};
    click(fixture, "bLoadButton");

    // -5 becomes 0, 200 becomes 127, and side tone 30 is shown as -24. Startup volume 9 and mic
    // sensitivity 15 are inside their ranges and stay as they are.
    QCOMPARE(values(fixture, kBodypackFields), (QList<int>{0, 127, 9, -24, 15}));
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    // The box names only the three changed values. Side tone is given without a sign, as "30
    // changed to 24".
    QCOMPARE(fixture.dialogs->messages.first().text,
             Expected::loaded
                 + u"\n\nSome values were outside the range of their fields and have been changed:\n"
                   u"ID: -5 changed to 0\nRF Power: 200 changed to 127\nSide Tone: 30 changed to 24"_s);
}

// One row per tab and file command, each with the dialog expected to open.
void WindowCommandsTest::cancelledFileDialog_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("bodypack save") << 0 << u"bSaveButton"_s << u"bSaveFileDialog"_s;
    QTest::newRow("bodypack load") << 0 << u"bLoadButton"_s << u"bOpenFileDialog"_s;
    QTest::newRow("aircraft pack save") << 1 << u"bSaveButton"_s << u"aSaveFileDialog"_s;
    QTest::newRow("aircraft pack load") << 1 << u"bLoadButton"_s << u"aOpenFileDialog"_s;
}

// No file answer is scripted, and the test expects what a cancelled dialog gives: only the dialog
// opens, no box follows, and nothing on either tab changes.
void WindowCommandsTest::cancelledFileDialog()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    WindowFixture fixture;
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(tab);
    setValues(fixture, kBodypackFields, kDemoBodypackValues);
    setValues(fixture, kAircraftPackFields, kDemoAircraftPackValues);
    click(fixture, qPrintable(button));

    QCOMPARE(fixture.dialogs->fileDialogsShown, QStringList{dialog});
    QVERIFY(fixture.dialogs->messages.isEmpty());
    QCOMPARE(values(fixture, kBodypackFields), kDemoBodypackValues);
    QCOMPARE(values(fixture, kAircraftPackFields), kDemoAircraftPackValues);
    // The PTT list has no selection, because no file was read.
    QCOMPARE(fixture.control<QComboBox>("yPTT_SelComboBox1")->currentIndex(), -1);
}

// Saves to a path inside a folder that does not exist. The file cannot be created, so one Critical
// box with fileWriteFailed is expected.
void WindowCommandsTest::failedSave()
{
    WindowFixture fixture;
    const FixtureFolder folder;
    fixture.dialogs->fileAnswers = {folder.path(u"missing/unit.bpack"_s)};
    click(fixture, "bSaveButton");
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().icon, QMessageBox::Critical);
    QCOMPARE(fixture.dialogs->messages.first().text, Expected::fileWriteFailed);
}

// Each row names the widget that gets the focus, the key and its modifiers, and the file dialogs
// and boxes the key should cause. F2 loads, F3 saves, F4 reads and F5 writes. A function key with
// a modifier, and F6, does nothing. Enter only acts on a focused button, and Escape does nothing.
void WindowCommandsTest::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("fileDialogs");
    QTest::addColumn<QStringList>("messages");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // No file answer is scripted, so a load or save key ends at a cancelled dialog with no box.
    QTest::newRow("F2 loads") << u"bUSBCombobox"_s << int(Qt::Key_F2) << none << QStringList{u"bOpenFileDialog"_s}
                              << QStringList();
    QTest::newRow("F3 saves") << u"bUSBCombobox"_s << int(Qt::Key_F3) << none << QStringList{u"bSaveFileDialog"_s}
                              << QStringList();
    QTest::newRow("F4 reads") << u"IDnumericUpDown1"_s << int(Qt::Key_F4) << none << QStringList()
                              << QStringList{Expected::readFromDevice};
    QTest::newRow("F5 writes") << u"bSearchUSBButton"_s << int(Qt::Key_F5) << none << QStringList()
                               << QStringList{Expected::written};
    QTest::newRow("F4 in the device list") << u"bUSBCombobox"_s << int(Qt::Key_F4) << none << QStringList()
                                           << QStringList{Expected::readFromDevice};
    QTest::newRow("F4 in the PTT list") << u"yPTT_SelComboBox1"_s << int(Qt::Key_F4) << none << QStringList()
                                        << QStringList{Expected::readFromDevice};
    QTest::newRow("Shift+F4") << u"bUSBCombobox"_s << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                              << QStringList() << QStringList();
    QTest::newRow("Ctrl+F4") << u"bUSBCombobox"_s << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::ControlModifier)
                             << QStringList() << QStringList();
    QTest::newRow("Alt+F4") << u"bUSBCombobox"_s << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier)
                            << QStringList() << QStringList();
    QTest::newRow("Ctrl+F2") << u"bUSBCombobox"_s << int(Qt::Key_F2) << Qt::KeyboardModifiers(Qt::ControlModifier)
                             << QStringList() << QStringList();
    QTest::newRow("F6") << u"bUSBCombobox"_s << int(Qt::Key_F6) << none << QStringList() << QStringList();
    QTest::newRow("Enter on the focused button") << u"bReadButton"_s << int(Qt::Key_Return) << none << QStringList()
                                                 << QStringList{Expected::readFromDevice};
    QTest::newRow("Enter in a field") << u"yRF_PowerNumericUpDown"_s << int(Qt::Key_Return) << none << QStringList()
                                      << QStringList();
    QTest::newRow("Escape") << u"bReadButton"_s << int(Qt::Key_Escape) << none << QStringList() << QStringList();
}

// Sends the row's key to the focused widget and checks which dialogs and boxes follow. It also
// checks that no key left any drop-down list open.
void WindowCommandsTest::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, fileDialogs);
    QFETCH(QStringList, messages);
    WindowFixture fixture;
    fixture.bridge->plug(SimulatedUnit::demoBodypack());
    click(fixture, "bSearchUSBButton");
    // A PTT selection is made so the F5 row can write without hitting the missing-PTT check.
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(0);
    // The window must be shown and active, or setFocus would not make the widget the focus widget.
    QVERIFY(fixture.showActive());
    auto *focused = fixture.control<QWidget>(qPrintable(focus));
    focused->setFocus();
    // Guards the premise: the key must reach the intended widget.
    QCOMPARE(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, Qt::Key(key), modifiers);

    QCOMPARE(fixture.dialogs->fileDialogsShown, fileDialogs);
    QCOMPARE(shownTexts(fixture), messages);
    // In Qt, F4 on a combo box normally opens its list. This loop checks that no key, including F4
    // in a list, opened one.
    for (auto *combo : fixture.window->findChildren<QComboBox *>())
        QVERIFY2(!combo->view()->isVisible(), "the key opened a drop-down list");
}

void WindowCommandsTest::functionKeyInAnOpenList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("fileDialogs");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("F4 in the device list") << u"bUSBCombobox"_s << int(Qt::Key_F4) << QStringList()
                                           << QStringList{Expected::readFromDevice};
    QTest::newRow("F4 in the PTT list") << u"yPTT_SelComboBox1"_s << int(Qt::Key_F4) << QStringList()
                                        << QStringList{Expected::readFromDevice};
    QTest::newRow("F2 in the device list") << u"bUSBCombobox"_s << int(Qt::Key_F2)
                                           << QStringList{u"bOpenFileDialog"_s} << QStringList();
    QTest::newRow("F5 in the PTT list") << u"yPTT_SelComboBox1"_s << int(Qt::Key_F5) << QStringList()
                                        << QStringList{Expected::written};
}

void WindowCommandsTest::functionKeyInAnOpenList()
{
    // The open list is a window of its own that takes the keys; the command
    // keys still run their command, and the list closes.
    QFETCH(QString, list);
    // In these rows the key is sent to the open list's view, not to the combo box, since the open
    // list is the widget that receives the keys.
    QFETCH(int, key);
    QFETCH(QStringList, fileDialogs);
    QFETCH(QStringList, messages);
    WindowFixture fixture;
    fixture.bridge->plug(SimulatedUnit::demoBodypack());
    click(fixture, "bSearchUSBButton");
    auto *ptt = fixture.control<QComboBox>("yPTT_SelComboBox1");
    // A PTT selection is made so the F5 row's write succeeds.
    ptt->setCurrentIndex(0);
    QVERIFY(fixture.showActive());
    auto *dropDown = fixture.control<QComboBox>(qPrintable(list));
    dropDown->setFocus();
    dropDown->showPopup();
    // Waits for the popup, because the list may not be visible as soon as showPopup returns.
    QTRY_VERIFY(dropDown->view()->isVisible());
    QTest::keyClick(dropDown->view(), Qt::Key(key));

    // The list must have closed after the command ran.
    QVERIFY(!dropDown->view()->isVisible());
    QCOMPARE(fixture.dialogs->fileDialogsShown, fileDialogs);
    QCOMPARE(shownTexts(fixture), messages);
}

// The row name is also the object name of the field under test, so every tag must match a field
// exactly. Emptied fields other than the IDs become 0 when left; side tone starts at -5 because
// its range does not go above 0.
void WindowCommandsTest::emptyFieldRule_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("yRF_PowerNumericUpDown") << 0 << 5 << 0;
    QTest::newRow("yStartup_VolumeNumericUpDown") << 0 << 5 << 0;
    QTest::newRow("ySide_ToneNumericUpDown") << 0 << -5 << 0;
    QTest::newRow("yMIC_SensitivityNumericUpDown") << 0 << 5 << 0;
    QTest::newRow("aRF_PowerNumericUpDown") << 1 << 5 << 0;
    QTest::newRow("aStartup_VolumeNumericUpDown") << 1 << 5 << 0;
    // The ID fields keep the field's own behaviour: the old value comes back.
    QTest::newRow("IDnumericUpDown1") << 0 << 5 << 5;
    QTest::newRow("aIDnumericUpDown1") << 1 << 5 << 5;
}

void WindowCommandsTest::emptyFieldRule()
{
    QFETCH(int, tab);
    QFETCH(int, before);
    QFETCH(int, after);
    WindowFixture fixture;
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(tab);
    QVERIFY(fixture.showActive());
    // Uses the row tag as the field's object name.
    auto *field = fixture.control<QSpinBox>(QTest::currentDataTag());
    emptyWithKeys(field, before);
    QVERIFY(field->text().isEmpty());

    // Tab moves the focus on, and leaving the field is what applies the rule to the empty text.
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->value(), after);
    // The text is filled in again as well as the value, so the field never stays blank.
    QCOMPARE(field->text(), QString::number(after));
    // The rule fills the field without showing a box.
    QVERIFY(fixture.dialogs->messages.isEmpty());
}

void WindowCommandsTest::functionKeyChecksTheEmptiedField()
{
    // A function key leaves the focus in the field, so the command would read
    // the value from before the field was emptied; the key checks it first.
    WindowFixture fixture;
    QVERIFY(fixture.showActive());
    // RF power is emptied from 90 and then saved with F3.
    auto *field = fixture.control<QSpinBox>("yRF_PowerNumericUpDown");
    emptyWithKeys(field, 90);
    const FixtureFolder folder;
    const QString path = folder.path(u"unit.bpack"_s);
    // The answer for the save dialog that F3 opens.
    fixture.dialogs->fileAnswers = {path};
    QTest::keyClick(field, Qt::Key_F3);

    // The field shows 0 once the key has been handled, and the saved file holds that same 0 rather
    // than the 90 from before it was emptied.
    QCOMPARE(field->text(), u"0"_s);
    QVERIFY(folder.contents(u"unit.bpack"_s).contains("<RF_Power>0</RF_Power>"));
}

void WindowCommandsTest::functionKeyWritesTheEmptiedIdAsShown()
{
    // An emptied ID field keeps its value until it is left; before the command
    // reads it, the field shows that value again, so what it writes is shown.
    WindowFixture fixture;
    // A PTT selection is made further down so the F5 write can go ahead.
    const auto unit = fixture.bridge->plug(SimulatedUnit::demoBodypack());
    click(fixture, "bSearchUSBButton");
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(0);
    QVERIFY(fixture.showActive());
    auto *field = fixture.control<QSpinBox>("IDnumericUpDown1");
    // After this the field is blank, though its value is still 1234.
    emptyWithKeys(field, 1234);
    QVERIFY(field->text().isEmpty());
    QTest::keyClick(field, Qt::Key_F5);

    QCOMPARE(field->text(), u"1234"_s);
    // The focus stays in the field; only its text is filled in again.
    QVERIFY(field->hasFocus());
    const QList<QByteArray> frames = writeFrames(unit->receivedFrames());
    QVERIFY(!frames.isEmpty());
    // The first write frame carries the shown ID 1234 as the data bytes 12 and 34.
    QCOMPARE(frames.first(), bytes({4, 87, 52, 12, 34, 143}));
    QCOMPARE(shownTexts(fixture), QStringList{Expected::written});
}

// Records the override cursor at every frame of a read and checks that each frame went out under a
// wait cursor, and that none is left set after the read.
void WindowCommandsTest::waitCursorWhileTalkingToUnits()
{
    WindowFixture fixture;
    fixture.bridge->plug(SimulatedUnit::demoBodypack());
    click(fixture, "bSearchUSBButton");
    cursorShapesDuringExchanges.clear();
    // The observer is set only around the read, so the search frames are not recorded.
    setFrameObserver(noteCursorShape);
    click(fixture, "bReadButton");
    // Cleared straight away so that no other test records into the list.
    setFrameObserver(nullptr);

    // The list must have entries; an empty list would match the all-wait-cursor list and pass.
    QVERIFY(!cursorShapesDuringExchanges.isEmpty());
    QCOMPARE(cursorShapesDuringExchanges, QList<int>(cursorShapesDuringExchanges.size(), int(Qt::WaitCursor)));
    // The override cursor is gone once the command has finished.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Each row types text into one field and finishes it with the row's key, then gives the value the
// field should show. For F5 rows it also gives the data bytes the unit should end up storing.
// Worked rows: "1x2" gives 12, because the x is refused. "-123456" gives 9999, because the sign
// and the sixth digit are refused and 12345 is clamped. Side tone 5 becomes 0, and side tone -25
// becomes -24 and is stored as 24.
void WindowCommandsTest::typedValuesAreClamped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // what validates the field: Tab, or F3 or F5, which keep the focus in it
    QTest::addColumn<int>("shown");
    QTest::addColumn<QByteArray>("sent"); // the data bytes that F5 writes; not checked when empty
    const int tab = Qt::Key_Tab;
    const int f3 = Qt::Key_F3;
    const int f5 = Qt::Key_F5;
    QTest::newRow("ID 12345") << u"IDnumericUpDown1"_s << u"12345"_s << tab << 9999 << QByteArray();
    QTest::newRow("ID, a sixth digit and a sign are refused")
        << u"IDnumericUpDown1"_s << u"-123456"_s << tab << 9999 << QByteArray();
    // ID 42 is stored as the two bytes 0 and 42.
    QTest::newRow("ID 42, F5") << u"IDnumericUpDown1"_s << u"42"_s << f5 << 42 << bytes({0, 42});
    // The clamped 9999 is stored as 99 and 99.
    QTest::newRow("ID 12345, F5") << u"IDnumericUpDown1"_s << u"12345"_s << f5 << 9999 << bytes({99, 99});
    QTest::newRow("RF power 200") << u"yRF_PowerNumericUpDown"_s << u"200"_s << tab << 127 << QByteArray();
    QTest::newRow("RF power 128") << u"yRF_PowerNumericUpDown"_s << u"128"_s << tab << 127 << QByteArray();
    QTest::newRow("RF power 1x2") << u"yRF_PowerNumericUpDown"_s << u"1x2"_s << tab << 12 << QByteArray();
    QTest::newRow("RF power 200, F5") << u"yRF_PowerNumericUpDown"_s << u"200"_s << f5 << 127 << bytes({127});
    QTest::newRow("RF power 200, F3") << u"yRF_PowerNumericUpDown"_s << u"200"_s << f3 << 127 << QByteArray();
    QTest::newRow("startup volume 10") << u"yStartup_VolumeNumericUpDown"_s << u"10"_s << tab << 9 << QByteArray();
    QTest::newRow("startup volume 10, F5") << u"yStartup_VolumeNumericUpDown"_s << u"10"_s << f5 << 9 << bytes({9});
    QTest::newRow("side tone -25") << u"ySide_ToneNumericUpDown"_s << u"-25"_s << tab << -24 << QByteArray();
    QTest::newRow("side tone -7") << u"ySide_ToneNumericUpDown"_s << u"-7"_s << tab << -7 << QByteArray();
    QTest::newRow("side tone 5") << u"ySide_ToneNumericUpDown"_s << u"5"_s << tab << 0 << QByteArray();
    QTest::newRow("side tone -25, F5") << u"ySide_ToneNumericUpDown"_s << u"-25"_s << f5 << -24 << bytes({24});
    QTest::newRow("mic sensitivity 16") << u"yMIC_SensitivityNumericUpDown"_s << u"16"_s << tab << 15 << QByteArray();
    QTest::newRow("mic sensitivity 999") << u"yMIC_SensitivityNumericUpDown"_s << u"999"_s << tab << 15
                                         << QByteArray();
    QTest::newRow("aircraft pack ID 12345") << u"aIDnumericUpDown1"_s << u"12345"_s << tab << 9999 << QByteArray();
    QTest::newRow("aircraft pack RF power 200") << u"aRF_PowerNumericUpDown"_s << u"200"_s << tab << 127
                                                << QByteArray();
    QTest::newRow("aircraft pack startup volume 10") << u"aStartup_VolumeNumericUpDown"_s << u"10"_s << tab << 9
                                                     << QByteArray();
}

// Types the row's text into a field, finishes it with Tab, F3 or F5, and checks what the field
// shows. For F3 it also checks the saved file, and for F5 the bytes the simulated bodypack now
// stores.
void WindowCommandsTest::typedValuesAreClamped()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, shown);
    QFETCH(QByteArray, sent);
    WindowFixture fixture;
    // A blank bodypack, so that any stored bytes checked later come from this write.
    const auto unit = fixture.bridge->plug(SimulatedUnit(PackKind::Bodypack, u"Bodypack"_s, UnitSettings()));
    click(fixture, "bSearchUSBButton");
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(0);
    // Every aircraft pack field name starts with 'a' and no bodypack field does, so the first
    // letter picks the tab. The aircraft rows all use Tab and send nothing, so the bodypack unit
    // is never written from the aircraft tab.
    const bool aircraftPack = field.startsWith(u'a');
    fixture.control<QTabWidget>("TabControl")->setCurrentIndex(aircraftPack ? 1 : 0);
    const FixtureFolder folder;
    // Only the F3 rows open a save dialog and use this answer.
    fixture.dialogs->fileAnswers = {folder.path(u"unit.bpack"_s)};
    QVERIFY(fixture.showActive());
    auto *spinBox = fixture.control<QSpinBox>(qPrintable(field));
    spinBox->setFocus();
    spinBox->selectAll();
    // The text is typed into the spin box's line edit one character at a time, so its validator
    // can refuse characters as they arrive.
    QTest::keyClicks(spinBox->findChild<QLineEdit *>(), typed);
    QTest::keyClick(spinBox, Qt::Key(key));

    QCOMPARE(spinBox->value(), shown);
    QCOMPARE(spinBox->text(), QString::number(shown));
    // The only F3 row is RF power 200, so the file must hold the clamped 127.
    if (key == Qt::Key_F3)
        QVERIFY(folder.contents(u"unit.bpack"_s).contains("<RF_Power>127</RF_Power>"));
    if (!sent.isEmpty()) {
        // Finds the bodypack table row whose field name is this field, then asks settingInfo for
        // that setting's parameter number. This is how the test knows which stored parameter to
        // read back from the unit.
        const auto &rows = USBConfiguration::kSettingRows[std::size_t(PackKind::Bodypack)];
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const USBConfiguration::SettingRow &r) {
            return field == QLatin1String(r.field);
        });
        // Fails the test instead of dereferencing end() when no table row has this field name.
        QVERIFY(row != rows.end());
        QCOMPARE(unit->parameter(settingInfo(row->setting).parameter), sent);
        QCOMPARE(shownTexts(fixture), QStringList{Expected::written});
    }
}

// before is what happens after the read of device 0. writeTo is the entry written to, answers are
// the scripted replies to the confirmation, and the last two columns say whether a question is
// expected and whether the unit gets writes. A Load, or a typed ID, writes without asking. An edit
// of another setting, or a new search, still asks.
void WindowCommandsTest::confirmWriteToAnotherUnit_data()
{
    QTest::addColumn<QString>("before"); // what happens after the read of device 0
    QTest::addColumn<int>("writeTo");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("same unit") << u"nothing"_s << 0 << QList<bool>() << false << true;
    QTest::newRow("another unit, Yes") << u"nothing"_s << 1 << QList<bool>{true} << true << true;
    QTest::newRow("another unit, No") << u"nothing"_s << 1 << QList<bool>{false} << true << false;
    QTest::newRow("after a Load") << u"load"_s << 1 << QList<bool>() << false << true;
    QTest::newRow("after an edit of another setting") << u"edit"_s << 1 << QList<bool>{true} << true << true;
    QTest::newRow("after the ID is typed") << u"edit ID"_s << 1 << QList<bool>() << false << true;
    QTest::newRow("after a new search") << u"search"_s << 1 << QList<bool>{true} << true << true;
}

// Reads device 0, does the row's step, and writes to the row's device. It checks whether a
// confirmation is asked, its owner, title and text, and whether anything reaches the target unit.
void WindowCommandsTest::confirmWriteToAnotherUnit()
{
    QFETCH(QString, before);
    QFETCH(int, writeTo);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    WindowFixture fixture;
    // Two units of one kind: the same description, only their places differ.
    const QList<std::shared_ptr<SimulatedUnit>> units{fixture.bridge->plug(SimulatedUnit::demoBodypack()),
                                                      fixture.bridge->plug(SimulatedUnit::demoBodypack())};
    // The read of device 0 records which unit and ID the shown values came from.
    click(fixture, "bSearchUSBButton");
    click(fixture, "bReadButton");
    const FixtureFolder folder;
    if (before == u"load") {
        QVERIFY(folder.write("crew.bpack", kBodypackExample));
        fixture.dialogs->fileAnswers = {folder.path("crew.bpack")};
        click(fixture, "bLoadButton");
    } else if (before == u"edit") {
        fixture.control<QSpinBox>("yRF_PowerNumericUpDown")->setValue(50);
    } else if (before == u"edit ID") {
        // 1235 differs from the 1234 read from device 0.
        fixture.control<QSpinBox>("IDnumericUpDown1")->setValue(1235);
    } else if (before == u"search") {
        click(fixture, "bSearchUSBButton");
    }
    // Chooses the write target only after the row's step, so a new search cannot reset the choice.
    fixture.control<QComboBox>("bUSBCombobox")->setCurrentIndex(writeTo);
    // The read's box is dropped, so only the boxes of the write remain.
    fixture.dialogs->messages.clear();
    // Scripted replies to the confirmation, used in order. Rows that expect no question give none.
    fixture.dialogs->questionAnswers = answers;
    click(fixture, "bWritebutton");

    QCOMPARE(fixture.dialogs->questions.size(), asked ? 1 : 0);
    if (asked) {
        const ScriptedDialogs::Message &question = fixture.dialogs->questions.first();
        QCOMPARE(question.owner, fixture.window.get());
        QCOMPARE(question.title, u"Confirm Write"_s);
        // Each unit as the device list shows it.
        const auto *devices = fixture.control<QComboBox>("bUSBCombobox");
        // Names both entries as the device list shows them, with the ID 1234 from the read. The
        // two demo bodypacks have the same description and differ only by device number.
        const QString expected = u"The values shown were read from\n%1 on device 0, ID 1234.\n\n"
                                 u"Write them to %2 on device 1?"_s.arg(devices->itemText(0), devices->itemText(1));
        QCOMPARE(question.text, expected);
    }
    // No ends the command: nothing is read, backed up or written, and no box follows.
    QCOMPARE(!writeFrames(units[writeTo]->receivedFrames()).isEmpty(), written);
    QCOMPARE(shownTexts(fixture), written ? QStringList{Expected::written} : QStringList());
    // After a No, the target unit has received no frames of any kind.
    if (!written)
        QCOMPARE(units[writeTo]->receivedFrames(), QList<QByteArray>());
}

// Points the backup folder at a temporary folder and writes to a bodypack whose version reads
// 1.0.0. It checks the frame order, that the controls are untouched, and the backup file's name
// and JSON contents. It also checks that the write box names the backup's native path.
void WindowCommandsTest::backupBeforeWrite()
{
    const FixtureFolder folder;
    // Set before the fixture so the window uses this folder for its backup.
    const ScopedEnvironment backupFolder("NERIO_BACKUP_DIR", QFile::encodeName(folder.path("backups")));
    WindowFixture fixture;
    SimulatedUnit older = SimulatedUnit::demoBodypack();
    // Parameter 50 gives this unit version 1.0.0, which the backup records, while the label the
    // write goes by stays x.x.x.
    older.setParameter(50, bytes({1, 0, 0}));
    const auto unit = fixture.bridge->plug(older);
    click(fixture, "bSearchUSBButton");
    // Only RF power, at 50, differs from the demo bodypack's stored values, so the backup shows
    // what the unit held and not what was typed.
    setValues(fixture, kBodypackFields, {1234, 50, 6, -10, 7});
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(0);
    click(fixture, "bWritebutton");

    // The whole set is read first, then written; the version shown (none read,
    // so x.x.x) still decides that the PTT selection is written.
    QCOMPARE(parameterNumbers(unit->receivedFrames()),
             FrameOrder::bodypackSettings + FrameOrder::versionBatteryRssi + FrameOrder::bodypackWrite);
    // The pre-write read does not put its results into the labels or the fields.
    QCOMPARE(infoLabels(fixture, 0), (QStringList{u"x.x.x"_s, u"0,0V"_s, u"0%"_s}));
    QCOMPARE(values(fixture, kBodypackFields), (QList<int>{1234, 50, 6, -10, 7}));

    const QStringList saved = QDir(folder.path("backups")).entryList(QDir::Files);
    QCOMPARE(saved.size(), 1);
    // The name is eight digits, T, six digits and Z, then the unit kind, the device index and the
    // ID read.
    QVERIFY2(QRegularExpression(u"^\\d{8}T\\d{6}Z-bodypack-device0-id1234\\.json$"_s).match(saved.first()).hasMatch(),
             qPrintable(saved.first()));
    // What the unit held before the write, as nerio-cli's backups hold it.
    QJsonObject backup = QJsonDocument::fromJson(folder.contents(u"backups/"_s + saved.first())).object();
    // The saved_at time is different on each run, so it is checked as a string and taken out
    // before the whole object is compared.
    QVERIFY(backup.take(u"saved_at"_s).isString());
    // The demo bodypack holds the bodypack example's settings.
    QJsonObject expected = settingsJson(kBodypackExampleValues);
    // Adds the fields that hold more than the settings: format 1, kind, device, PTT selection, sv,
    // version, battery voltage and RSSI, with the values the demo bodypack reports.
    for (const auto &[key, value] : std::initializer_list<std::pair<QString, QJsonValue>>{
             {u"format"_s, 1}, {u"kind"_s, u"bodypack"_s}, {u"device"_s, 0}, {u"ptt_sel"_s, 0}, {u"sv"_s, u"100"_s},
             {u"version"_s, u"1.0.0"_s}, {u"batt_voltage"_s, u"3.7"_s}, {u"rssi"_s, 57}})
        expected.insert(key, value);
    QCOMPARE(backup, expected);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().icon, QMessageBox::Information);
    const QString path = QDir::toNativeSeparators(folder.path(u"backups/"_s + saved.first()));
    // The box is the written text followed by a line naming the backup with native separators.
    QCOMPARE(fixture.dialogs->messages.first().text, Expected::written + u"\nBackup: "_s + path);
}

// Two ways the backup can fail before a write: the backup path is a file, or the unit stops
// answering during the pre-write read. message is matched as a regular expression, because the
// file row's text holds a path and a system error.
void WindowCommandsTest::noWriteWithoutBackup_data()
{
    QTest::addColumn<bool>("folderIsAFile");
    QTest::addColumn<bool>("silentUnit");
    QTest::addColumn<QString>("message"); // a regular expression
    QTest::newRow("backup folder is a file")
        << true << false
        << u"^The backup could not be saved in .*/backups: .+\\. Nothing was written to the unit\\.$"_s;
    QTest::newRow("pre-write read fails") << false << true << u"^No response from device\\.$"_s;
}

// Checks that without a backup nothing is written. A single Critical box explains why, and no
// backup folder or file is left behind.
void WindowCommandsTest::noWriteWithoutBackup()
{
    QFETCH(bool, folderIsAFile);
    QFETCH(bool, silentUnit);
    QFETCH(QString, message);
    const FixtureFolder folder;
    // A plain file named backups takes the folder's place, so the folder cannot be created.
    if (folderIsAFile)
        QVERIFY(folder.write("backups", "not a folder"));
    const ScopedEnvironment backupFolder("NERIO_BACKUP_DIR", QFile::encodeName(folder.path("backups")));
    WindowFixture fixture;
    SimulatedUnit bodypack = SimulatedUnit::demoBodypack();
    // The unit stops answering from exchange 3 on, so the pre-write read fails.
    bodypack.faults.silentFromExchange = silentUnit ? std::optional(3) : std::nullopt;
    const auto unit = fixture.bridge->plug(bodypack);
    click(fixture, "bSearchUSBButton");
    // A PTT selection is made so the missing-PTT check does not stop the write first.
    fixture.control<QComboBox>("yPTT_SelComboBox1")->setCurrentIndex(0);
    click(fixture, "bWritebutton");

    QCOMPARE(writeFrames(unit->receivedFrames()), QList<QByteArray>());
    // When the read fails, not even the backup folder is created. When the folder is a file, that
    // file is the only entry.
    QCOMPARE(folder.dir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             folderIsAFile ? QStringList{u"backups"_s} : QStringList());
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().icon, QMessageBox::Critical);
    QVERIFY2(QRegularExpression(message).match(fixture.dialogs->messages.first().text).hasMatch(),
             qPrintable(fixture.dialogs->messages.first().text));
}

// QTEST_MAIN creates a QApplication before the tests run, which the widgets need, unlike the
// application-less main used by tst_configurationtool.
QTEST_MAIN(WindowCommandsTest)
#include "tst_windowcommands.moc"
