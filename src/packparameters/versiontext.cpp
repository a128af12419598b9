/*
 * Qt-text forms of the version rules in unitnumbers.h: the dotted text shown for a version, and
 * the version number read from three chosen character positions of a text.
 */
#include "versiontext.h"

std::optional<QString> dottedVersionText(const QString &sv)
{
    if (sv.size() < 2)
        return std::nullopt;
    QString dotted = sv;
    // After the first insert the old second character sits at index 2, so index 3 follows it: 105,
    // then 1.05, then 1.0.5.
    dotted.insert(1, u'.');
    dotted.insert(3, u'.');
    return dotted;
}

std::optional<std::uint16_t> versionNumber(const QString &sv, std::array<qsizetype, 3> positions)
{
    for (const qsizetype position : positions)
        if (position >= sv.size())
            return std::nullopt;
    return versionNumber(sv[positions[0]].unicode(), sv[positions[1]].unicode(), sv[positions[2]].unicode());
}

bool versionedSettingsTakePart(const QString &sv, std::array<qsizetype, 3> positions)
{
    const auto number = versionNumber(sv, positions);
    return number && versionedSettingsTakePart(*number);
}
