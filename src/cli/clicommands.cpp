/*
 * Runs a parsed request. runCommand dispatches on the command, and each run function reaches units
 * or files through helpers. It prints to console.out as text or as one JSON line and returns the
 * exit status. Failures all go through reportFailure, which sends refusals of bad input to stderr
 * with a help hint and kExitUsage, and other failures with kExitFailure. write and restore share
 * writeAndReport, which sets up the backup before the write and reports its path.
 */
#include "clicommands.h"

#include "backups.h"
#include "cliarguments.h"
#include "clifailure.h"
#include "commandsteps.h"
#include "common/outcometexts.h"
#include "doctor.h"
#include "fleetcommands.h"
#include "parameterfiles.h"
#include "recordformat.h"
#include "settingsources.h"
#include "unitread.h"
#include "unitwrite.h"

namespace {

QString indefiniteArticle(PackKind kind)
{
    // Chooses the article by the caption's first letter, lowercase vowels only, e.g. a caption
    // starting with "a" gives "an".
    return std::string_view("aeiou").find(packKind(kind).caption.front()) != std::string_view::npos
               ? QStringLiteral("an")
               : QStringLiteral("a");
}

int runList(const CliRequest &request, Console &console)
{
    const QList<ListedUnit> units = listUnits();
    // There is no failure path; whatever list comes back is printed and the status is success.
    console.out << (request.json ? jsonLine(unitListJson(units)) : unitListText(units));
    return kExitSuccess;
}

int runRead(const CliRequest &request, Console &console)
{
    CliFailure failure;
    const auto reading = readUnit(request.device, request.kind, failure);
    if (!reading)
        return reportFailure(console, failure);
    console.out << (request.json ? jsonLine(unitRecordJson(*reading)) : unitRecordText(*reading));
    // The record is printed before the save, so a failed save still leaves the read output on
    // stdout while the status reports the failure.
    if (request.saveFile.isEmpty())
        return kExitSuccess;
    saveParameterFile(request.saveFile, reading->kind, reading->settings, failure);
    if (failure.failed())
        return reportFailure(console, failure);
    if (!request.json)
        console.out << OutcomeTexts::savedToFile << Qt::endl;
    return kExitSuccess;
}

// Writes one unit, after its backup, and prints the record written (with the
// backup's path) or the failure (after the backup's path, if it was saved).
int writeAndReport(const CliRequest &request, Console &console, PackKind kind, const PackSettings &settings,
                   UnitWriteOptions options)
{
    QString backup;
    // `backup` is read only after writeUnit returns; when it is still empty, no backup path is
    // added to the output.
    options.beforeWrite = backupBeforeWrite(request, console, backup);
    CliFailure failure;
    const UnitWrite result = writeUnit(request.device, kind, settings, options, failure);
    // A refusal from writeUnit gets the device named, so the user sees which unit it concerns.
    if (failure.refused())
        failure.locate(deviceText(request.device));
    if (failure.failed()) {
        // With JSON, a failure after a saved backup still prints a line with the device, the error
        // and the backup path, so a script can find the backup; the message also goes to stderr.
        if (request.json && !backup.isEmpty())
            console.out << jsonLine(QJsonObject{{RecordKeys::device, request.device},
                                                {RecordKeys::error, failure.message()},
                                                {RecordKeys::backup, backup}});
        return reportFailure(console, failure);
    }
    if (request.json) {
        QJsonObject record = unitRecordJson(*result.written);
        if (!backup.isEmpty())
            record.insert(RecordKeys::backup, backup);
        console.out << jsonLine(record);
    } else {
        console.out << unitRecordText(*result.written) << OutcomeTexts::writtenToDevice << Qt::endl;
    }
    return kExitSuccess;
}

// Refuses the settings when one of them is out of its range; `where` says
// where they come from.
void refuseOutOfRange(const PackSettings &settings, const QString &where, CliFailure &failure)
{
    // An earlier failure stays the one reported.
    if (failure.failed())
        return;
    if (const auto problem = settingsProblem(settings))
        failure.refuse(where + QStringLiteral(": ") + *problem);
}

int runWrite(const CliRequest &request, Console &console)
{
    // The file and every value in it are checked before the unit is touched.
    CliFailure failure;
    std::optional<KindSettings> file;
    if (!request.fromFile.isEmpty()) {
        // The file is loaded with --kind when given; its values are range-checked here, while the
        // setting options were already checked by parseArguments.
        file = loadParameterFile(request.fromFile, request.kind, failure);
        if (file)
            refuseOutOfRange(file->settings, request.fromFile, failure);
    }
    std::optional<PackKind> kind = request.kind;
    // The kind comes from --kind, else from the file, else from the unit itself; the unit is asked
    // only when both others are missing and nothing has failed.
    if (!kind && file)
        kind = file->kind;
    if (!kind && !failure.failed())
        kind = kindOfUnit(request.device, failure);
    if (failure.failed())
        return reportFailure(console, failure);
    // Repeats the cross-kind check now that the kind is known, since parseArguments could check it
    // only when --kind was given.
    if (const auto foreign = settingsOfOtherKinds(*kind, request.overrides)) {
        failure.refuse(QStringLiteral("%1 is written as %2 %3; %4")
                           .arg(deviceText(request.device), indefiniteArticle(*kind),
                                qText(packKind(*kind).caption), *foreign));
        return reportFailure(console, failure);
    }
    // The options override the file's values; without --from only the options are written.
    const PackSettings settings = (file ? file->settings : PackSettings()).overlaidBy(request.overrides);
    return writeAndReport(request, console, *kind, settings, {});
}

// The settings of the backup's kind that it has no key for stay as the unit
// has them; says so on stderr, so that the output stays the record written.
void noteAbsentSettings(const QString &path, const QList<Setting> &absent, Console &console)
{
    if (absent.isEmpty())
        return;
    QStringList names;
    for (const Setting setting : absent)
        names.append(qText(settingInfo(setting).name));
    console.err << QStringLiteral("nerio-cli: %1 holds no %2; the unit keeps its own.")
                       .arg(path, wordList(names))
                << Qt::endl;
}

int runRestore(const CliRequest &request, Console &console)
{
    CliFailure failure;
    const auto backup = loadBackup(request.file, failure);
    // Range-checked just as a parameter file is, since loadBackup does not check ranges.
    if (backup)
        refuseOutOfRange(backup->held.settings, request.file, failure);
    if (failure.failed())
        return reportFailure(console, failure);
    // Reached only with a loaded backup, because the failure check above returns whenever
    // loadBackup gave none.
    noteAbsentSettings(request.file, backup->absent, console);
    // The backup holds the PTT selection of a newer unit; an older unit has none to take.
    return writeAndReport(request, console, backup->held.kind, backup->held.settings,
                          {UnitWriteOptions::NewerSettings::SkipOnOlderUnits, {}});
}

QString sourceText(const SettingsSource &source)
{
    return source.device ? QStringLiteral("device:%1").arg(*source.device) : source.file;
}

int runDiff(const CliRequest &request, Console &console)
{
    // request.sources holds exactly two, since takeCommand refuses any other count, so the indexes
    // below stay in bounds.
    QList<KindSettings> sides;
    for (const SettingsSource &source : request.sources) {
        // Each source gets a fresh failure; the first one that cannot be loaded ends the diff with
        // kDiffTrouble.
        CliFailure failure;
        const auto settings = loadSettings(source, failure);
        if (!settings) {
            console.err << failure.message() << Qt::endl;
            return kDiffTrouble;
        }
        sides.append(*settings);
    }
    // Settings of different kinds are never compared; this is trouble, not a difference.
    if (sides[0].kind != sides[1].kind) {
        console.err << QStringLiteral("%1 holds %2 settings, %3 %4 settings; diff compares settings of one kind.")
                           .arg(sourceText(request.sources[0]), qText(packKind(sides[0].kind).caption),
                                sourceText(request.sources[1]), qText(packKind(sides[1].kind).caption))
                    << Qt::endl;
        return kDiffTrouble;
    }
    const QList<SettingDifference> differences = differingSettings(sides[0], sides[1]);
    console.out << (request.json ? jsonLine(differencesJson(differences)) : differencesText(differences));
    // The exit status carries the answer: kDiffSame for no differences, kDiffDifferent otherwise.
    return differences.isEmpty() ? kDiffSame : kDiffDifferent;
}

int runShow(const CliRequest &request, Console &console)
{
    CliFailure failure;
    const auto file = loadParameterFile(request.file, std::nullopt, failure);
    if (!file)
        return reportFailure(console, failure);
    console.out << (request.json ? jsonLine(fileSettingsJson(file->kind, file->settings))
                                 : fileSettingsText(file->kind, file->settings));
    // A file the tool could not write to a unit is no valid file.
    refuseOutOfRange(file->settings, request.file, failure);
    return failure.failed() ? reportFailure(console, failure) : kExitSuccess;
}

} // namespace

int reportFailure(Console &console, const CliFailure &failure)
{
    // A refusal is a usage error and gets the program prefix and the help hint; any other failure
    // prints its message alone.
    if (!failure.refused()) {
        console.err << failure.message() << Qt::endl;
        return kExitFailure;
    }
    console.err << QStringLiteral("nerio-cli: ") << failure.message() << QStringLiteral(" Try 'nerio-cli --help'.")
                << Qt::endl;
    return kExitUsage;
}

int runCommand(const CliRequest &request, Console &console)
{
    switch (request.command) {
    case CliCommand::PrintText:
        console.out << request.text << Qt::flush;
        return kExitSuccess;
    case CliCommand::List:
        return runList(request, console);
    case CliCommand::Read:
        return runRead(request, console);
    case CliCommand::ReadAll:
        return runReadAll(request, console);
    case CliCommand::Write:
        return runWrite(request, console);
    case CliCommand::WriteAll:
        return runWriteAll(request, console);
    case CliCommand::Restore:
        return runRestore(request, console);
    case CliCommand::Diff:
        return runDiff(request, console);
    case CliCommand::Show:
        return runShow(request, console);
    case CliCommand::Doctor:
        return runDoctor(request, console);
    }
    // Reached only for a command value outside the enum's named ones.
    return kExitUsage;
}
