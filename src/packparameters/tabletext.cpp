/*
 * Joins the items for display, taking the last off so that the conjunction stands before it.
 */
#include "tabletext.h"

QString wordList(QStringList items, QStringView conjunction)
{
    if (items.isEmpty())
        return {};
    const QString last = items.takeLast();
    if (items.isEmpty())
        return last;
    return items.join(QStringLiteral(", ")) + u' ' + conjunction.toString() + u' ' + last;
}
