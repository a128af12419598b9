#pragma once

// A numeric field that takes a typed number beyond its range and brings it to
// the nearest bound when the text is interpreted (the focus leaves, Enter, or
// a command reads it), instead of refusing the keystroke: "200" in a field of
// 0 to 127 becomes 127, not 20.

#include <QSpinBox>

class ClampingSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

protected:
    // A sign where the range has one and up to one digit more than its widest
    // bound has, so that any number beyond the range can be typed and none
    // overflows; anything else is refused.
    QValidator::State validate(QString &text, int &pos) const override;
    // A number beyond the range becomes its nearest bound; anything that is
    // not yet a number stays as it is, and the field keeps its value.
    void fixup(QString &text) const override;

private:
    int mostDigits() const;
};
