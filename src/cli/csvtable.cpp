/*
 * Renders rows as CSV text in UTF-8 and writes them through QSaveFile, so a failed write leaves
 * any earlier file in place.
 */
#include "csvtable.h"

#include "packparameters/filesave.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString csvCell(QString cell)
{
    // A cell is quoted only when it holds a comma, a double quote, CR or LF. For example, a,b
    // becomes "a,b", and say "hi" becomes "say ""hi""".
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\\r\\n]"));
    if (!cell.contains(needsQuotes))
        return cell;
    return u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QByteArray csvText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(csvCell(cell));
        text += cells.join(u',') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void saveCsv(const QString &path, const QList<QStringList> &rows, CliFailure &failure)
{
    // If a failure is already recorded, nothing is written and the first failure is kept.
    if (failure.failed())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeWhole(file, csvText(rows)) || !file.commit())
        failure.fail(QStringLiteral("The table could not be written to %1: %2.")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
}
