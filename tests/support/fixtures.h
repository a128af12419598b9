#pragma once

// What several test programs check against: the system's own messages, typed
// once here so that a changed word fails the tests; parameter files, exact to
// the byte or built from elements; a record whose every field differs from
// what units and files hold; and a folder for files. Expectations that list
// every setting take the settings from here and their names from the kind
// table, so that a new setting needs its example value here and nothing else.

#include "packparameters/packrecords.h"
#include "packparameters/tabletext.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string_view>
#include <utility>

namespace Expected {
using namespace Qt::StringLiterals;
inline const QString readFromDevice = u"Parameters are successfully read."_s;
inline const QString written = u"Parameters are successfully written."_s;
inline const QString saved = u"Parameters succesfully saved to file."_s;
inline const QString loaded = u"Parameters successfully read from file."_s;
inline const QString wrongDevice = u"You tried to communicate with the wrong device. Please select another one."_s;
inline const QString noProductId = u"Could not read a product ID from the device. Probably no connection."_s;
inline const QString noResponse = u"No response from device."_s;
inline const QString writeFailed = u"Could not write to the device. Probably no connection."_s;
inline const QString fileReadFailed = u"An error occured while reading a parameter file."_s;
inline const QString fileWriteFailed = u"An error occured while writing a parameter file."_s;
} // namespace Expected

// The parameter numbers of whole-set exchanges, in the order in which their
// frames reach a unit.
namespace FrameOrder {
// A bodypack's settings but the PTT selection (64), which only units above
// version 100 have; an aircraft pack's settings.
inline const QList<int> bodypackSettings{52, 55, 58, 56, 57};
inline const QList<int> aircraftPackSettings{52, 55, 58};
inline const QList<int> versionBatteryRssi{50, 61, 60};
inline const QList<int> ptt{64};
inline const QList<int> closingCommand{70};

// A read takes the version, battery voltage and RSSI after the settings, and
// the PTT selection last.
inline const QList<int> bodypackRead = bodypackSettings + versionBatteryRssi + ptt;
inline const QList<int> aircraftPackRead = aircraftPackSettings + versionBatteryRssi;
// A write closes with the closing command.
inline const QList<int> bodypackWrite = bodypackSettings + ptt + closingCommand;
inline const QList<int> bodypackWriteWithoutPtt = bodypackSettings + closingCommand;
inline const QList<int> aircraftPackWrite = aircraftPackSettings + closingCommand;
} // namespace FrameOrder

// The bodypack example: ID 1234, RF power 90, startup volume 6, side tone 10,
// mic sensitivity 7.
inline constexpr std::string_view kBodypackExampleBytes = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                                          "<Body_Parameters>\r\n"
                                                          "<Unique_ID>1234</Unique_ID>\r\n"
                                                          "<RF_Power>90</RF_Power>\r\n"
                                                          "<Startup_Volume>6</Startup_Volume>\r\n"
                                                          "<Side_Tone>10</Side_Tone>\r\n"
                                                          "<Mic_Sensitivity>7</Mic_Sensitivity>\r\n"
                                                          "</Body_Parameters>";
static_assert(kBodypackExampleBytes.size() == 235);
inline const QByteArray kBodypackExample(kBodypackExampleBytes.data(), qsizetype(kBodypackExampleBytes.size()));

// The aircraft pack example: ID 38, RF power 127, startup volume 4.
inline constexpr std::string_view kAircraftPackExampleBytes =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Aicraft_Parameters>\r\n"
    "<Unique_ID>38</Unique_ID>\r\n"
    "<RF_Power>127</RF_Power>\r\n"
    "<Startup_Volume>4</Startup_Volume>\r\n"
    "</Aicraft_Parameters>";
static_assert(kAircraftPackExampleBytes.size() == 175);
inline const QByteArray kAircraftPackExample(kAircraftPackExampleBytes.data(),
                                             qsizetype(kAircraftPackExampleBytes.size()));

// The elements and values of the bodypack example, in its order.
inline const QList<std::pair<QByteArray, QByteArray>> kBodypackExampleValues{
    {"Unique_ID", "1234"}, {"RF_Power", "90"}, {"Startup_Volume", "6"}, {"Side_Tone", "10"}, {"Mic_Sensitivity", "7"}};

// Each element as a file writes it: <RF_Power>90</RF_Power>.
inline QList<QByteArray> elementTexts(const QList<std::pair<QByteArray, QByteArray>> &elements)
{
    QList<QByteArray> texts;
    for (const auto &[name, value] : elements)
        texts.append("<" + name + ">" + value + "</" + name + ">");
    return texts;
}

// A declaration and the root element around `children`, taken as they are.
inline QByteArray xmlDocument(const QByteArray &root, const QByteArray &children)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root + ">" + children + "</" + root + ">";
}

// A file in the layout that the tool writes, with these elements.
inline QByteArray parameterFile(const QByteArray &root, const QList<std::pair<QByteArray, QByteArray>> &elements)
{
    QByteArray bytes = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root + ">\r\n";
    for (const auto &[name, value] : elements)
        bytes += "<" + name + ">" + value + "</" + name + ">\r\n";
    return bytes + "</" + root + ">";
}

// The bodypack example with some elements' values replaced.
inline QByteArray bodypackExampleWith(const QList<std::pair<QByteArray, QByteArray>> &replaced)
{
    QList<std::pair<QByteArray, QByteArray>> elements = kBodypackExampleValues;
    for (auto &[name, value] : elements)
        for (const auto &[replacedName, replacement] : replaced)
            if (name == replacedName)
                value = replacement;
    return parameterFile("Body_Parameters", elements);
}

// Startup volume 3, side tone 12, mic sensitivity 5; `extraElement` after them.
inline QByteArray bodypackFile(const QByteArray &id, const QByteArray &rfPower, const QByteArray &extraElement = {})
{
    QList<std::pair<QByteArray, QByteArray>> elements{
        {"Unique_ID", id}, {"RF_Power", rfPower}, {"Startup_Volume", "3"}, {"Side_Tone", "12"}, {"Mic_Sensitivity", "5"}};
    if (!extraElement.isEmpty())
        elements.append({extraElement, "1"});
    return parameterFile("Body_Parameters", elements);
}

inline QByteArray aircraftPackFile()
{
    return parameterFile("Aicraft_Parameters", {{"Unique_ID", "500"}, {"RF_Power", "100"}, {"Startup_Volume", "2"}});
}

// Fields that differ from every value a demo unit or an example file holds,
// to see which ones an operation has reached.
inline Body_cfg_params sentinelBodypackRecord()
{
    Body_cfg_params record;
    record.id = -1;
    record.rf_power = 201;
    record.startup_volume = 202;
    record.mic_sensitivity = 203;
    record.side_tone = 204;
    record.sv = QStringLiteral("sentinel");
    record.batt_voltage = BatteryVoltage(205);
    record.rssi = 206;
    record.ptt_sel = 207;
    return record;
}

// A folder of files for one test.
class FixtureFolder
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QDir dir() const { return QDir(m_dir.path()); }
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QString path(const char *name) const { return path(QString::fromUtf8(name)); }
    // False unless the file was written whole.
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    bool write(const char *name, const QByteArray &bytes) const { return write(QString::fromUtf8(name), bytes); }
    QByteArray contents(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    QTemporaryDir m_dir;
};

// The elements and values of a file in the layout that the tool writes, in
// their order: the fixture's own values, read back from its bytes.
inline QList<std::pair<QByteArray, QByteArray>> fileElements(const QByteArray &file)
{
    static const QRegularExpression element(QStringLiteral("<(\\w+)>([^<]*)</\\1>"));
    QList<std::pair<QByteArray, QByteArray>> elements;
    for (const QRegularExpressionMatch &match : element.globalMatch(QString::fromUtf8(file)))
        elements.append({match.captured(1).toUtf8(), match.captured(2).toUtf8()});
    return elements;
}

// The setting that a file element holds, as the kind table names it.
inline std::optional<Setting> settingOfElement(const QByteArray &element)
{
    for (const SettingInfo &info : settings())
        if (!info.fileElement.empty() && qText(info.fileElement) == QString::fromUtf8(element))
            return info.setting;
    return std::nullopt;
}

// The settings of these file elements as a record holds them: {"rf_power": 90}.
inline QJsonObject settingsJson(const QList<std::pair<QByteArray, QByteArray>> &elements)
{
    QJsonObject object;
    for (const auto &[element, value] : elements)
        if (const auto setting = settingOfElement(element))
            object.insert(qText(settingInfo(*setting).key), value.toInt());
    return object;
}

// The command-line options of the bodypack's settings that an aircraft pack
// lacks, in the kind table's order: "--mic-sensitivity".
inline QStringList bodypackOnlyOptions()
{
    QStringList options;
    for (const SettingInfo &info : settings())
        if (packKind(PackKind::Bodypack).has(info.setting) && !packKind(PackKind::AircraftPack).has(info.setting))
            options.append(QStringLiteral("--") + qText(info.option));
    return options;
}

// "a, b and c" (or "a, b or c"), as messages list several things.
inline QString listed(QStringList items, const QString &conjunction)
{
    const QString last = items.isEmpty() ? QString() : items.takeLast();
    return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + u' ' + conjunction + u' ' + last;
}

namespace Expected {
// Today: "--mic-sensitivity, --side-tone and --ptt are bodypack settings."
inline QString bodypackSettingsRefused()
{
    return listed(bodypackOnlyOptions(), QStringLiteral("and")) + QStringLiteral(" are bodypack settings.");
}
} // namespace Expected
