/*
 * Lets a spin box take any signed or unsigned digits while the user types and then clamps the
 * number to the range. Text the validator calls Intermediate is handed to fixup when Qt interprets
 * it.
 */
#include "clampingspinbox.h"

#include <QRegularExpression>

#include <algorithm>

int ClampingSpinBox::mostDigits() const
{
    const auto digits = [](int bound) { return int(QString::number(std::abs(bound)).size()); };
    // One digit more than the wider bound: for 0 to 127 that is 4, so up to "9999" can be typed
    // and still parses as an int.
    return std::max(digits(minimum()), digits(maximum())) + 1;
}

QValidator::State ClampingSpinBox::validate(QString &text, int &) const
{
    // A minus sign is allowed only when the range reaches below zero.
    const QString sign = minimum() < 0 ? QStringLiteral("-?") : QString();
    const QRegularExpression typed(QStringLiteral("^%1[0-9]{0,%2}$").arg(sign).arg(mostDigits()));
    if (!typed.match(text).hasMatch())
        return QValidator::Invalid;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // Empty text, a lone "-" or an out-of-range number all give Intermediate, so typing goes on
    // and fixup decides later.
    return isNumber && number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
}

void ClampingSpinBox::fixup(QString &text) const
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        text = textFromValue(std::clamp(number, minimum(), maximum()));
}
