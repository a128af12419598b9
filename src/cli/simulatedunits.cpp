/*
 * Builds the simulated bridge that --simulate attaches, either with the demo units or from a
 * comma-separated unit list. Each list item is split on colons. The first piece picks a kind's
 * demo unit through unitOfKind, and each further piece goes to addFault. The first piece that is
 * not understood records a refusal and yields an empty pointer, so no partial set of units is
 * returned. Units are plugged in list order.
 */
#include "simulatedunits.h"

#include "packparameters/packkinds.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Allows one to six digits with no sign or spaces, so toInt cannot overflow; the largest is
// 999999.
std::optional<int> exchangeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

std::optional<QByteArray> versionBytes(const QString &text)
{
    // Exactly three dotted pieces, each at most 255, become three raw bytes in order. "1.2.3"
    // gives 1, 2, 3, while "1.256.0" or "1.2" gives nothing.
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
    // Only the first '=' splits, so a product-id value may itself contain '='. A piece with no '='
    // is no fault.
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
    if (name == u"product-id") {
        unit.faults.productId = value.toStdString();
        return true;
    }
    if (name == u"version") {
        const auto bytes = versionBytes(value);
        if (!bytes)
            return false;
        unit.setParameter(InfoParameters::softwareVersion, *bytes);
        return true;
    }
    return false;
}

std::optional<SimulatedUnit> unitOfKind(const QString &name)
{
    const auto kind = packKindNamed(name.toStdString());
    if (!kind)
        return std::nullopt;
    return SimulatedUnit::demoUnit(*kind);
}

} // namespace

std::shared_ptr<SimulatedBridge> simulatedUnits(const std::optional<QString> &unitList, CliFailure &failure)
{
    if (!unitList)
        return SimulatedBridge::withDemoUnits();
    auto bridge = std::make_shared<SimulatedBridge>();
    // Without this check, splitting the empty text would give one empty item, which names no kind
    // and would be refused.
    if (unitList->isEmpty())
        return bridge;
    for (const QString &item : unitList->split(u',')) {
        QStringList parts = item.split(u':');
        // split always returns at least one piece, so takeFirst always has an element to take.
        std::optional<SimulatedUnit> unit = unitOfKind(parts.takeFirst());
        if (!unit) {
            failure.refuse(QStringLiteral("%1: no unit kind in '%2'; use bodypack or aircraft.")
                               .arg(QLatin1String(kSimulatedUnitsVariable), item));
            return nullptr;
        }
        for (const QString &fault : parts) {
            if (!addFault(*unit, fault)) {
                failure.refuse(QStringLiteral("%1: unknown fault '%2' in '%3'.")
                                   .arg(QLatin1String(kSimulatedUnitsVariable), fault, item));
                return nullptr;
            }
        }
        bridge->plug(std::move(*unit));
    }
    return bridge;
}
