#include "settingsources.h"

#include "backups.h"
#include "parameterfiles.h"
#include "unitread.h"

#include <QFile>

namespace {

// A backup is JSON, a parameter file XML: the first character that is no
// white space tells them apart.
bool looksLikeBackup(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.peek(256).trimmed().startsWith('{');
}

} // namespace

std::optional<KindSettings> loadSettings(const SettingsSource &source, CliFailure &failure)
{
    if (source.device) {
        const auto reading = readUnit(*source.device, std::nullopt, failure);
        if (!reading) {
            failure.locate(QStringLiteral("device:%1").arg(*source.device));
            return std::nullopt;
        }
        return KindSettings{reading->kind, heldSettings(reading->kind, reading->settings, reading->sv)};
    }
    if (!looksLikeBackup(source.file))
        return loadParameterFile(source.file, std::nullopt, failure);
    // Only the settings that both sides hold are compared; one the backup lacks is not.
    const auto backup = loadBackup(source.file, failure);
    return backup ? std::optional(backup->held) : std::nullopt;
}

QList<SettingDifference> differingSettings(const KindSettings &a, const KindSettings &b)
{
    QList<SettingDifference> differences;
    for (const Setting setting : shownSettings(a.kind)) {
        const auto valueA = a.settings.value(setting);
        const auto valueB = b.settings.value(setting);
        if (valueA && valueB && *valueA != *valueB)
            differences.append({setting, *valueA, *valueB});
    }
    return differences;
}
