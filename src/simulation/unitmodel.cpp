/*
 * Plays one unit. The constructor stores a parameter for each setting of the unit's kind, plus the
 * version, battery and signal parameters, and receive answers request frames from that store,
 * recording each frame first. A read replies with the stored bytes, a write stores and echoes the
 * data, and a command echoes it. The faults in UnitFaults silence, empty or distort the reply.
 */
#include "unitmodel.h"

#include "devicelink/frameconstants.h"
#include "packparameters/unitnumbers.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// The version reply is its bytes as decimal numbers joined, as the exchange
// renders it.
bool versionBytesTakeVersionedSettings(const UnitBytes &versionBytes)
{
    // Version bytes 1, 0, 5 give "105", so number 105 and the versioned settings take part; 2, 1,
    // 0 give "210".
    std::string text;
    for (const std::uint8_t byte : versionBytes)
        text += std::to_string(byte);
    return text.size() >= 3 && versionedSettingsTakePart(versionNumber(text[0], text[1], text[2]));
}

// Settings with these values and every other at 0.
UnitSettings settingsWith(std::initializer_list<std::pair<Setting, int>> values)
{
    UnitSettings settings;
    for (const auto &[setting, value] : values)
        settings[setting] = value;
    return settings;
}

} // namespace

bool requestChecksumValid(std::span<const std::uint8_t> frame)
{
    // A whole frame is length byte, operation, number, data and checksum, where the length byte
    // counts all but itself and the checksum; a 4-byte frame has length byte 2.
    if (frame.size() < 4 || std::size_t(frame[0]) + 2 != frame.size())
        return false;
    // The checksum covers every byte before it, the length byte included.
    return requestChecksum(frame.first(frame.size() - 1)) == frame.back();
}

UnitModel::UnitModel(PackKind kind, std::string description, const UnitSettings &settings)
    : m_kind(kind)
    , m_description(std::move(description))
{
    for (const Setting setting : packKind(kind).settings) {
        const SettingInfo &info = settingInfo(setting);
        // At version 100 or below a versioned setting gets no parameter at all, so a read of it
        // replies with no data.
        if (info.versioned && !versionBytesTakeVersionedSettings(settings.versionBytes))
            continue;
        const int value = settings[setting];
        // Only the ID takes two bytes (1234 as 12, 34); every other value is kept as its low byte.
        const auto id = idBytes(value);
        m_parameters[info.parameter] =
            setting == Setting::Id ? UnitBytes(id.begin(), id.end()) : UnitBytes{std::uint8_t(value)};
    }
    m_parameters[InfoParameters::softwareVersion] = settings.versionBytes;
    m_parameters[InfoParameters::batteryVoltage] = {settings.batteryTenths};
    m_parameters[InfoParameters::rssi] = {settings.rssi};
}

UnitModel UnitModel::demoUnit(PackKind kind)
{
    static_assert(kPackKinds.size() == 2, "demoUnit has a unit of two kinds");
    if (kind == PackKind::Bodypack)
        return UnitModel(kind, "Demo Bodypack",
                         settingsWith({{Setting::Id, 1234}, {Setting::RfPower, 90}, {Setting::StartupVolume, 6},
                                       {Setting::MicSensitivity, 7}, {Setting::SideTone, 10},
                                       {Setting::PttSelection, 1}}));
    UnitSettings settings = settingsWith({{Setting::Id, 38}, {Setting::RfPower, 127}, {Setting::StartupVolume, 4}});
    settings.versionBytes = {2, 1, 0};
    settings.batteryTenths = 41;
    settings.rssi = 63;
    return UnitModel(kind, "Demo Aircraft Pack", settings);
}

std::string UnitModel::productId() const
{
    return faults.productId.value_or(productIdText(m_kind).data());
}

std::optional<std::string> UnitModel::description() const
{
    if (faults.descriptionFails)
        return std::nullopt;
    return faults.description.value_or(m_description);
}

UnitBytes UnitModel::parameter(std::uint8_t number) const
{
    const auto it = m_parameters.find(number);
    return it == m_parameters.end() ? UnitBytes() : it->second;
}

void UnitModel::setParameter(std::uint8_t number, UnitBytes bytes)
{
    m_parameters[number] = std::move(bytes);
}

std::optional<UnitBytes> UnitModel::receive(std::span<const std::uint8_t> frame)
{
    // The count is taken before recording, so the first frame is exchange 0 and silent-from counts
    // every frame, malformed ones too.
    const int exchange = exchangeCount();
    m_received.emplace_back(frame.begin(), frame.end());
    if (faults.silentFromExchange && exchange >= *faults.silentFromExchange)
        return std::nullopt;
    if (!requestChecksumValid(frame))
        return std::nullopt;

    const std::uint8_t operation = frame[1];
    const std::uint8_t number = frame[2];
    // The data lies between the number byte and the checksum; a 4-byte frame has none.
    const std::span<const std::uint8_t> data = frame.subspan(3, frame.size() - 4);
    UnitBytes replyData;
    switch (operation) {
    case kReadOperation:
        replyData = parameter(number);
        break;
    case kWriteOperation:
        // A write stores under any number, even one the unit did not have, with any length of
        // data.
        m_parameters[number].assign(data.begin(), data.end());
        replyData.assign(data.begin(), data.end());
        break;
    case kCommandOperation:
        replyData.assign(data.begin(), data.end());
        break;
    default:
        return std::nullopt;
    }
    if (faults.replyWithoutData)
        replyData.clear();

    // The reply has the request's layout, with a byteSum of all earlier bytes as its last byte;
    // reading the two-byte ID gives 4, operation, number, 12, 34, then the sum.
    UnitBytes reply{std::uint8_t(replyData.size() + 2), operation, number};
    reply.insert(reply.end(), replyData.begin(), replyData.end());
    reply.push_back(byteSum(reply));
    if (faults.lengthBeyondReply)
        reply[0] = std::uint8_t(reply.size() + 2);
    if (faults.oversizedReply)
        reply.insert(reply.end(), 12, 0x07);
    return reply;
}
