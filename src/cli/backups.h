#pragma once

// How the command line reads back the backups that every write saves first
// (backups/backupfiles.h), also those of earlier versions of the tool.

#include "backups/backupfiles.h"
#include "clifailure.h"
#include "recordformat.h"

#include <QList>
#include <QString>

#include <optional>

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
