#pragma once

// How a unit keeps its ID and tells its version, in plain C++ without Qt so
// that the unit model plays units by the same rules as the exchange uses.

#include <array>
#include <cstdint>

// The two bytes in which a unit keeps an ID from 0 to 9999: 0 and the ID up to
// 99, its first two digits and the remaining digits above (105 as 10, 5; 1234
// as 12, 34). An ID from 1000 whose last two digits are 00 to 09 so gives the
// bytes of a three-digit ID, which is why no such ID is written.
constexpr std::array<std::uint8_t, 2> idBytes(int id)
{
    const int rest = id >= 1000 ? 100 : id >= 100 ? 10 : 1000;
    return {std::uint8_t(id / rest), std::uint8_t(id % rest)};
}

// The version number of three version digits, 100 x d0 + 10 x d1 + d2, each
// digit taken as its character's code less that of '0', held in 16 bits.
constexpr std::uint16_t versionNumber(int d0, int d1, int d2)
{
    return std::uint16_t((d0 - '0') * 100 + (d1 - '0') * 10 + (d2 - '0'));
}

// Whether the settings that only newer units have (the PTT control selection)
// take part for this version number.
constexpr bool versionedSettingsTakePart(std::uint16_t number)
{
    return number > 100;
}
