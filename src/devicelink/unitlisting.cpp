#include "unitlisting.h"

#include "businspection.h"
#include "siusbbridge.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

std::optional<QString> productString(std::uint16_t device, ProductStringOption option)
{
    std::array<char, kProductStringSize> buffer{};
    if (SI_GetProductString(device, buffer.data(), std::uint32_t(option)) != kBridgeSuccess)
        return std::nullopt;
    return QString::fromLocal8Bit(buffer.data());
}

// What tells a unit apart from the others in `alike`, whose descriptions read
// the same: its serial number unless one of them has the same, else the port
// where the backend knows it, else its device number.
QString distinction(const ListedUnit &unit, const QList<ListedUnit> &alike, BusInspection *bus)
{
    const auto sameSerial = std::count_if(alike.begin(), alike.end(),
                                          [&](const ListedUnit &other) { return other.serial == unit.serial; });
    if (!unit.serial.isEmpty() && sameSerial == 1)
        return QStringLiteral("serial %1").arg(unit.serial);
    if (const auto port = bus ? bus->unitPort(unit.device) : std::nullopt)
        return QStringLiteral("port %1").arg(QString::fromStdString(*port));
    return QStringLiteral("device %1").arg(unit.device);
}

// Two units of one kind show the same description; a command on the wrong
// entry would reach the other unit, so such entries name what tells them apart.
void tellApart(QList<ListedUnit> &units)
{
    QHash<QString, QList<ListedUnit>> byDescription;
    for (const ListedUnit &unit : units)
        byDescription[unit.description].append(unit);
    auto *bus = dynamic_cast<BusInspection *>(bridgeBackend().get());
    for (ListedUnit &unit : units) {
        const QList<ListedUnit> &alike = byDescription[unit.description];
        if (alike.size() > 1)
            unit.description += QStringLiteral(" (%1)").arg(distinction(unit, alike, bus));
    }
}

} // namespace

QList<ListedUnit> listUnits()
{
    std::uint32_t count = 0;
    SI_GetNumDevices(&count);
    // Device numbers are 16 bits wide all through the protocol, and the
    // highest stands for no selection.
    count = std::min<std::uint32_t>(count, std::numeric_limits<std::uint16_t>::max());
    QList<ListedUnit> units;
    for (std::uint32_t number = 0; number < count; ++number) {
        const auto device = std::uint16_t(number);
        units.append({device,
                      productString(device, ProductStringOption::Description)
                          .value_or(QStringLiteral("USB device %1 (its description could not be read)").arg(device)),
                      productString(device, ProductStringOption::ProductId).value_or(QString()),
                      productString(device, ProductStringOption::SerialNumber).value_or(QString())});
    }
    tellApart(units);
    return units;
}
