/*
 * Looks pack kinds up by name, USB product ID or reported product ID text. productIdText gives a
 * kind's expected four lower-case hex digits, which productIdMatches compares exactly or ignoring
 * case, and packKindReadAs tries each kind's read comparison in table order.
 */
#include "packkinds.h"

#include <algorithm>

namespace {

// ASCII capitals only, independent of any locale.
char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

bool PackKindInfo::hasVersionedSettings() const
{
    return std::any_of(settings.begin(), settings.end(), [](Setting s) { return settingInfo(s).versioned; });
}

std::optional<PackKind> packKindNamed(std::string_view name)
{
    for (const PackKindInfo &info : kPackKinds)
        if (info.name == name)
            return info.kind;
    return std::nullopt;
}

std::optional<PackKind> packKindOfUsbProductId(std::uint16_t productId)
{
    for (const PackKindInfo &info : kPackKinds)
        if (info.productId == productId)
            return info.kind;
    return std::nullopt;
}

std::array<char, 5> productIdText(PackKind kind)
{
    constexpr std::string_view hexDigits = "0123456789abcdef";
    const std::uint16_t id = packKind(kind).productId;
    // Product ID 0x1A2B becomes "1a2b" plus the terminator, highest nibble first.
    return {hexDigits[id >> 12 & 0xF], hexDigits[id >> 8 & 0xF], hexDigits[id >> 4 & 0xF], hexDigits[id & 0xF], '\0'};
}

bool productIdMatches(PackKind kind, std::string_view productId, ProductIdMatch match)
{
    const std::array<char, 5> expected = productIdText(kind);
    const std::string_view own(expected.data(), 4);
    if (match == ProductIdMatch::Exact)
        return productId == own;
    // Only the reported side is lowered, as the expected text is already lower case: "1A2B"
    // matches 0x1A2B, "1a2" matches nothing.
    return productId.size() == own.size()
           && std::equal(own.begin(), own.end(), productId.begin(),
                         [](char a, char b) { return a == lowerCase(b); });
}

std::optional<PackKind> packKindReadAs(std::string_view productId)
{
    for (const PackKindInfo &info : kPackKinds)
        if (productIdMatches(info.kind, productId, info.readMatch))
            return info.kind;
    return std::nullopt;
}
