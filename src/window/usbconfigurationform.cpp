// The window's construction: every control built once, and each file dialog
// on its first use.

#include "usbconfigurationform.h"

#include "clampingspinbox.h"
#include "filedialogfilter.h"
#include "formlayout.h"
#include "packparameters/tabletext.h"
#include "windowtext.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <array>
#include <tuple>

namespace USBConfiguration {

namespace {

// Wide enough for the names, sizes and dates of the files, at the base cell.
constexpr QSize kFileDialogSize(800, 500);

// The filters as the dialogs' designer wrote them: description, bar, pattern.
const QString kBodypackSaveFilter = QStringLiteral("Bodypack Parameter (*.bpack) | *.bpack");
const QString kBodypackOpenFilter = QStringLiteral("Bodypack Parameters (*.bpack) | *.bpack");
const QString kAircraftPackSaveFilter = QStringLiteral("Aircraftpack Parameters (*.apack) | *.apack");
const QString kAircraftPackOpenFilter = QStringLiteral("Aircraftpack Parameters (*.apack) | *.apack");

struct Place
{
    int x;
    int y;
    int width;
    int height;
};

template <typename Control>
Control *placed(Control *control, const char *name, const FormScale &scale, Place place, int tab)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(scale.rect(place.x, place.y, place.width, place.height));
    setTabIndex(control, tab);
    return control;
}

QGroupBox *groupBox(QWidget *parent, const char *name, const QString &caption, const FormScale &scale, Place place,
                    int tab)
{
    return placed(new QGroupBox(caption, parent), name, scale, place, tab);
}

// Labels size themselves to their text; only their position is laid out.
QLabel *label(QWidget *parent, const char *name, const QString &text, const FormScale &scale, int x, int y, int tab)
{
    QLabel *control = placed(new QLabel(parent), name, scale, {x, y, 0, 0}, tab);
    setAutoSizedText(control, text);
    return control;
}

// An Info group's values and captions, in the order in which they are added:
// the RSSI, battery voltage and version values, then the same three captions.
// Every tab has them at the same places.
std::tuple<QLabel *, QLabel *, QLabel *, QLabel *, QLabel *, QLabel *>
infoLabels(QGroupBox *group, const std::array<const char *, 6> &names, const FormScale &scale)
{
    using TabGeometry::captionTop;
    const std::tuple labels{label(group, names[0], {}, scale, 134, captionTop(2), 6),
                            label(group, names[1], {}, scale, 134, captionTop(1), 5),
                            label(group, names[2], {}, scale, 134, captionTop(0), 4),
                            label(group, names[3], qText(InfoCaptions::rssi), scale, 11, captionTop(2), 3),
                            label(group, names[4], qText(InfoCaptions::batteryVoltage), scale, 11, captionTop(1), 2),
                            label(group, names[5], qText(InfoCaptions::softwareVersion), scale, 11, captionTop(0), 0)};
    const auto [rssi, battery, version, rssiCaption, batteryCaption, versionCaption] = labels;
    ReportedValue{rssiCaption, rssi}.show(QStringLiteral("0%"));
    ReportedValue{batteryCaption, battery}.show(QStringLiteral("0,0V"));
    ReportedValue{versionCaption, version}.show(QStringLiteral("x.x.x"));
    return labels;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const FormScale &scale, Place place,
                    int tab)
{
    QPushButton *control = placed(new QPushButton(caption, parent), name, scale, place, tab);
    // Enter presses the button that has the focus, and only that one.
    control->setAutoDefault(true);
    growToWidth(control, captionWidth(control));
    return control;
}

// A row's field: every field ends at the same right edge, and 18 below its
// caption's top.
template <typename Control>
Control *rowField(QWidget *parent, const SettingRow &row, const FormScale &scale, int width, int height)
{
    constexpr int rightEdge = 253;
    return placed(new Control(parent), row.field, scale,
                  {rightEdge - width, TabGeometry::fieldTop(row.line, height), width, height}, row.fieldTab);
}

// The field of a counted setting, with the setting's range; a setting shown
// negated runs from minus its maximum to 0.
QSpinBox *numericField(QWidget *parent, const SettingRow &row, const FormScale &scale)
{
    QSpinBox *control = rowField<ClampingSpinBox>(parent, row, scale, 100, 20);
    const SettingInfo &info = settingInfo(row.setting);
    if (info.shownNegated)
        control->setRange(-info.maximum, -info.minimum);
    else
        control->setRange(info.minimum, info.maximum);
    control->setValue(0);
    return control;
}

// The field of a setting chosen from a list: wider than a numeric field, no
// entry chosen at first, all entries shown when open, in the window's colour.
QComboBox *choiceField(QWidget *parent, const SettingRow &row, const FormScale &scale)
{
    QComboBox *control = rowField<QComboBox>(parent, row, scale, 126, 21);
    const std::span<const SettingChoice> choices = settingInfo(row.setting).choices;
    for (const SettingChoice &choice : choices)
        control->addItem(qText(choice.caption));
    control->setCurrentIndex(-1);
    control->setMaxVisibleItems(int(choices.size()));
    QPalette windowColoured = control->palette();
    windowColoured.setColor(QPalette::Button, windowColoured.color(QPalette::Base));
    control->setPalette(windowColoured);
    growToWidth(control, control->sizeHint().width());
    return control;
}

// The caption of a setting's field, which names the field for screen readers;
// the field's tooltip tells what the setting sets and its range.
void addCaption(QWidget *parent, const SettingRow &row, QWidget *field, const FormScale &scale)
{
    QLabel *caption = label(parent, row.caption, qText(settingInfo(row.setting).caption), scale, 6,
                            TabGeometry::captionTop(row.line), row.captionTab);
    nameAfterCaption(field, caption);
    const auto *number = qobject_cast<QSpinBox *>(field);
    field->setToolTip(number ? WindowText::settingToolTip(row.setting, number->minimum(), number->maximum())
                             : WindowText::settingToolTip(row.setting));
}

// The kind's rows in its Settings group; the fields by setting.
std::array<QWidget *, kSettingCount> settingRows(QGroupBox *group, PackKind kind, const FormScale &scale)
{
    std::array<QWidget *, kSettingCount> fields{};
    for (const SettingRow &row : kSettingRows[std::size_t(kind)]) {
        QWidget *field = settingInfo(row.setting).choices.empty()
                             ? static_cast<QWidget *>(numericField(group, row, scale))
                             : choiceField(group, row, scale);
        addCaption(group, row, field, scale);
        fields[std::size_t(row.setting)] = field;
    }
    return fields;
}

} // namespace

QFileDialog &USBConfigurationForm::fileDialog(const FileDialogSlot &slot)
{
    if (QFileDialog *made = *slot.dialog)
        return *made;
    auto *dialog = new QFileDialog(this);
    dialog->setObjectName(QLatin1String(slot.name));
    dialog->setAcceptMode(slot.mode);
    dialog->setFileMode(slot.mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilters(qtNameFilters(slot.filter));
    // A name typed without extension gets the filter's, so that the file shows
    // up in the open dialog's filter later.
    dialog->setDefaultSuffix(defaultSuffix(slot.filter));
    const QSize wanted = FormScale(fontMetrics()).size(kFileDialogSize.width(), kFileDialogSize.height());
    dialog->resize(fittedToScreen(*this, wanted));
    *slot.dialog = dialog;
    return *dialog;
}

USBConfigurationForm::USBConfigurationForm(std::unique_ptr<UserDialogs> dialogs)
    : m_dialogs(std::move(dialogs))
{
    InitializeComponent();
    // The function keys are taken before the focused control sees them, and
    // a field is checked before it loses the focus.
    qApp->installEventFilter(this);
}

USBConfigurationForm::~USBConfigurationForm()
{
    qApp->removeEventFilter(this);
}

void USBConfigurationForm::InitializeComponent()
{
    const FormScale scale(fontMetrics());

    groupBox3 = groupBox(this, "groupBox3", QStringLiteral("Actions"), scale, {12, 12, 600, 98}, 0);
    label2 = label(groupBox3, "label2", QStringLiteral("USB Devices"), scale, 6, 26, 28);
    bSearchUSBButton = button(groupBox3, "bSearchUSBButton", QStringLiteral("Search for USB Devices"), scale,
                              {347, 18, 143, 23}, 1);
    bUSBCombobox = placed(new QComboBox(groupBox3), "bUSBCombobox", scale, {127, 20, 166, 21}, 0);
    bUSBCombobox->setEditable(true);
    // Typed text picks nothing: entries come from the search only.
    bUSBCombobox->setInsertPolicy(QComboBox::NoInsert);
    // A long description shows from its start.
    QLineEdit *deviceText = bUSBCombobox->lineEdit();
    connect(bUSBCombobox, &QComboBox::currentIndexChanged, deviceText,
            [deviceText] { deviceText->setCursorPosition(0); });
    bWritebutton = button(groupBox3, "bWritebutton", QStringLiteral("F5 Write Parameters"), scale,
                          {417, 59, 118, 23}, 5);
    bReadButton = button(groupBox3, "bReadButton", QStringLiteral("F4 Read Parameters"), scale,
                         {289, 59, 118, 23}, 4);
    bSaveButton = button(groupBox3, "bSaveButton", QStringLiteral("F3 Save to File"), scale, {156, 59, 118, 23}, 3);
    bLoadButton = button(groupBox3, "bLoadButton", QStringLiteral("F2 Load from File"), scale, {21, 59, 118, 23}, 2);
    nameAfterCaption(bUSBCombobox, label2);
    for (const CommandKey &command : commandKeys())
        command.button->setToolTip(WindowText::commandToolTip(command.help, command.key));

    TabControl = placed(new QTabWidget(this), "TabControl", scale, {12, TabGeometry::kTabTop, 600, TabGeometry::kTabHeight}, 1);
    yTabPage = new QWidget;
    yTabPage->setObjectName(QStringLiteral("yTabPage"));
    setTabIndex(yTabPage, 1);
    TabControl->addTab(yTabPage, QStringLiteral("Bodypack Parameters"));
    aTabPage = new QWidget;
    aTabPage->setObjectName(QStringLiteral("aTabPage"));
    setTabIndex(aTabPage, 3);
    TabControl->addTab(aTabPage, QStringLiteral("Aircraftpack Parameters"));

    using TabGeometry::groupHeight;
    using TabGeometry::kGroupTop;
    const int bodypackHeight = groupHeight(PackKind::Bodypack);
    yRadioGroupBox =
        groupBox(yTabPage, "yRadioGroupBox", QStringLiteral("Info"), scale, {305, kGroupTop, 265, bodypackHeight}, 10);
    yGeneralGroupBox = groupBox(yTabPage, "yGeneralGroupBox", QStringLiteral("Settings"), scale,
                                {17, kGroupTop, 265, bodypackHeight}, 9);
    const auto bodypackFields = settingRows(yGeneralGroupBox, PackKind::Bodypack, scale);
    std::tie(bv_RSSIlabel1, bv_Batterylabel1, bv_SVlabel1, b_RSSIlabel1, b_Batterylabel1, b_SVlabel1) =
        infoLabels(yRadioGroupBox,
                   {"bv_RSSIlabel1", "bv_Batterylabel1", "bv_SVlabel1", "b_RSSIlabel1", "b_Batterylabel1", "b_SVlabel1"},
                   scale);

    const int aircraftPackHeight = groupHeight(PackKind::AircraftPack);
    groupBox1 =
        groupBox(aTabPage, "groupBox1", QStringLiteral("Info"), scale, {305, kGroupTop, 265, aircraftPackHeight}, 24);
    aGeneralGroupBox = groupBox(aTabPage, "aGeneralGroupBox", QStringLiteral("Settings"), scale,
                                {17, kGroupTop, 265, aircraftPackHeight}, 11);
    std::tie(av_RSSIlabel1, av_Batterylabel3, Av_SVlabel4, a_RSSIlabel5, A_Batterylabel6, a_SVlabel7) =
        infoLabels(groupBox1,
                   {"av_RSSIlabel1", "av_Batterylabel3", "Av_SVlabel4", "a_RSSIlabel5", "A_Batterylabel6", "a_SVlabel7"},
                   scale);
    const auto aircraftPackFields = settingRows(aGeneralGroupBox, PackKind::AircraftPack, scale);

    m_tabs = {{
        {PackKind::Bodypack, yTabPage,
         {"bSaveFileDialog", QFileDialog::AcceptSave, kBodypackSaveFilter, &bSaveFileDialog},
         {"bOpenFileDialog", QFileDialog::AcceptOpen, kBodypackOpenFilter, &bOpenFileDialog}, bodypackFields,
         {b_SVlabel1, bv_SVlabel1}, {b_Batterylabel1, bv_Batterylabel1}, {b_RSSIlabel1, bv_RSSIlabel1}},
        {PackKind::AircraftPack, aTabPage,
         {"aSaveFileDialog", QFileDialog::AcceptSave, kAircraftPackSaveFilter, &aSaveFileDialog},
         {"aOpenFileDialog", QFileDialog::AcceptOpen, kAircraftPackOpenFilter, &aOpenFileDialog}, aircraftPackFields,
         {a_SVlabel7, Av_SVlabel4}, {A_Batterylabel6, av_Batterylabel3}, {a_RSSIlabel5, av_RSSIlabel1}},
    }};

    setObjectName(QStringLiteral("USBConfigurationForm"));
    using TabGeometry::kClientSize;
    using TabGeometry::kLargestClientSize;
    resize(scale.size(kClientSize.width(), kClientSize.height()));
    setMinimumSize(scale.size(kClientSize.width(), kClientSize.height()));
    setMaximumSize(scale.size(kLargestClientSize.width(), kLargestClientSize.height()));
    chainFocusByTabIndex(this);
    bUSBCombobox->setFocus();

    // An ID the user types is the one meant for whatever unit is selected.
    // Other edits leave the read unit's ID in the tab, and writing that to
    // another unit gives two units one ID, so they still ask.
    for (const PackTab &tab : m_tabs) {
        auto &source = m_shownValuesFrom[std::size_t(tab.kind)];
        if (auto *id = qobject_cast<QSpinBox *>(tab.field(Setting::Id)))
            connect(id, &QSpinBox::valueChanged, this, [&source] { source.reset(); });
    }

    connect(bSearchUSBButton, &QPushButton::clicked, this, &USBConfigurationForm::bSearchUSBButton_Click);
    connect(bReadButton, &QPushButton::clicked, this, &USBConfigurationForm::bReadButton_Click);
    connect(bWritebutton, &QPushButton::clicked, this, &USBConfigurationForm::bWriteButton_Click);
    connect(bSaveButton, &QPushButton::clicked, this, &USBConfigurationForm::bSaveButton_Click);
    connect(bLoadButton, &QPushButton::clicked, this, &USBConfigurationForm::bLoadButton_Click);
}

} // namespace USBConfiguration
