#pragma once

// Everything that tells the two pack kinds apart, in one table: a row per
// kind and a row per editable setting. The pack classes, the parameter files,
// the window, the command line and the simulated and emulated units all take
// these facts from here, so a kind or a setting changes in one place.
//
// Plain C++ without Qt, so that code that cannot link Qt can use it too.

#include "devicelink/usb/unitusbids.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class PackKind { Bodypack, AircraftPack };

// Each has its row in kSettings, at its own position.
enum class Setting { Id, RfPower, MicSensitivity, SideTone, StartupVolume, PttSelection };

// An entry of a setting that is chosen from a list rather than counted; its
// value is its position.
struct SettingChoice
{
    std::string_view caption; // as the window lists it: "Aircraft Switch"
    std::string_view option;  // as the command line takes it: "aircraft"
};

struct SettingInfo
{
    Setting setting;
    std::string_view key;         // record field and JSON key: "rf_power"
    std::string_view option;      // command-line option: "rf-power"
    std::string_view name;        // in messages about its value: "RF Power"
    std::string_view caption;     // the window's caption: "RF Power (0-127):"
    std::string_view description; // what it sets on the unit
    std::uint8_t parameter;       // its parameter number on the unit
    int minimum;                  // the range the tool lets through to a unit;
    int maximum;                  // for the side tone its magnitude
    std::string_view fileElement; // empty when parameter files do not carry it
    bool shownNegated = false;    // the window shows the magnitude negated
    // Read and written only when the unit's software version is above 100.
    bool versioned = false;
    std::span<const SettingChoice> choices = {};

    bool contains(int value) const { return value >= minimum && value <= maximum; }
};

// Which comparison of the reported product ID a whole-set operation makes.
enum class ProductIdMatch { Exact, AnyCase };

struct PackKindInfo
{
    PackKind kind;
    std::string_view name;     // command line and JSON: "bodypack"
    std::string_view caption;  // as people read it: "bodypack"
    std::string_view unitName; // a unit whose own description cannot be read
    std::uint16_t productId;
    ProductIdMatch readMatch;
    ProductIdMatch writeMatch;
    std::string_view fileExtension; // without the dot
    std::string_view fileRoot;
    std::span<const Setting> settings;     // in the order of whole-set reads and writes
    std::span<const Setting> fileSettings; // in the order of a parameter file's elements

    constexpr bool has(Setting setting) const
    {
        return std::find(settings.begin(), settings.end(), setting) != settings.end();
    }
    bool hasVersionedSettings() const;
};

inline constexpr std::array<SettingChoice, 2> kPttChoices{{
    {"Aircraft Switch", "aircraft"},
    {"Microphone Switch", "microphone"},
}};

// Indexed by Setting.
inline constexpr std::array kSettings{
    SettingInfo{Setting::Id, "id", "id", "ID", "ID:", "The unit's ID", 52, 0, 9999, "Unique_ID"},
    SettingInfo{Setting::RfPower, "rf_power", "rf-power", "RF Power", "RF Power (0-127):",
                "The transmit power of the unit's radio", 55, 0, 127, "RF_Power"},
    SettingInfo{Setting::MicSensitivity, "mic_sensitivity", "mic-sensitivity", "Mic Sensitivity",
                "Mic sensivity (0-15):", "The sensitivity of the microphone input", 56, 0, 15, "Mic_Sensitivity"},
    SettingInfo{Setting::SideTone, "side_tone", "side-tone", "Side Tone", "Side Tone (0-24):",
                "How loud the wearer hears their own voice, as a cut below full level", 57, 0, 24, "Side_Tone",
                true},
    SettingInfo{Setting::StartupVolume, "startup_volume", "startup-volume", "Startup Volume",
                "Startup Volume (0-9):", "The volume the unit starts with", 58, 0, 9, "Startup_Volume"},
    SettingInfo{Setting::PttSelection, "ptt_sel", "ptt", "PTT Control", "PTT Control:",
                "Which switch keys the transmitter: the aircraft's or the microphone's", 64, 0, 1, {}, false, true,
                kPttChoices},
};
inline constexpr std::size_t kSettingCount = kSettings.size();

inline constexpr std::array kBodypackSettings{Setting::Id,          Setting::RfPower,  Setting::StartupVolume,
                                              Setting::MicSensitivity, Setting::SideTone, Setting::PttSelection};
// Files put the side tone before the microphone sensitivity; units the other way round.
inline constexpr std::array kBodypackFileSettings{Setting::Id, Setting::RfPower, Setting::StartupVolume,
                                                  Setting::SideTone, Setting::MicSensitivity};
inline constexpr std::array kAircraftPackSettings{Setting::Id, Setting::RfPower, Setting::StartupVolume};

// Indexed by PackKind. An aircraft pack's read also takes its product ID in
// capitals; no write does.
inline constexpr std::array kPackKinds{
    PackKindInfo{PackKind::Bodypack, "bodypack", "bodypack", UnitUsb::bodypack.name, UnitUsb::bodypack.productId,
                 ProductIdMatch::Exact, ProductIdMatch::Exact, "bpack", "Body_Parameters", kBodypackSettings,
                 kBodypackFileSettings},
    PackKindInfo{PackKind::AircraftPack, "aircraft", "aircraft pack", UnitUsb::aircraftPack.name,
                 UnitUsb::aircraftPack.productId, ProductIdMatch::AnyCase, ProductIdMatch::Exact, "apack",
                 "Aicraft_Parameters", kAircraftPackSettings, kAircraftPackSettings},
};
// The USB backend lists exactly the unit types on the USB: one for each kind.
static_assert(UnitUsb::unitTypes.size() == kPackKinds.size()
                  && std::ranges::all_of(kPackKinds,
                                         [](const PackKindInfo &kind) {
                                             const auto type = UnitUsb::unitTypeOf(kind.productId);
                                             return type && type->name == kind.unitName;
                                         }),
              "each kind needs its own unit type on the USB");

constexpr const PackKindInfo &packKind(PackKind kind)
{
    return kPackKinds[std::size_t(kind)];
}
constexpr const SettingInfo &settingInfo(Setting setting)
{
    return kSettings[std::size_t(setting)];
}
// Every setting and every kind, each in its own order.
constexpr const auto &settings()
{
    return kSettings;
}
constexpr const auto &packKinds()
{
    return kPackKinds;
}

namespace KindTableCheck {
constexpr bool rowsAtTheirPositions()
{
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (std::size_t(kSettings[i].setting) != i)
            return false;
    for (std::size_t i = 0; i < kPackKinds.size(); ++i)
        if (std::size_t(kPackKinds[i].kind) != i)
            return false;
    return true;
}
// Each setting of a kind has its row and stands once in the kind's order; a
// file carries exactly the kind's settings that have an element, each once.
constexpr bool kindsConsistent()
{
    for (const PackKindInfo &kind : kPackKinds) {
        for (const Setting setting : kind.settings) {
            if (std::size_t(setting) >= kSettings.size()
                || std::count(kind.settings.begin(), kind.settings.end(), setting) != 1)
                return false;
            const bool inFiles =
                std::find(kind.fileSettings.begin(), kind.fileSettings.end(), setting) != kind.fileSettings.end();
            if (inFiles == settingInfo(setting).fileElement.empty())
                return false;
        }
        for (const Setting setting : kind.fileSettings)
            if (!kind.has(setting) || settingInfo(setting).fileElement.empty()
                || std::count(kind.fileSettings.begin(), kind.fileSettings.end(), setting) != 1)
                return false;
    }
    return true;
}
static_assert(rowsAtTheirPositions(), "kSettings and kPackKinds are indexed by their enums");
static_assert(kindsConsistent(), "a kind's setting lacks its row, stands twice, or its file element and file order "
                                 "disagree");
} // namespace KindTableCheck

// Parameters that every unit reports and nobody edits, and the command that
// closes a whole-set write.
namespace InfoParameters {
inline constexpr std::uint8_t softwareVersion = 50;
inline constexpr std::uint8_t batteryVoltage = 61;
inline constexpr std::uint8_t rssi = 60;
} // namespace InfoParameters
inline constexpr std::uint8_t kClosingCommand = 70;
inline constexpr std::string_view kClosingCommandValue = "1";

// The captions of the values the units report.
namespace InfoCaptions {
inline constexpr std::string_view softwareVersion = "Software Version:";
inline constexpr std::string_view batteryVoltage = "Battery Voltage:";
inline constexpr std::string_view rssi = "RSSI:";
} // namespace InfoCaptions

std::optional<PackKind> packKindNamed(std::string_view name);
std::optional<PackKind> packKindOfUsbProductId(std::uint16_t productId);
// The product ID as the bridge reports it: four lower-case hex digits.
std::array<char, 5> productIdText(PackKind kind);
// The kind whose whole-set read accepts this reported product ID.
std::optional<PackKind> packKindReadAs(std::string_view productId);
bool productIdMatches(PackKind kind, std::string_view productId, ProductIdMatch match);
