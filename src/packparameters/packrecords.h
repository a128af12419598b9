#pragma once

#include "batteryvoltage.h"
#include "packkinds.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <type_traits>

// The settings of one bodypack. `sv` holds the raw version reply (105) after a
// read, and the version label's dotted text (1.0.5) on the way to a write.
class Body_cfg_params
{
public:
    std::int16_t id = 0;
    std::uint8_t rf_power = 0;
    std::uint8_t mic_sensitivity = 0;
    std::uint8_t side_tone = 0; // magnitude; shown negated
    std::uint8_t startup_volume = 0;
    QString sv;
    std::uint8_t rssi = 0;
    BatteryVoltage batt_voltage;
    std::uint8_t ptt_sel = 0; // 0 "Aircraft Switch", 1 "Microphone Switch"
};

class Aircraft_cfg_params
{
public:
    std::int16_t id = 0;
    std::uint8_t rf_power = 0;
    std::uint8_t startup_volume = 0;
    QString sv;
    std::uint8_t rssi = 0;
    BatteryVoltage batt_voltage;
};

// What ties a record type to the kind table: its kind and the field of each
// setting of that kind. A record type without this has no kind.
template <typename Record>
struct RecordFields;

template <typename Record, typename Field>
struct SettingField
{
    Setting setting;
    Field Record::*field;
};
// Spelled out for compilers that do not yet deduce an aggregate's arguments
// (clang before 17, which builds the fuzzers).
template <typename Record, typename Field>
SettingField(Setting, Field Record::*) -> SettingField<Record, Field>;

template <>
struct RecordFields<Body_cfg_params>
{
    static constexpr PackKind kind = PackKind::Bodypack;
    static constexpr std::tuple fields{
        SettingField{Setting::Id, &Body_cfg_params::id},
        SettingField{Setting::RfPower, &Body_cfg_params::rf_power},
        SettingField{Setting::MicSensitivity, &Body_cfg_params::mic_sensitivity},
        SettingField{Setting::SideTone, &Body_cfg_params::side_tone},
        SettingField{Setting::StartupVolume, &Body_cfg_params::startup_volume},
        SettingField{Setting::PttSelection, &Body_cfg_params::ptt_sel},
    };
};

template <>
struct RecordFields<Aircraft_cfg_params>
{
    static constexpr PackKind kind = PackKind::AircraftPack;
    static constexpr std::tuple fields{
        SettingField{Setting::Id, &Aircraft_cfg_params::id},
        SettingField{Setting::RfPower, &Aircraft_cfg_params::rf_power},
        SettingField{Setting::StartupVolume, &Aircraft_cfg_params::startup_volume},
    };
};

// The kind whose settings a record type holds.
template <typename Record>
inline constexpr PackKind kRecordKind = RecordFields<std::remove_const_t<Record>>::kind;

// Whether the record type has a field for exactly the settings of its kind,
// each once.
template <typename Record>
constexpr bool fieldsMatchKind()
{
    const PackKindInfo &kind = packKind(RecordFields<Record>::kind);
    return std::apply(
        [&](const auto &...field) {
            const std::array<Setting, sizeof...(field)> listed{field.setting...};
            for (const Setting setting : listed)
                if (!kind.has(setting) || std::count(listed.begin(), listed.end(), setting) != 1)
                    return false;
            return listed.size() == kind.settings.size();
        },
        RecordFields<Record>::fields);
}
static_assert(fieldsMatchKind<Body_cfg_params>(), "Body_cfg_params needs a field for each bodypack setting");
static_assert(fieldsMatchKind<Aircraft_cfg_params>(),
              "Aircraft_cfg_params needs a field for each aircraft pack setting");

// Hands the record's field of `setting`, one of its kind's settings, to `use`
// as a reference to its own type. The record types have a field for every
// setting of their kind (see above).
template <typename Record, typename Use>
void withSettingField(Record &record, Setting setting, Use &&use)
{
    std::apply([&](const auto &...field) { ((field.setting == setting ? use(record.*field.field) : void()), ...); },
               RecordFields<std::remove_const_t<Record>>::fields);
}

// The value of one of the record's settings.
template <typename Record>
int settingValue(const Record &record, Setting setting)
{
    int value = 0;
    withSettingField(record, setting, [&](const auto &field) { value = int(field); });
    return value;
}

// Calls `use` with a fresh record of the kind's type and returns what it returns.
template <typename Use>
decltype(auto) withRecordOf(PackKind kind, Use &&use)
{
    static_assert(kPackKinds.size() == 2, "withRecordOf knows the record of two kinds");
    if (kind == PackKind::Bodypack)
        return use(Body_cfg_params{});
    return use(Aircraft_cfg_params{});
}
