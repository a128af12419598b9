#pragma once

// What the commands share: how a unit is named in messages, and the backup
// that goes before each unit's write.

#include "clicommands.h"
#include "unitwrite.h"

#include <QString>

#include <cstdint>

// "device 3"
QString deviceText(std::uint16_t device);

// Saves the unit as read before its write unless --no-backup was given, sets
// `path` and, in text output, prints "Backup: PATH" at once. When the backup
// cannot be saved, the failure stops the write.
BeforeWrite backupBeforeWrite(const CliRequest &request, Console &console, QString &path);
