/*
 * Clamps values into their setting's range, keeps a note for each value it changed, and adds those
 * notes to a command's message.
 */
#include "rangeadjustments.h"

#include "packparameters/tabletext.h"

#include <algorithm>

int RangeAdjustments::fit(const SettingInfo &setting, int value)
{
    const int fitted = std::clamp(value, setting.minimum, setting.maximum);
    // For example, 200 in a 0 to 127 setting returns 127 and notes "name: 200 changed to 127".
    if (fitted != value)
        m_changes.append(QStringLiteral("%1: %2 changed to %3").arg(qText(setting.name)).arg(value).arg(fitted));
    return fitted;
}

QString RangeAdjustments::appendedTo(const QString &text) const
{
    // Without changes the text is returned untouched.
    if (m_changes.isEmpty())
        return text;
    return text + QStringLiteral("\n\nSome values were outside the range of their fields and have been changed:\n")
           + m_changes.join(u'\n');
}
