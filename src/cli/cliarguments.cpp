/*
 * Turns the argument list into a CliRequest in a fixed sequence of steps. A Parser wraps
 * QCommandLineParser with the fixed options plus one option for each setting that settings()
 * returns. parseArguments runs it and answers --help and --version at once. It then takes the
 * command and its positional arguments, refuses options that belong to another command, and reads
 * --device and --kind, the setting values, the file names, and the write --all ID start. Each step
 * returns early once the CliFailure holds a refusal, so the first refusal is the one reported.
 */
#include "cliarguments.h"

#include "backups.h"
#include "simulation/simulatedunitlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <limits>
#include <set>

using namespace Qt::StringLiterals;

namespace {

namespace Option {
// Option names without dashes, as QCommandLineParser stores and compares them; optionsOf and every
// refusal message use these same strings.
const QString json = QStringLiteral("json");
const QString trace = QStringLiteral("trace");
const QString simulate = QStringLiteral("simulate");
const QString device = QStringLiteral("device");
const QString kind = QStringLiteral("kind");
const QString save = QStringLiteral("save");
const QString from = QStringLiteral("from");
const QString all = QStringLiteral("all");
const QString idStart = QStringLiteral("id-start");
const QString noBackup = QStringLiteral("no-backup");
const QString csv = QStringLiteral("csv");
const QString report = QStringLiteral("report");

// The setting's command-line option name, without the leading dashes.
QString of(Setting setting)
{
    return qText(settingInfo(setting).option);
}
} // namespace Option

// "--mic-sensitivity, --side-tone and --ptt": the options of the settings.
QString optionList(const QList<Setting> &settings)
{
    // Each option gets its two dashes before wordList joins them, e.g. three settings give "--a,
    // --b and --c".
    QStringList options;
    for (const Setting setting : settings)
        options.append(u"--"_s + Option::of(setting));
    return wordList(options, u"and");
}


// The kinds that have the setting, when not every kind has it: " (bodypack)".
QString kindsWith(Setting setting)
{
    QStringList owners;
    for (const PackKindInfo &kind : packKinds())
        if (kind.has(setting))
            owners.append(qText(kind.name));
    // Empty when every kind owns the setting, so the help qualifies only settings that some kinds
    // lack; otherwise the owning kind names follow in parentheses, comma-separated.
    return owners.size() == qsizetype(packKinds().size()) ? QString() : u" ("_s + owners.join(u", "_s) + u')';
}

QString settingHelp(const SettingInfo &info)
{
    QString values;
    // A setting without choices is numeric and shows its range, e.g. a minimum of 0 and a maximum
    // of 10 give "0 to 10"; a setting with choices lists its choice option names instead.
    if (info.choices.empty()) {
        values = QStringLiteral("%1 to %2").arg(info.minimum).arg(info.maximum);
    } else {
        QStringList options;
        for (const SettingChoice &choice : info.choices)
            options.append(qText(choice.option));
        values = wordList(options);
    }
    QString help = u"write: "_s + qText(info.name) + u", "_s + values;
    // The user gives the positive magnitude of a negated setting, and the note shows the range as
    // the window does, e.g. a maximum of 30 reads "0 to -30".
    if (info.shownNegated)
        help += QStringLiteral(", its magnitude (the window shows 0 to -%1)").arg(info.maximum);
    help += kindsWith(info.setting);
    if (info.versioned)
        help += u"; by default the unit keeps its own"_s;
    return help + u'.';
}

// Shown by --help above the option list; kEpilogue follows the list.
const QString kDescription = QStringLiteral(
    "Reads and writes the settings of Nerio bodypacks and aircraft packs over USB,\n"
    "with the same frames and parameter files as the Nerio Configuration window.\n"
    "\n"
    "Commands:\n"
    "  list                    The attached units: device number, kind, description.\n"
    "  read                    Read all settings of a unit [--device] [--kind] [--save].\n"
    "  read --all              Read every attached unit (of --kind) in device order;\n"
    "                          --csv FILE also puts them in a table.\n"
    "  write                   Read a unit, lay the file's settings (--from) and the\n"
    "                          setting options over them, and write the whole set.\n"
    "  write --all             Write a file's settings to every unit of --kind, in\n"
    "                          device order, with IDs from --id-start; --report FILE\n"
    "                          puts each unit's outcome in a table.\n"
    "  restore BACKUP          Write a backup's settings back to a unit [--device].\n"
    "  diff A B                Compare the settings of two sources, each a parameter\n"
    "                          file, a backup or device:N (the unit, read live).\n"
    "  show FILE               Check a parameter file and print its settings.\n"
    "  doctor                  Support report: the USB devices of the units' vendor,\n"
    "                          access to them, and one version read of each unit.");

// helpText fills %1 with the backup folder variable's name and %2 with the simulated units
// variable's name.
const QString kEpilogue = QStringLiteral(
    "\n"
    "Backups: write, write --all and restore first save the settings read from\n"
    "each unit, as read --json prints them, to $%1, else to\n"
    "$XDG_STATE_HOME/nerio-config/backups, else to ~/.local/state/nerio-config/backups,\n"
    "and print \"Backup: PATH\". When the backup cannot be saved, nothing is\n"
    "written. --no-backup skips it.\n"
    "\n"
    "Undoing a wrong write:\n"
    "  nerio-cli write --device 0 --from wrong.bpack   # prints Backup: PATH\n"
    "  nerio-cli diff PATH device:0                    # what the write changed\n"
    "  nerio-cli restore PATH --device 0\n"
    "\n"
    "Exit status: 0 success; 1 a unit or file operation failed (its message on\n"
    "stderr); 2 bad usage or a value out of range. diff: 0 the same, 1 different,\n"
    "2 trouble.\n"
    "\n"
    "With --simulate, %2 may list other simulated units,\n"
    "e.g. \"bodypack,bodypack:unplug-at=10,aircraft\" (see docs/cli.md).\n");

// Used in the help and in the refusals for a missing or unknown command, so both list the same
// names.
const QString kCommandNames = QStringLiteral("list, read, write, restore, diff, show or doctor");

QString kindNames()
{
    QStringList names;
    for (const PackKindInfo &kind : packKinds())
        names.append(qText(kind.name));
    return wordList(names);
}

// Members are initialised in declaration order, so parser exists before addHelpOption and
// addVersionOption are called on it; moving `parser` below them would call these on an
// unconstructed object.
struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    Parser()
    {
        parser.setApplicationDescription(kDescription);
        // The positional names only shape the help text; takeCommand checks the actual count for
        // each command.
        parser.addPositionalArgument(QStringLiteral("command"), kCommandNames + u'.');
        parser.addPositionalArgument(QStringLiteral("files"),
                                     QStringLiteral("show: a parameter file; restore: a backup; diff: two sources."),
                                     QStringLiteral("[FILE...]"));
        parser.addOptions({
            {Option::json, QStringLiteral("Print machine-readable JSON.")},
            {Option::trace, QStringLiteral("Print every frame sent and received, and the USB requests around "
                                           "each, in hex with times, to stderr.")},
            {Option::simulate, QStringLiteral("Use the built-in simulated units instead of USB.")},
            {Option::device, QStringLiteral("The unit's device number, as list shows it (default 0)."),
             QStringLiteral("N")},
            {Option::kind, kindNames() + QStringLiteral("; by default the kind the unit reports."),
             QStringLiteral("K")},
            {Option::save, QStringLiteral("read: also save the settings to a parameter file."), QStringLiteral("FILE")},
            {Option::from, QStringLiteral("write: the parameter file whose settings are written."),
             QStringLiteral("FILE")},
            {Option::all, QStringLiteral("read: every attached unit (of --kind); write: every attached unit of "
                                         "--kind, with the settings of --from.")},
            {Option::idStart, QStringLiteral("write --all: consecutive IDs from N, in device order."),
             QStringLiteral("N")},
            {Option::csv, QStringLiteral("read --all: also write the units to a CSV table."), QStringLiteral("FILE")},
            {Option::report, QStringLiteral("write --all: also write each unit's outcome to a CSV table."),
             QStringLiteral("FILE")},
            {Option::noBackup, QStringLiteral("write, write --all, restore: save no backup of the unit first.")},
        });
        // Each setting becomes an option with a value: N for a number, P for a choice name,
        // matching how takeSettings reads them back with numberOption or choiceOption.
        for (const SettingInfo &info : settings())
            parser.addOption({qText(info.option), settingHelp(info),
                              info.choices.empty() ? QStringLiteral("N") : QStringLiteral("P")});
    }

    QString helpText() const
    {
        // Qt names the program by the path it was started with; the help names it as users call it.
        QString text = parser.helpText();
        const QString usage = u"Usage: "_s;
        const QString startedAs = QCoreApplication::arguments().value(0);
        // Only the program path right after "Usage: " is replaced; when the text does not begin
        // that way, or no argument zero is known, it stays as Qt wrote it.
        if (!startedAs.isEmpty() && text.startsWith(usage + startedAs))
            text.replace(usage.size(), startedAs.size(), QCoreApplication::applicationName());
        return text + kEpilogue.arg(QLatin1String(kBackupFolderVariable), QLatin1String(kSimulatedUnitsVariable));
    }
};

// `all` only changes read and write; for the other commands a given --all is left for
// refuseOptionsOfOtherCommands to reject, since none of them allow it.
std::optional<CliCommand> commandNamed(const QString &name, bool all)
{
    if (name == u"list")
        return CliCommand::List;
    if (name == u"read")
        return all ? CliCommand::ReadAll : CliCommand::Read;
    if (name == u"write")
        return all ? CliCommand::WriteAll : CliCommand::Write;
    if (name == u"restore")
        return CliCommand::Restore;
    if (name == u"diff")
        return CliCommand::Diff;
    if (name == u"show")
        return CliCommand::Show;
    if (name == u"doctor")
        return CliCommand::Doctor;
    return std::nullopt;
}

// The options a command accepts besides json, trace and simulate. Only a single write takes the
// setting options, while write --all takes its values from --from alone. PrintText, list, diff,
// show and doctor accept none.
std::set<QString> optionsOf(CliCommand command)
{
    using namespace Option;
    switch (command) {
    case CliCommand::PrintText:
    case CliCommand::List:
    case CliCommand::Diff:
    case CliCommand::Show:
    case CliCommand::Doctor:
        return {};
    case CliCommand::Read:
        return {device, kind, save};
    case CliCommand::ReadAll:
        return {all, kind, csv};
    case CliCommand::Write: {
        std::set<QString> options{device, kind, from, noBackup};
        for (const SettingInfo &info : settings())
            options.insert(of(info.setting));
        return options;
    }
    case CliCommand::WriteAll:
        return {all, kind, from, idStart, noBackup, report};
    case CliCommand::Restore:
        return {device, noBackup};
    }
    // Reached only for a value outside the enum's named ones.
    return {};
}

QString commandText(CliCommand command)
{
    switch (command) {
    case CliCommand::PrintText:
        return {};
    case CliCommand::List:
        return QStringLiteral("list");
    case CliCommand::Read:
        return QStringLiteral("read");
    case CliCommand::ReadAll:
        return QStringLiteral("read --all");
    case CliCommand::Write:
        return QStringLiteral("write");
    case CliCommand::WriteAll:
        return QStringLiteral("write --all");
    case CliCommand::Restore:
        return QStringLiteral("restore");
    case CliCommand::Diff:
        return QStringLiteral("diff");
    case CliCommand::Show:
        return QStringLiteral("show");
    case CliCommand::Doctor:
        return QStringLiteral("doctor");
    }
    return {};
}

// A device number as list shows it: the highest 16-bit number stands for no selection.
std::optional<std::uint16_t> deviceNumber(int number)
{
    // Refuses negatives and 65535 itself, which stands for no selection, so 65534 is the highest
    // number accepted.
    if (number < 0 || number >= std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    return std::uint16_t(number);
}

// "device:N" names a unit, anything else a file.
std::optional<SettingsSource> settingsSource(const QString &text)
{
    const QString devicePrefix = QStringLiteral("device:");
    // Any text without the prefix is taken as a file path as it stands; whether the file exists is
    // found out only when it is loaded.
    if (!text.startsWith(devicePrefix))
        return SettingsSource{std::nullopt, text};
    bool ok = false;
    // Parsed in base 10, so "device:", "device:x" or "device:0x1" fail here and the source is
    // refused.
    const int number = text.mid(devicePrefix.size()).toInt(&ok, 10);
    const auto device = ok ? deviceNumber(number) : std::nullopt;
    if (!device)
        return std::nullopt;
    return SettingsSource{device, {}};
}

// Each step below does nothing once a refusal is recorded, so that the first
// one stands.

// The command, and the files or sources it takes.
void takeCommand(const QCommandLineParser &parser, CliRequest &request, CliFailure &failure)
{
    // A refusal recorded by QCommandLineParser's own step never reaches here, but this keeps the
    // step-order rule uniform.
    if (failure.failed())
        return;
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return failure.refuse(QStringLiteral("No command given; use %1.").arg(kCommandNames));
    // takeFirst leaves only the command's own arguments in `positional` for the count checks
    // below.
    const QString name = positional.takeFirst();
    // --all is read here already, because it chooses between read and read --all, and between
    // write and write --all.
    const auto command = commandNamed(name, parser.isSet(Option::all));
    if (!command)
        return failure.refuse(QStringLiteral("Unknown command '%1'; use %2.").arg(name, kCommandNames));
    request.command = *command;

    if (request.command == CliCommand::Show || request.command == CliCommand::Restore) {
        if (positional.size() != 1)
            return failure.refuse(request.command == CliCommand::Show ? QStringLiteral("show takes one parameter file.")
                                                                      : QStringLiteral("restore takes one backup."));
        request.file = positional.first();
    } else if (request.command == CliCommand::Diff) {
        if (positional.size() != 2)
            return failure.refuse(QStringLiteral("diff takes two sources: parameter files, backups or device:N."));
        // Both texts are parsed in order; the first malformed device text refuses the request, and
        // sources then holds at most the ones before it.
        for (const QString &text : positional) {
            const auto source = settingsSource(text);
            if (!source)
                return failure.refuse(
                    QStringLiteral("diff takes a device as device:N, N as list shows it, not '%1'.").arg(text));
            request.sources.append(*source);
        }
    } else if (!positional.isEmpty()) {
        // Every other command takes no positional argument; only the first extra one is named.
        failure.refuse(QStringLiteral("%1 takes no argument '%2'.").arg(name, positional.first()));
    }
}

void refuseOptionsOfOtherCommands(const QCommandLineParser &parser, CliCommand command, CliFailure &failure)
{
    if (failure.failed())
        return;
    // These three go with every command and are never refused here.
    const std::set<QString> globalOptions{Option::json, Option::trace, Option::simulate};
    const std::set<QString> allowed = optionsOf(command);
    // Stops at the first option that is neither global nor allowed, naming it with the command as
    // the user would type it.
    for (const QString &option : parser.optionNames())
        if (!globalOptions.contains(option) && !allowed.contains(option))
            return failure.refuse(QStringLiteral("--%1 does not go with %2.").arg(option, commandText(command)));
}

// A whole number as the option's value; std::nullopt when it is not given.
std::optional<int> numberOption(const QCommandLineParser &parser, const QString &name, CliFailure &failure)
{
    // An absent option is no failure, so the caller keeps its default. A given but non-numeric
    // value records a refusal and also returns std::nullopt, so callers must check the failure
    // before reading std::nullopt as "not given".
    if (failure.failed() || !parser.isSet(name))
        return std::nullopt;
    const QString text = parser.value(name);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        failure.refuse(QStringLiteral("--%1 takes a whole number, not '%2'.").arg(name, text));
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A choice by its option name; std::nullopt when it is not given.
std::optional<int> choiceOption(const QCommandLineParser &parser, const SettingInfo &info, CliFailure &failure)
{
    const QString name = Option::of(info.setting);
    if (failure.failed() || !parser.isSet(name))
        return std::nullopt;
    // The value is compared with the choice option names in order, and the index of the match is
    // the setting's value, e.g. the second choice listed gives 1.
    QStringList known;
    for (const SettingChoice &choice : info.choices) {
        known.append(qText(choice.option));
        if (parser.value(name) == known.last())
            return int(known.size() - 1);
    }
    // Reached only when no choice matched; known then holds every choice for the message.
    failure.refuse(QStringLiteral("--%1 takes %2, not '%3'.").arg(name, wordList(known), parser.value(name)));
    return std::nullopt;
}

// --device and --kind.
void takeUnit(const QCommandLineParser &parser, CliRequest &request, CliFailure &failure)
{
    // A number outside 0 to 65534 is refused with the number in the message; a non-number has
    // already been refused inside numberOption.
    if (const auto number = numberOption(parser, Option::device, failure)) {
        const auto device = deviceNumber(*number);
        if (!device)
            return failure.refuse(
                QStringLiteral("--device takes a device number as list shows it, not %1.").arg(*number));
        request.device = *device;
    }
    if (failure.failed() || !parser.isSet(Option::kind))
        return;
    // An unknown kind name is refused, and the message lists every kind.
    request.kind = packKindNamed(parser.value(Option::kind).toStdString());
    if (!request.kind)
        failure.refuse(QStringLiteral("--kind takes %1, not '%2'.").arg(kindNames(), parser.value(Option::kind)));
}

// The setting options, each in its range and of the kind asked for.
void takeSettings(const QCommandLineParser &parser, CliRequest &request, CliFailure &failure)
{
    // Each setting gets the option's value, or std::nullopt when its option was not given, so
    // overrides carries only what the user typed.
    PackSettings &values = request.overrides;
    // There is no early return here; numberOption and choiceOption give std::nullopt once a
    // refusal is recorded, so nothing is read after an earlier refusal.
    for (const SettingInfo &info : settings())
        values.set(info.setting, info.choices.empty() ? numberOption(parser, Option::of(info.setting), failure)
                                                      : choiceOption(parser, info, failure));
    if (failure.failed())
        return;
    // Cross-kind settings can be checked only when --kind is given; otherwise runWrite repeats the
    // check once the kind is known.
    if (request.kind)
        if (const auto foreign = settingsOfOtherKinds(*request.kind, values))
            return failure.refuse(*foreign);
    // Range checks follow the kind check, so a setting of the wrong kind is reported as such
    // rather than as out of range.
    if (const auto rangeProblem = settingsProblem(values))
        failure.refuse(*rangeProblem);
}

void takeFiles(const QCommandLineParser &parser, CliRequest &request, CliFailure &failure)
{
    if (failure.failed())
        return;
    // An option given as an empty string is refused, so an empty field below always means the
    // option was not given.
    for (const QString &fileOption : {Option::save, Option::from, Option::csv, Option::report})
        if (parser.isSet(fileOption) && parser.value(fileOption).isEmpty())
            return failure.refuse(QStringLiteral("--%1 takes a file name.").arg(fileOption));
    // value() of an option that is not set is empty, which the commands read as "not given".
    request.saveFile = parser.value(Option::save);
    request.fromFile = parser.value(Option::from);
    request.csvFile = parser.value(Option::csv);
    request.reportFile = parser.value(Option::report);
}

// write --all: its kind and file, and IDs that every unit can store.
void takeFleetWrite(const QCommandLineParser &parser, CliRequest &request, CliFailure &failure)
{
    if (failure.failed() || request.command != CliCommand::WriteAll)
        return;
    // Both are required: --kind picks which attached units are written, and --from gives the
    // settings written to each.
    if (!request.kind || request.fromFile.isEmpty())
        return failure.refuse(QStringLiteral("write --all needs --kind and --from."));
    request.idStart = numberOption(parser, Option::idStart, failure);
    // --id-start is optional; when it is absent, or a non-number has already been refused, nothing
    // more is checked here.
    if (!request.idStart)
        return;
    // The start ID is checked by the same range rule as the Id setting, through a PackSettings
    // that holds only that value.
    PackSettings start;
    start.set(Setting::Id, request.idStart);
    if (const auto idProblem = settingsProblem(start))
        failure.refuse(QStringLiteral("--id-start: ") + *idProblem);
}

} // namespace

// Collects every setting the kind lacks, and the captions of the kinds that have them, each
// caption once. The result is a refusal only if `values` gives any of those settings a value, and
// the message then names every lacking setting, not just the given ones.
std::optional<QString> settingsOfOtherKinds(PackKind kind, const PackSettings &values)
{
    QList<Setting> lacking;
    QStringList owners;
    for (const SettingInfo &info : settings()) {
        if (packKind(kind).has(info.setting))
            continue;
        lacking.append(info.setting);
        for (const PackKindInfo &other : packKinds())
            if (other.has(info.setting) && !owners.contains(qText(other.caption)))
                owners.append(qText(other.caption));
    }
    if (!values.any(lacking))
        return std::nullopt;
    // All of them at once, so the user sees what goes with which kind.
    return optionList(lacking) + u" are "_s + owners.join(u" and "_s) + u" settings."_s;
}

// The Parser is local, so each call builds a fresh option set.
std::optional<CliRequest> parseArguments(const QStringList &arguments, CliFailure &failure)
{
    Parser setup;
    const QCommandLineParser &parser = setup.parser;
    // Unknown options and missing option values fail inside QCommandLineParser, before any of the
    // steps below run.
    if (!setup.parser.parse(arguments)) {
        failure.refuse(parser.errorText());
        return std::nullopt;
    }
    CliRequest request;
    // --help and --version take precedence over everything else on the line, even an unknown
    // command, and skip every further check.
    if (parser.isSet(setup.help) || parser.isSet(setup.version)) {
        request.command = CliCommand::PrintText;
        request.text = parser.isSet(setup.help) ? setup.helpText()
                                                : QCoreApplication::applicationName() + u' '
                                                      + QCoreApplication::applicationVersion() + u'\n';
        return request;
    }
    request.json = parser.isSet(Option::json);
    request.trace = parser.isSet(Option::trace);
    request.simulate = parser.isSet(Option::simulate);
    // Backups are on unless --no-backup is given; commands that write nothing refuse that option
    // in refuseOptionsOfOtherCommands.
    request.backup = !parser.isSet(Option::noBackup);
    // The order matters: the command must be known before options are checked against it, and
    // takeFleetWrite relies on the kind and file that takeUnit and takeFiles have already stored.
    takeCommand(parser, request, failure);
    refuseOptionsOfOtherCommands(parser, request.command, failure);
    takeUnit(parser, request, failure);
    takeSettings(parser, request, failure);
    takeFiles(parser, request, failure);
    takeFleetWrite(parser, request, failure);
    if (failure.failed())
        return std::nullopt;
    return request;
}
