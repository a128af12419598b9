#pragma once

// The copies of a unit's settings that every write saves before it touches
// the unit, whether the window or the command line makes it: where they go,
// their names and their layout.

#include "common/errortype.h"
#include "unitreading.h"

#include <QDateTime>
#include <QString>

#include <optional>

inline constexpr const char *kBackupFolderVariable = "NERIO_BACKUP_DIR";

// The layout of the backups this version saves. A backup without a format
// is one of the first, which had the same layout.
inline constexpr int kBackupFormat = 1;

// The keys that a backup adds to the unit's record.
namespace BackupKeys {
inline const QString format = QStringLiteral("format");
inline const QString savedAt = QStringLiteral("saved_at");
} // namespace BackupKeys

// $NERIO_BACKUP_DIR when set; otherwise $XDG_STATE_HOME/nerio-config/backups
// (an absolute $XDG_STATE_HOME only, as the base directory rules ask);
// otherwise ~/.local/state/nerio-config/backups.
QString backupFolder();

// Saves the unit's record (unitRecordJson), plus "format" and "saved_at", as
// a new file in `folder`, which is made with mode 0700 when missing: e.g.
// 20261211T154507Z-bodypack-device0-id1234.json, with -2, -3... added when a
// backup of that name exists. The file is complete on disk when this returns
// its path. On a failure the message names the folder and says why, in a
// sentence to which the caller adds what follows from it.
std::optional<QString> saveBackup(const QString &folder, const UnitReading &reading, const QDateTime &savedAt,
                                  Errortype &error);
