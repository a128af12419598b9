/*
 * Reads a backup file back into a unit kind, its settings, and a list of the kind's settings the
 * file has no key for. loadBackup opens the file and refuses one over 64 KiB. It then parses the
 * JSON and requires a string under the saved-at key. A missing format key counts as the current
 * format, while an older or non-whole one is refused. Finally it maps the kind key to a unit kind.
 * Each setting of that kind is taken as a whole number or noted as absent. Both groups are passed
 * through heldSettings with the sv text, and every refusal goes to the CliFailure with the path in
 * front.
 */
#include "backups.h"

#include "unitread.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Far more than any unit's record; a larger file is no backup and is not read whole.
constexpr qint64 kLargestBackup = 64 * 1024;

// A whole number that fits an int; std::nullopt for anything else.
std::optional<int> wholeNumber(const QJsonValue &value)
{
    // Only JSON numbers pass; a numeric string such as "5", a boolean or null gives std::nullopt.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // A fraction fails the first test (2.5 truncates to 2, which differs), as does NaN, since NaN
    // never equals itself; infinity and any magnitude above the int maximum fail the second, so
    // the cast below cannot overflow.
    if (std::trunc(number) != number || std::abs(number) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

} // namespace

std::optional<Backup> loadBackup(const QString &path, CliFailure &failure)
{
    // Every refusal about the file's content shares this message shape with the path and reason;
    // an open failure uses its own wording below.
    auto noBackup = [&](const QString &reason) -> std::optional<Backup> {
        failure.fail(QStringLiteral("%1: not a backup: %2.").arg(path, reason));
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure.fail(QStringLiteral("%1: cannot be read: %2.").arg(path, file.errorString()));
        return std::nullopt;
    }
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kLargestBackup)
        return noBackup(QStringLiteral("it is far larger than a backup"));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // object() of a non-object document is empty, so the isObject test on the next line is what
    // separates an array or unparsable text from an object.
    const QJsonObject backup = document.object();
    if (!document.isObject() || !backup.value(BackupKeys::savedAt).isString())
        return noBackup(QStringLiteral("it is no JSON object with \"%1\"").arg(BackupKeys::savedAt));
    // A backup without the format key is read as the current format; a present key that is not a
    // whole number yields std::nullopt and is refused on the next line, as is any format below the
    // current one.
    const auto format = backup.contains(BackupKeys::format) ? wholeNumber(backup.value(BackupKeys::format)) : kBackupFormat;
    if (!format || *format < kBackupFormat)
        return noBackup(QStringLiteral("\"%1\" is no format of backups").arg(BackupKeys::format));
    // A newer format gets its own message rather than "not a backup", since the file may be valid
    // for a later tool.
    if (*format > kBackupFormat) {
        failure.fail(QStringLiteral("%1: a later version of nerio-cli saved this backup in format %2; this one "
                                    "reads format %3.")
                         .arg(path)
                         .arg(*format)
                         .arg(kBackupFormat));
        return std::nullopt;
    }
    // The kind decides which setting keys are looked for below; keys that belong only to other
    // kinds are never read.
    const auto kind = packKindNamed(backup.value(RecordKeys::kind).toString().toStdString());
    if (!kind)
        return noBackup(QStringLiteral("\"%1\" names no kind of unit").arg(RecordKeys::kind));
    const QString sv = backup.value(RecordKeys::sv).toString();
    PackSettings settings;
    QList<Setting> absent;
    // A missing key is noted as absent, not refused; a present key that is not a whole number
    // refuses the whole file.
    for (const Setting setting : packKind(*kind).settings) {
        const QString key = qText(settingInfo(setting).key);
        if (!backup.contains(key)) {
            absent.append(setting);
            continue;
        }
        const auto value = wholeNumber(backup.value(key));
        if (!value)
            return noBackup(QStringLiteral("\"%1\" is no whole number").arg(key));
        settings.set(setting, value);
    }
    // A setting that the backed-up unit did not have is not missing from its backup.
    PackSettings absentValues;
    // Each absent setting gets a placeholder 0 only so that heldSettings can tell, by keeping or
    // dropping it, whether the backed-up unit could have had that setting.
    for (const Setting setting : absent)
        absentValues.set(setting, 0);
    const PackSettings heldAbsent = heldSettings(*kind, absentValues, sv);
    // Keeps only the absent settings that heldSettings kept a value for.
    absent.removeIf([&](Setting setting) { return !heldAbsent.value(setting); });
    return Backup{{*kind, heldSettings(*kind, settings, sv)}, absent};
}
