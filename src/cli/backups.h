#pragma once

// The copies of a unit's settings that every write of the command line saves
// before it touches the unit, and how they are read back, also by later
// versions of the tool.

#include "clifailure.h"
#include "recordformat.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

inline constexpr const char *kBackupFolderVariable = "NERIO_BACKUP_DIR";

// The layout of the backups this version saves. A backup without a format
// is one of the first, which had the same layout.
inline constexpr int kBackupFormat = 1;

// $NERIO_BACKUP_DIR when set; otherwise $XDG_STATE_HOME/nerio-config/backups
// (an absolute $XDG_STATE_HOME only, as the base directory rules ask);
// otherwise ~/.local/state/nerio-config/backups.
QString backupFolder();

// Saves what `read --json` prints for the unit, plus "format" and
// "saved_at", as a new file in `folder`, which is made with mode 0700 when
// missing: e.g. 20261211T154507Z-bodypack-device0-id1234.json, with -2, -3...
// added when a backup of that name exists. The file is complete on disk when
// this returns its path. On a failure the message names the folder.
std::optional<QString> saveBackup(const QString &folder, const UnitReading &reading, const QDateTime &savedAt,
                                  CliFailure &failure);

struct Backup
{
    // The kind and the settings that the backup holds (without the settings
    // that only newer units have when the backed-up unit was older). Values
    // are not checked against their ranges here.
    KindSettings held;
    // The kind's settings that the backup has no key for, as one saved before
    // the setting was added has none; a restore leaves the unit's own.
    QList<Setting> absent;
};

// Keys that the backup's kind does not know are passed over. On a failure the
// message names the file and the key that makes it no backup.
std::optional<Backup> loadBackup(const QString &path, CliFailure &failure);
