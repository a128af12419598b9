#pragma once

// How a unit shows itself on the USB: its vendor and product IDs, the name of
// its type for an entry that cannot show the unit's own product string, and
// the one interface through which frames travel. The kind table, the USB
// backend and the emulated units of the tests all go by these.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr std::uint16_t kUnitVendorId = 0x10C4;

namespace UnitUsb {
struct UnitType
{
    std::uint16_t productId;
    std::string_view name;
};
inline constexpr UnitType bodypack{0xEAB0, "Nerio Bodypack"};
inline constexpr UnitType aircraftPack{0xEAB1, "Nerio Aircraft Pack"};
inline constexpr std::array unitTypes{bodypack, aircraftPack};

constexpr std::optional<UnitType> unitTypeOf(std::uint16_t productId)
{
    for (const UnitType &type : unitTypes)
        if (type.productId == productId)
            return type;
    return std::nullopt;
}

inline constexpr std::uint8_t configuration = 1;
inline constexpr std::uint8_t interfaceNumber = 0;
inline constexpr std::uint8_t interfaceClass = 0xFF; // vendor specific
inline constexpr std::uint16_t maxPacketSize = 64;
} // namespace UnitUsb
