/*
 * Formats a unit ID as the dotted pair of bytes that a write sends, and decides whether a unit can
 * store an ID, giving or recording the reason when it cannot.
 */
#include "idencoding.h"

#include "unitnumbers.h"

QString dottedId(std::int16_t id)
{
    const auto bytes = idBytes(id);
    return QString::number(bytes[0]) + u'.' + QString::number(bytes[1]);
}

std::optional<QString> unstorableIdMessage(int id)
{
    if (id < 0 || id > 9999)
        return QStringLiteral("The ID %1 cannot be stored on the unit. Please choose an ID from 0 to 9999.").arg(id);
    // Only IDs from 0 to 9999 reach this test, so 1009 is refused here and 1010 passes.
    if (id >= 1000 && id % 100 <= 9)
        return QStringLiteral("The ID %1 cannot be stored on the unit: IDs from 1000 to 9999 whose last two digits "
                              "are 00 to 09 read back as another ID. Please choose another ID.")
            .arg(id);
    return std::nullopt;
}

bool idIsStorable(int id, Errortype &error)
{
    const auto problem = unstorableIdMessage(id);
    if (problem)
        error.fail(*problem);
    return !problem;
}
