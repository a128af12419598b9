/*
 * Helpers the unit commands share. deviceText names a unit in messages. backupBeforeWrite builds
 * the callback that runs before each write and saves the unit, as read, into the backup folder.
 */
#include "commandsteps.h"

#include "backups.h"

#include <QDateTime>
#include <QDir>

QString deviceText(std::uint16_t device)
{
    return QStringLiteral("device %1").arg(device);
}

BeforeWrite backupBeforeWrite(const CliRequest &request, Console &console, QString &path)
{
    if (!request.backup)
        return {};
    // The callable captures request, console and path by reference, so all three must outlive it.
    // When the save fails, the failure stays recorded with a hint added, and that stops the write.
    return [&request, &console, &path](const UnitReading &asRead, CliFailure &failure) {
        const auto saved = saveBackup(backupFolder(), asRead, QDateTime::currentDateTimeUtc(), failure.record);
        if (!saved) {
            failure.record.message +=
                QStringLiteral(" Nothing was written to the unit; --no-backup skips the backup.");
            return;
        }
        path = *saved;
        if (!request.json)
            console.out << QStringLiteral("Backup: ") << QDir::toNativeSeparators(path) << Qt::endl;
    };
}
