#pragma once

// The rows of each tab's Settings group, and the window's geometry that
// follows from their number: the rows' places, the group and tab heights, the
// client size and the size limits, at the 6 x 13 base cell.

#include "packparameters/packkinds.h"

#include <QSize>

#include <algorithm>
#include <array>
#include <span>

namespace USBConfiguration {

// A setting's row: its field and its caption, named as the designer named
// them, with their tab indexes, and its line on screen counted from the top.
struct SettingRow
{
    Setting setting;
    int line;
    const char *field;
    int fieldTab;
    const char *caption;
    int captionTab;
};

// Each tab's rows in the order in which their controls are added, which
// decides the focus order among fields of equal tab index.
inline constexpr std::array kBodypackRows{
    SettingRow{Setting::PttSelection, 5, "yPTT_SelComboBox1", 26, "label1", 24},
    SettingRow{Setting::MicSensitivity, 4, "yMIC_SensitivityNumericUpDown", 21, "yMIC_SensitivityLabel", 1},
    SettingRow{Setting::StartupVolume, 2, "yStartup_VolumeNumericUpDown", 21, "yStartup_VolumeLabel", 1},
    SettingRow{Setting::SideTone, 3, "ySide_ToneNumericUpDown", 21, "ySide_ToneLabel", 1},
    SettingRow{Setting::Id, 0, "IDnumericUpDown1", 22, "yIDLabel", 1},
    SettingRow{Setting::RfPower, 1, "yRF_PowerNumericUpDown", 21, "yRF_powerLabel", 4},
};
inline constexpr std::array kAircraftPackRows{
    SettingRow{Setting::StartupVolume, 2, "aStartup_VolumeNumericUpDown", 21, "aStartup_VolumeLabel", 1},
    SettingRow{Setting::Id, 0, "aIDnumericUpDown1", 23, "aIDlabel", 1},
    SettingRow{Setting::RfPower, 1, "aRF_PowerNumericUpDown", 21, "aRF_PowerLabel", 4},
};

// Indexed by PackKind.
inline constexpr std::array<std::span<const SettingRow>, 2> kSettingRows{kBodypackRows, kAircraftPackRows};

namespace RowCheck {
// A row for each setting of the kind and for nothing else, each on a line of
// its own, the lines without gaps.
constexpr bool rowsMatchKind(const PackKindInfo &kind)
{
    const std::span<const SettingRow> rows = kSettingRows[std::size_t(kind.kind)];
    if (rows.size() != kind.settings.size())
        return false;
    for (const SettingRow &row : rows) {
        const auto sameSetting = [&](const SettingRow &other) { return other.setting == row.setting; };
        const auto sameLine = [&](const SettingRow &other) { return other.line == row.line; };
        if (!kind.has(row.setting) || std::count_if(rows.begin(), rows.end(), sameSetting) != 1
            || std::count_if(rows.begin(), rows.end(), sameLine) != 1 || row.line < 0
            || std::size_t(row.line) >= rows.size())
            return false;
    }
    return true;
}
constexpr bool everyKindHasItsRows()
{
    return kSettingRows.size() == kPackKinds.size()
           && std::all_of(kPackKinds.begin(), kPackKinds.end(), rowsMatchKind);
}
static_assert(everyKindHasItsRows(), "each setting of a kind needs its row in the kind's tab");
} // namespace RowCheck

namespace TabGeometry {
// Captions and reported values in a column, 26 apart; the first line sits a
// pixel higher than that pitch would put it.
constexpr int captionTop(int line)
{
    return 23 + 26 * line - (line == 0 ? 1 : 0);
}
// A field ends 18 below its caption's top, whatever its height.
constexpr int fieldBottom(int line)
{
    return captionTop(line) + 18;
}
constexpr int fieldTop(int line, int height)
{
    return fieldBottom(line) - height;
}

// The Info group's lines: version, battery voltage, RSSI.
inline constexpr int kInfoLines = 3;
// Both groups of a tab are as high as the one with more lines needs, and at
// least 107.
constexpr int groupHeight(int lines)
{
    return std::max(107, fieldBottom(std::max(lines, kInfoLines) - 1) + 6);
}
constexpr int groupHeight(PackKind kind)
{
    return groupHeight(int(kSettingRows[std::size_t(kind)].size()));
}
inline constexpr int kGroupTop = 20;

// The tab control holds the tallest tab's groups, with 16 below them on the
// page and 26 for the tab strip and the frame.
constexpr int tallestGroup()
{
    int tallest = 0;
    for (const PackKindInfo &kind : kPackKinds)
        tallest = std::max(tallest, groupHeight(kind.kind));
    return tallest;
}
inline constexpr int kTabTop = 132;
inline constexpr int kTabHeight = kGroupTop + tallestGroup() + 16 + 26;

// The client area keeps 15 below the tab control; it may grow 20 higher.
inline constexpr QSize kClientSize{619, kTabTop + kTabHeight + 15};
inline constexpr QSize kLargestClientSize = kClientSize + QSize(0, 20);
} // namespace TabGeometry

} // namespace USBConfiguration
