/*
 * Builds the window's texts from the shared setting tables: the captions of a setting's choices
 * become one word list, which goes into both the refusal of a write with no entry chosen and the
 * list field's tooltip. Each function fills a fixed English template with QString::arg, so the
 * numbered placeholders decide where each value goes.
 */
#include "windowtext.h"

#include "packparameters/tabletext.h"

#include <QDir>
#include <QKeySequence>
#include <QStringList>

namespace {

// "Aircraft Switch or Microphone Switch"
QString choicesOf(const SettingInfo &info)
{
    // Captions are collected in the order of the setting's choices, so the text lists them as the
    // drop-down does.
    QStringList choices;
    for (const SettingChoice &choice : info.choices)
        choices.append(qText(choice.caption));
    return wordList(choices);
}

} // namespace

QString WindowText::productVersion()
{
    // QStringLiteral accepts only a literal, so the build must define NERIO_PRODUCT_VERSION as a
    // quoted string.
    return QStringLiteral(NERIO_PRODUCT_VERSION);
}

QString WindowText::title()
{
    return productName + u' ' + productVersion();
}

QString WindowText::chooseFromList(Setting setting)
{
    const SettingInfo &info = settingInfo(setting);
    // A single arg call with two strings replaces every %1 with the name, so the name appears
    // twice, and %2 with the choices.
    return QStringLiteral("No %1 is selected. Please choose %2 under %1, then write the parameters again. Nothing was "
                          "written to the device.")
        .arg(qText(info.name), choicesOf(info));
}

QString WindowText::settingToolTip(Setting setting)
{
    const SettingInfo &info = settingInfo(setting);
    return QStringLiteral("%1. Choose %2.").arg(qText(info.description), choicesOf(info));
}

QString WindowText::settingToolTip(Setting setting, int lowest, int highest)
{
    // The chained calls fill the lowest placeholder left each time: with lowest 0 and highest 127
    // the text ends in ", from 0 to 127.".
    return QStringLiteral("%1, from %2 to %3.").arg(qText(settingInfo(setting).description)).arg(lowest).arg(highest);
}

QString WindowText::commandToolTip(const QString &help, QKeyCombination key)
{
    // NativeText spells the key as the platform shows it, so F4 gives "(F4)".
    return QStringLiteral("%1 (%2)").arg(help, QKeySequence(key).toString(QKeySequence::NativeText));
}

QString WindowText::confirmWrite(const QString &readFrom, int id, const QString &writeTo)
{
    // The ID goes in as a number with no padding: ID 38 reads "ID 38".
    return QStringLiteral("The values shown were read from\n%1, ID %2.\n\nWrite them to %3?")
        .arg(readFrom)
        .arg(id)
        .arg(writeTo);
}

QString WindowText::unitText(std::uint16_t device, const QString &description)
{
    return QStringLiteral("%1 on device %2").arg(description).arg(device);
}

QString WindowText::backupLine(const QString &path)
{
    // On Windows the path's forward slashes become backslashes, so it reads as the file dialogs
    // show it.
    return QStringLiteral("Backup: ") + QDir::toNativeSeparators(path);
}
