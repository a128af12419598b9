#pragma once

// Texts of the kind table as Qt text, and the one way messages and help name
// a list of alternatives.

#include <QString>
#include <QStringList>

#include <string_view>

// A text of the kind table (a caption, a name, an element) as Qt text.
inline QString qText(std::string_view tableText)
{
    return QString::fromUtf8(tableText.data(), qsizetype(tableText.size()));
}

// "a, b or c" (with "and", "a, b and c"); a single item stands alone.
QString wordList(QStringList items, QStringView conjunction = u"or");
