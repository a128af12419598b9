/*
 * Runs read --all and write --all over the attached units. write --all covers the units of one
 * kind; read --all covers one kind or every known kind. Each unit has its own CliFailure, so a
 * failing unit is reported on stderr and the loop goes on. Results accumulate as JSON records or
 * as text, and into a CSV table that is saved at the end when --csv or --report names a file.
 * write --all plans and checks every unit's ID before the first write, then writes each unit,
 * saving a backup first unless --no-backup was given.
 */
#include "fleetcommands.h"

#include "commandsteps.h"
#include "common/outcometexts.h"
#include "csvtable.h"
#include "parameterfiles.h"
#include "recordformat.h"
#include "unitread.h"
#include "unitwrite.h"

#include <QDir>

#include <algorithm>

namespace {

// The attached units of `kind`, or all whose product ID names a kind.
QList<ListedUnit> fleetOf(std::optional<PackKind> kind)
{
    QList<ListedUnit> fleet = listUnits();
    // A unit whose product ID names no kind is dropped in every case. When a kind is given, units
    // of other kinds are dropped too.
    fleet.removeIf([kind](const ListedUnit &unit) { return !kindOf(unit) || (kind && kindOf(unit) != kind); });
    return fleet;
}

// A table row of the record's values under `columns`; empty where it has none.
QStringList tableRow(const QStringList &columns, const QJsonObject &record)
{
    QStringList row;
    for (const QString &column : columns) {
        const QJsonValue value = record.value(column);
        // A number becomes integer text, so 3.0 gives "3". A missing key gives an undefined value
        // whose toString is empty.
        row.append(value.isDouble() ? QString::number(value.toInteger()) : value.toString());
    }
    return row;
}

// Writes the table when one was asked for; false when it could not be written.
bool saveTable(const QString &path, const QList<QStringList> &rows, Console &console)
{
    // No path means no table was asked for, and that counts as saved.
    if (path.isEmpty())
        return true;
    CliFailure failure;
    saveCsv(path, rows, failure);
    // The exit status from reportFailure is dropped; the caller folds the false result into its
    // own exit status.
    if (failure.failed())
        reportFailure(console, failure);
    return !failure.failed();
}

} // namespace

int runReadAll(const CliRequest &request, Console &console)
{
    const QList<ListedUnit> fleet = fleetOf(request.kind);
    // The error column is added so that failed units' rows can carry their message.
    const QStringList columns = recordColumns() << RecordKeys::error;
    QList<QStringList> table{columns};
    QJsonArray records;
    bool allRead = true;
    bool recordPrinted = false;
    for (const ListedUnit &unit : fleet) {
        // fleetOf kept only units whose kind is known, so kindOf has a value here.
        const PackKind kind = *kindOf(unit);
        CliFailure failure;
        const auto reading = readUnit(unit.device, kind, failure);
        if (reading) {
            const QJsonObject record = unitRecordJson(*reading);
            records.append(record);
            table.append(tableRow(columns, record));
            // In text output, a blank line goes before every record except the first. The flush
            // shows each record as soon as it is read.
            if (!request.json)
                console.out << (recordPrinted ? QStringLiteral("\n") : QString()) << unitRecordText(*reading)
                            << Qt::flush;
            recordPrinted = true;
            continue;
        }
        allRead = false;
        // The record of a failed unit holds only its device and error. Its table row also gets the
        // kind name, which is known from the listing.
        const QJsonObject failed{{RecordKeys::device, unit.device}, {RecordKeys::error, failure.message()}};
        records.append(failed);
        QJsonObject row = failed;
        row.insert(RecordKeys::kind, qText(packKind(kind).name));
        table.append(tableRow(columns, row));
        console.err << deviceText(unit.device) << QStringLiteral(": ") << failure.message() << Qt::endl;
    }
    // JSON output is one array line at the end, with failed units included as records that carry
    // an error.
    if (request.json)
        console.out << jsonLine(records);
    else if (fleet.isEmpty())
        console.out << (request.kind ? QStringLiteral("No %1 is attached.\n").arg(qText(packKind(*request.kind).caption))
                                     : QStringLiteral("No units attached.\n"));
    // The table is written even when no unit was found, and then holds only the header row.
    const bool tableSaved = saveTable(request.csvFile, table, console);
    // An empty fleet still exits 0 as long as the table is saved.
    return allRead && tableSaved ? kExitSuccess : kExitFailure;
}

int runWriteAll(const CliRequest &request, Console &console)
{
    // write --all relies on the parsed request carrying a kind.
    const PackKind kind = *request.kind;
    CliFailure failure;
    const auto file = loadParameterFile(request.fromFile, kind, failure);
    if (!file)
        return reportFailure(console, failure);
    const PackSettings &fromFile = file->settings;
    // A bad setting in the file is a refusal, exit status 2, found before any unit is touched.
    if (const auto problem = settingsProblem(fromFile)) {
        failure.refuse(request.fromFile + QStringLiteral(": ") + *problem);
        return reportFailure(console, failure);
    }

    const QList<ListedUnit> fleet = fleetOf(kind);
    if (fleet.isEmpty()) {
        // Finding no unit is a failure with exit status 1, not a refusal.
        failure.fail(QStringLiteral("No %1 is attached.").arg(qText(packKind(kind).caption)));
        return reportFailure(console, failure);
    }

    // Every unit's ID is planned and checked before the first unit is written.
    QList<int> ids;
    for (qsizetype position = 0; position < fleet.size(); ++position) {
        // With --id-start 10 and three units, the IDs are 10, 11 and 12. Without it, every unit
        // gets the file's ID.
        const int id = request.idStart ? *request.idStart + int(position) : *fromFile.value(Setting::Id);
        PackSettings planned;
        planned.set(Setting::Id, id);
        // Only the planned ID is checked here, because the file's other settings passed above. One
        // bad ID refuses the whole run before anything is written.
        if (const auto problem = settingsProblem(planned)) {
            failure.refuse(QStringLiteral("%1 would get the ID %2: %3")
                               .arg(deviceText(fleet[position].device))
                               .arg(id)
                               .arg(*problem));
            return reportFailure(console, failure);
        }
        ids.append(id);
    }

    QList<FleetResult> results;
    QList<QStringList> report{{RecordKeys::device, RecordKeys::kind, QStringLiteral("old_id"),
                               QStringLiteral("new_id"), QStringLiteral("result"), RecordKeys::backup}};
    for (qsizetype position = 0; position < fleet.size(); ++position) {
        const std::uint16_t device = fleet[position].device;
        PackSettings settings = fromFile;
        settings.set(Setting::Id, ids[position]);
        QString backup;
        // Each unit gets its own failure, so one failed write does not stop the rest.
        CliFailure unitFailure;
        const UnitWrite written =
            writeUnit(device, kind, settings, {{}, backupBeforeWrite(request, console, backup)}, unitFailure);
        const bool ok = !unitFailure.failed();
        const FleetResult result{device, ids[position], ok,
                                 ok ? OutcomeTexts::writtenToDevice : unitFailure.message(), backup};
        results.append(result);
        // oldId is empty when the unit could not be read before the write.
        const auto oldId = written.asRead ? written.asRead->settings.value(Setting::Id) : std::nullopt;
        report.append({QString::number(device), qText(packKind(kind).name),
                       oldId ? QString::number(*oldId) : QString(), QString::number(result.id), result.message,
                       QDir::toNativeSeparators(backup)});
        if (!request.json)
            console.out << fleetResultText(result) << Qt::flush;
        if (!ok)
            console.err << deviceText(device) << QStringLiteral(": ") << result.message << Qt::endl;
    }
    // The summary, or the single JSON line, follows the per-unit lines.
    console.out << (request.json ? jsonLine(fleetResultsJson(results)) : fleetSummaryText(results, kind));
    const bool reportSaved = saveTable(request.reportFile, report, console);
    const bool allWritten = std::all_of(results.begin(), results.end(), [](const FleetResult &r) { return r.ok; });
    // Any failed unit, or a report that could not be written, gives exit status 1.
    return allWritten && reportSaved ? kExitSuccess : kExitFailure;
}
