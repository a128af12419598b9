/*
 * Builds the simulated bridge from the unit list text. Each comma-separated item names a kind,
 * followed by colon-separated faults. Each item becomes that kind's demo unit, with a serial
 * number of its own and those faults, plugged in list order. The first item that cannot be
 * understood records a failure and returns no bridge at all, so no partial list is attached.
 */
#include "simulatedunitlist.h"

#include "packparameters/packkinds.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

std::optional<int> exchangeNumber(const QString &text)
{
    // At most six digits keeps toInt within int range; signs and spaces are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

std::optional<QByteArray> versionBytes(const QString &text)
{
    // Each piece is one to three digits and becomes one byte: 1.0.5 gives bytes 1, 0, 5, and
    // 1.0.256 is refused.
    static const QRegularExpression dotted(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch match = dotted.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QByteArray bytes;
    for (int piece = 1; piece <= 3; ++piece) {
        const int value = match.captured(piece).toInt();
        if (value > 255)
            return std::nullopt;
        bytes.append(char(value));
    }
    return bytes;
}

// Gives `unit` the fault that `text` names; false when it names none.
bool addFault(SimulatedUnit &unit, const QString &text)
{
    // Splits at the first '=', so a value may itself contain '='; the name must match exactly.
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return false;
    const QString name = text.left(equals);
    const QString value = text.mid(equals + 1);
    if (name == u"silent-from" || name == u"unplug-at") {
        const auto number = exchangeNumber(value);
        if (!number)
            return false;
        (name == u"silent-from" ? unit.faults.silentFromExchange : unit.faults.unplugAtExchange) = *number;
        return true;
    }
    if (name == u"serial") {
        // Taken as given; an empty value leaves the unit with no serial number.
        unit.serialNumber = value.toStdString();
        return true;
    }
    if (name == u"product-id") {
        unit.faults.productId = value.toStdString();
        return true;
    }
    if (name == u"version") {
        const auto bytes = versionBytes(value);
        if (!bytes)
            return false;
        // Replaces only the version parameter; the settings stored at construction, decided by the
        // demo version, stay as they are.
        unit.setParameter(InfoParameters::softwareVersion, *bytes);
        return true;
    }
    return false;
}

// The demo unit of the kind named, with the serial number of its place in
// the list, so that two units of one kind can be told apart.
std::optional<SimulatedUnit> unitOfKind(const QString &name, qsizetype position)
{
    const auto kind = packKindNamed(name.toStdString());
    if (!kind)
        return std::nullopt;
    constexpr int kFirstSerial = 42;
    SimulatedUnit unit = SimulatedUnit::demoUnit(*kind);
    // The serial is the position plus 42, zero-padded to four digits: the third item (position 2)
    // gets 0044.
    unit.serialNumber = QStringLiteral("%1").arg(kFirstSerial + position, 4, 10, QLatin1Char('0')).toStdString();
    return unit;
}

} // namespace

std::optional<QString> simulatedUnitListFromEnvironment()
{
    if (!qEnvironmentVariableIsSet(kSimulatedUnitsVariable))
        return std::nullopt;
    return qEnvironmentVariable(kSimulatedUnitsVariable);
}

std::shared_ptr<SimulatedBridge> simulatedUnits(const std::optional<QString> &unitList, Errortype &error)
{
    // Unset, the demo's units: a bodypack and an aircraft pack.
    const QString list = unitList.value_or(QStringLiteral("bodypack,aircraft"));
    auto bridge = std::make_shared<SimulatedBridge>();
    // Splitting the empty text would give one empty item that names no kind, so it is handled
    // here.
    if (list.isEmpty())
        return bridge;
    const QStringList items = list.split(u',');
    for (qsizetype position = 0; position < items.size(); ++position) {
        const QString &item = items[position];
        // split returns at least one part, even for an empty item, so takeFirst always finds the
        // kind text.
        QStringList parts = item.split(u':');
        std::optional<SimulatedUnit> unit = unitOfKind(parts.takeFirst(), position);
        if (!unit) {
            error.fail(QStringLiteral("%1: no unit kind in '%2'; use bodypack or aircraft.")
                           .arg(QLatin1String(kSimulatedUnitsVariable), item));
            return nullptr;
        }
        for (const QString &fault : parts) {
            if (!addFault(*unit, fault)) {
                error.fail(QStringLiteral("%1: unknown fault '%2' in '%3'.")
                               .arg(QLatin1String(kSimulatedUnitsVariable), fault, item));
                return nullptr;
            }
        }
        bridge->plug(std::move(*unit));
    }
    return bridge;
}
