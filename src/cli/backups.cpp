#include "backups.h"

#include "packparameters/filesave.h"
#include "unitread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QString kSavedAtKey = QStringLiteral("saved_at");
const QString kFormatKey = QStringLiteral("format");
// Far more than any unit's record; a larger file is no backup and is not read whole.
constexpr qint64 kLargestBackup = 64 * 1024;
// Names tried for the backups of one unit within one second.
constexpr int kMostNamesPerSecond = 1000;

QString savingFailed(const QString &folder, const QString &reason)
{
    return QStringLiteral("The backup could not be saved in %1: %2. Nothing was written to the unit; "
                          "--no-backup skips the backup.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

// The folder, made owner-only when it has to be made: backups show how a
// fleet is set up.
void makeFolder(const QString &folder, CliFailure &failure)
{
    if (QFileInfo(folder).isDir())
        return;
    const QString parent = QFileInfo(folder).absolutePath();
    if (QDir().mkpath(parent) && QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    // Another process may have made it in the meantime.
    if (!QFileInfo(folder).isDir())
        failure.fail(savingFailed(folder, QStringLiteral("the folder cannot be made")));
}

// Creates the first name of the series that no file has yet, so that no other
// backup can take it.
std::optional<QString> claimName(const QString &folder, const QString &stem, CliFailure &failure)
{
    if (failure.failed())
        return std::nullopt;
    for (int number = 1; number <= kMostNamesPerSecond; ++number) {
        const QString name = number == 1 ? stem + QStringLiteral(".json") : QStringLiteral("%1-%2.json").arg(stem).arg(number);
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        if (!file.exists()) {
            failure.fail(savingFailed(folder, file.errorString()));
            return std::nullopt;
        }
    }
    failure.fail(savingFailed(folder, QStringLiteral("too many backups of this unit within one second")));
    return std::nullopt;
}

// The claimed name is replaced only once every byte is on disk.
void writeBackup(const QString &folder, const QString &path, const QJsonObject &backup, CliFailure &failure)
{
    if (failure.failed())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeWhole(file, QJsonDocument(backup).toJson()) || !file.commit())
        failure.fail(savingFailed(folder, file.errorString()));
}

// So that the backup's name is on disk too.
#ifdef Q_OS_UNIX
void syncFolder(const QString &folder, CliFailure &failure)
{
    if (failure.failed())
        return;
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0)
        failure.fail(savingFailed(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (descriptor >= 0)
        ::close(descriptor);
}
#else
// Windows has no handle to sync a folder by: there the folder's entry of the
// new file is the file system's own concern once the file itself is written.
void syncFolder(const QString &, CliFailure &)
{
}
#endif

// A whole number that fits an int; std::nullopt for anything else.
std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::trunc(number) != number || std::abs(number) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

} // namespace

QString backupFolder()
{
    const QString chosen = qEnvironmentVariable(kBackupFolderVariable);
    if (!chosen.isEmpty())
        return QDir::cleanPath(chosen);
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/nerio-config/backups"));
}

std::optional<QString> saveBackup(const QString &folder, const UnitReading &reading, const QDateTime &savedAt,
                                  CliFailure &failure)
{
    const QDateTime utc = savedAt.toUTC();
    QJsonObject backup = unitRecordJson(reading);
    backup.insert(kFormatKey, kBackupFormat);
    backup.insert(kSavedAtKey, utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    const QString stem = QStringLiteral("%1-%2-device%3-id%4")
                             .arg(utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")),
                                  qText(packKind(reading.kind).name))
                             .arg(reading.device)
                             .arg(reading.settings.value(Setting::Id).value_or(0));

    makeFolder(folder, failure);
    const auto path = claimName(folder, stem, failure);
    writeBackup(folder, path.value_or(QString()), backup, failure);
    syncFolder(folder, failure);
    if (!failure.failed())
        return path;
    if (path)
        QFile::remove(*path);
    return std::nullopt;
}

std::optional<Backup> loadBackup(const QString &path, CliFailure &failure)
{
    auto noBackup = [&](const QString &reason) -> std::optional<Backup> {
        failure.fail(QStringLiteral("%1: not a backup: %2.").arg(path, reason));
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure.fail(QStringLiteral("%1: cannot be read: %2.").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > kLargestBackup)
        return noBackup(QStringLiteral("it is far larger than a backup"));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject backup = document.object();
    if (!document.isObject() || !backup.value(kSavedAtKey).isString())
        return noBackup(QStringLiteral("it is no JSON object with \"%1\"").arg(kSavedAtKey));
    const auto format = backup.contains(kFormatKey) ? wholeNumber(backup.value(kFormatKey)) : kBackupFormat;
    if (!format || *format < kBackupFormat)
        return noBackup(QStringLiteral("\"%1\" is no format of backups").arg(kFormatKey));
    if (*format > kBackupFormat) {
        failure.fail(QStringLiteral("%1: a later version of nerio-cli saved this backup in format %2; this one "
                                    "reads format %3.")
                         .arg(path)
                         .arg(*format)
                         .arg(kBackupFormat));
        return std::nullopt;
    }
    const auto kind = packKindNamed(backup.value(RecordKeys::kind).toString().toStdString());
    if (!kind)
        return noBackup(QStringLiteral("\"%1\" names no kind of unit").arg(RecordKeys::kind));
    const QString sv = backup.value(RecordKeys::sv).toString();
    PackSettings settings;
    QList<Setting> absent;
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
    for (const Setting setting : absent)
        absentValues.set(setting, 0);
    const PackSettings heldAbsent = heldSettings(*kind, absentValues, sv);
    absent.removeIf([&](Setting setting) { return !heldAbsent.value(setting); });
    return Backup{{*kind, heldSettings(*kind, settings, sv)}, absent};
}
