#include "backupfiles.h"

#include "packparameters/filesave.h"
#include "packparameters/tabletext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Names tried for the backups of one unit within one second.
constexpr int kMostNamesPerSecond = 1000;

QString savingFailed(const QString &folder, const QString &reason)
{
    return QStringLiteral("The backup could not be saved in %1: %2.").arg(QDir::toNativeSeparators(folder), reason);
}

// The folder, made owner-only when it has to be made: backups show how a
// fleet is set up.
void makeFolder(const QString &folder, Errortype &error)
{
    if (QFileInfo(folder).isDir())
        return;
    const QString parent = QFileInfo(folder).absolutePath();
    if (QDir().mkpath(parent) && QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    // Another process may have made it in the meantime.
    if (!QFileInfo(folder).isDir())
        error.fail(savingFailed(folder, QStringLiteral("the folder cannot be made")));
}

// Creates the first name of the series that no file has yet, so that no other
// backup can take it.
std::optional<QString> claimName(const QString &folder, const QString &stem, Errortype &error)
{
    if (error.status)
        return std::nullopt;
    for (int number = 1; number <= kMostNamesPerSecond; ++number) {
        const QString name =
            number == 1 ? stem + QStringLiteral(".json") : QStringLiteral("%1-%2.json").arg(stem).arg(number);
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        if (!file.exists()) {
            error.fail(savingFailed(folder, file.errorString()));
            return std::nullopt;
        }
    }
    error.fail(savingFailed(folder, QStringLiteral("too many backups of this unit within one second")));
    return std::nullopt;
}

// The claimed name is replaced only once every byte is on disk.
void writeBackup(const QString &folder, const QString &path, const QJsonObject &backup, Errortype &error)
{
    if (error.status)
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeWhole(file, QJsonDocument(backup).toJson()) || !file.commit())
        error.fail(savingFailed(folder, file.errorString()));
}

#ifdef Q_OS_UNIX
// So that the backup's name is on disk too.
void syncFolder(const QString &folder, Errortype &error)
{
    if (error.status)
        return;
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0)
        error.fail(savingFailed(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (descriptor >= 0)
        ::close(descriptor);
}
#else
// Windows has no handle to sync a folder by: there the folder's entry of the
// new file is the file system's own concern once the file itself is written.
void syncFolder(const QString &, Errortype &)
{
}
#endif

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
                                  Errortype &error)
{
    const QDateTime utc = savedAt.toUTC();
    QJsonObject backup = unitRecordJson(reading);
    backup.insert(BackupKeys::format, kBackupFormat);
    backup.insert(BackupKeys::savedAt, utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    const QString stem = QStringLiteral("%1-%2-device%3-id%4")
                             .arg(utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")),
                                  qText(packKind(reading.kind).name))
                             .arg(reading.device)
                             .arg(reading.settings.value(Setting::Id).value_or(0));

    makeFolder(folder, error);
    const auto path = claimName(folder, stem, error);
    writeBackup(folder, path.value_or(QString()), backup, error);
    syncFolder(folder, error);
    if (!error.status)
        return path;
    if (path)
        QFile::remove(*path);
    return std::nullopt;
}
