/*
 * Builds the doctor report. An ExchangeRecorder is installed as the frame observer and the
 * control-request observer. With it in place, the code walks either the vendor's devices on the
 * bus (when the backend offers a BusInspection) or the units the bridge lists. For each unit of a
 * known kind, checkUnit queries the product ID and reads the software version, then takes and
 * clears what the recorder gathered. The entries are then rendered as indented text or as one JSON
 * line, and the exit status compares the units checked with those that answered.
 */
#include "doctor.h"

#include "devicelink/businspection.h"
#include "devicelink/cparameter.h"
#include "devicelink/siusbbridge.h"
#include "packparameters/tabletext.h"
#include "packparameters/packkinds.h"
#include "packparameters/versiontext.h"
#include "recordformat.h"

#include <QElapsedTimer>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Zero-padded lowercase hex: hex(0x1A, 4) gives "001a".
QString hex(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

// Bytes as lowercase hex pairs separated by spaces: the bytes 0x0A 0xFF give "0a ff".
QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// What one exchange showed: the bridge's requests around it, the frame, the
// reply and the time from one to the other.
struct ExchangeRecord
{
    // Control requests at the Open stage, in the order they arrived.
    QList<ControlRequestEvent> open;
    // Control requests at every stage other than Open.
    QList<ControlRequestEvent> close;
    // Every byte sent since the last take, with several frames run together.
    QByteArray sent;
    QByteArray received;
    // The time from the latest sent frame to the latest received one. It stays empty until a frame
    // is received.
    std::optional<double> roundTripMs;
};

// Records the requests and frames of the exchanges made while it lives, and
// hands them on to the observers it stood in for (the trace, with --trace).
class ExchangeRecorder
{
public:
    // Installs itself as both observers and keeps the ones it replaces, so it can chain to them
    // and put them back. s_current lets the static callbacks find it, so only one recorder may
    // live at a time.
    ExchangeRecorder()
        : m_previousFrame(setFrameObserver(onFrame))
        , m_previousRequest(setControlRequestObserver(onRequest))
    {
        s_current = this;
        m_clock.start();
    }
    // Puts the replaced observers back, so the trace sees later frames directly, and clears
    // s_current.
    ~ExchangeRecorder()
    {
        setFrameObserver(m_previousFrame);
        setControlRequestObserver(m_previousRequest);
        s_current = nullptr;
    }
    ExchangeRecorder(const ExchangeRecorder &) = delete;
    ExchangeRecorder &operator=(const ExchangeRecorder &) = delete;

    // Hands over the record gathered since the last take and starts an empty one.
    ExchangeRecord take() { return std::exchange(m_record, {}); }

private:
    // Each sent frame stamps m_sentAt, and each received frame sets roundTripMs from that stamp.
    // For example, a frame sent at 2 000 000 ns and a reply at 5 500 000 ns give 3.5 ms. With
    // several frames, the latest pair decides.
    static void onFrame(FrameDirection direction, std::span<const std::uint8_t> bytes)
    {
        ExchangeRecorder &self = *s_current;
        const QByteArray data(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        if (direction == FrameDirection::Sent) {
            self.m_record.sent += data;
            self.m_sentAt = self.m_clock.nsecsElapsed();
        } else {
            self.m_record.received += data;
            self.m_record.roundTripMs = double(self.m_clock.nsecsElapsed() - self.m_sentAt) / 1e6;
        }
        // Chaining to the replaced observer keeps --trace printing every frame while the report is
        // gathered.
        if (self.m_previousFrame)
            self.m_previousFrame(direction, bytes);
    }

    static void onRequest(const ControlRequestEvent &event)
    {
        ExchangeRecorder &self = *s_current;
        (event.stage == LinkStage::Open ? self.m_record.open : self.m_record.close).append(event);
        if (self.m_previousRequest)
            self.m_previousRequest(event);
    }

    static inline ExchangeRecorder *s_current = nullptr;
    FrameObserver m_previousFrame;
    ControlRequestObserver m_previousRequest;
    // Started in the constructor. Only differences between its readings are used.
    QElapsedTimer m_clock;
    qint64 m_sentAt = 0;
    ExchangeRecord m_record;
};

// The talk with one unit of a known kind: its product ID, then one read.
struct UnitCheck
{
    std::uint32_t device = 0;
    QString productId; // empty when the query failed
    ExchangeRecord exchange;
    QString version;   // as the window shows it
    QString error;     // why the read failed; empty when the unit answered

    bool answered() const { return error.isEmpty(); }
};

// The query and the read each have their own Errortype, so a failed product ID query does not stop
// the read. Only the read's error decides whether the unit answered. A read with no error and no
// value counts as answered with an empty version.
UnitCheck checkUnit(std::uint32_t device, ExchangeRecorder &recorder)
{
    UnitCheck check{device, {}, {}, {}, {}};
    Errortype queryError;
    check.productId = CParameter(std::uint16_t(device)).GetProductID(queryError);
    Errortype error;
    const ReplyValue value = CParameter(std::uint16_t(device)).read(InfoParameters::softwareVersion, error);
    // Taken after both calls, so the record holds the traffic of the query and of the read
    // together, along with anything since the previous take.
    check.exchange = recorder.take();
    if (error.status)
        check.error = error.message;
    else if (value)
        check.version = dottedVersionText(*value).value_or(*value);
    return check;
}

// One entry of the report: a device on the bus, as far as the backend can
// see it, or a device number of the bridge; with the talk, for a unit.
struct Entry
{
    // Set only for entries from a bus inspection. Such entries leave description empty.
    std::optional<BusDevice> bus;
    QString description; // the bridge's, where the bus is not seen
    // From the bus device, or parsed from the bridge's text, where text that does not parse gives
    // 0.
    std::uint16_t productId = 0;
    // Present only for units of a known kind that have a device number.
    std::optional<UnitCheck> check;
};

// Parses the bridge's text as hex: "1a2b" gives 0x1A2B. Text that is not hex, or that exceeds
// 0xFFFF such as "12345", gives nothing.
std::optional<std::uint16_t> productIdOf(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok && value <= 0xFFFF ? std::optional<std::uint16_t>(std::uint16_t(value)) : std::nullopt;
}

// One entry per vendor device on the bus. Only devices the backend gave a device number are
// checked, and that number is read before the device is moved into the entry.
QList<Entry> busEntries(BusInspection &inspection, ExchangeRecorder &recorder)
{
    QList<Entry> entries;
    for (BusDevice &device : inspection.vendorDevices()) {
        Entry entry{std::nullopt, {}, device.productId, std::nullopt};
        if (device.deviceNumber)
            entry.check = checkUnit(*device.deviceNumber, recorder);
        entry.bus = std::move(device);
        entries.append(std::move(entry));
    }
    return entries;
}

// Where the backend does not see the bus itself: what the bridge lists.
QList<Entry> bridgeEntries(ExchangeRecorder &recorder)
{
    QList<Entry> entries;
    for (const ListedUnit &unit : listUnits()) {
        Entry entry{std::nullopt, unit.description, productIdOf(unit.productId).value_or(0), std::nullopt};
        // Units of a kind that is not known are listed without a check.
        if (kindOf(unit))
            entry.check = checkUnit(unit.device, recorder);
        entries.append(std::move(entry));
    }
    return entries;
}

QString kindText(std::uint16_t productId)
{
    const auto kind = packKindOfUsbProductId(productId);
    return kind ? qText(packKind(*kind).name) : u"no unit of a known kind"_s;
}

QString portPath(const BusDevice &device)
{
    // The leading :: calls the namespace-scope portPath rather than this overload.
    return QString::fromStdString(::portPath(device.bus, device.ports));
}

QString accessText(const BusDevice &device)
{
    // Denied splits on the product ID. The udev rule covers only the known kinds' product IDs, so
    // for another ID the text says so. For a known kind it points to the rule and the plugdev
    // group. Failed gives the could-not-open text after the switch.
    switch (device.access) {
    case DeviceAccess::Granted:
        return u"granted"_s;
    case DeviceAccess::Denied:
        if (!packKindOfUsbProductId(device.productId))
            return u"denied; the udev rule 60-nerio-config.rules grants it only to the units' product IDs"_s;
        return u"denied; install the udev rule 60-nerio-config.rules (man nerio-config), and for use "
               "without a seat (SSH, cron) run 'sudo adduser $USER plugdev' and log in again"_s;
    case DeviceAccess::Failed:
        break;
    }
    return u"the device could not be opened"_s;
}

// Three cases: not known, held by a kernel driver, or free.
QString driverText(const std::optional<bool> &kernelDriver)
{
    if (!kernelDriver)
        return u"unknown"_s;
    return *kernelDriver ? u"a kernel driver holds it"_s : u"none"_s;
}

QString requestText(const ControlRequestEvent &event)
{
    return QString::fromStdString(controlRequestText(event));
}

QString outcomeText(ControlOutcome outcome)
{
    return QString::fromLatin1(controlOutcomeText(outcome));
}

QString requestsText(const QList<ControlRequestEvent> &events)
{
    QStringList texts;
    for (const ControlRequestEvent &event : events)
        texts.append(requestText(event) + u' ' + outcomeText(event.outcome));
    return texts.join(u", "_s);
}

// A missing descriptor shows as "(none)". A present one is read in the local 8-bit encoding and
// passed through printableText.
QString optionalText(const std::optional<std::string> &text)
{
    return text ? printableText(QString::fromLocal8Bit(text->c_str())) : u"(none)"_s;
}

// Renders the check as indented lines: the open requests, the product ID query, the version read
// with the bytes each way and the round trip to three decimals, then the close requests. An
// answered read ends its line with ": " and the version; a failed one ends it with "; " and the
// error.
QString checkText(const UnitCheck &check)
{
    const ExchangeRecord &exchange = check.exchange;
    QString text;
    // The vendor's library sends its requests unseen: then there are none to show.
    if (!exchange.open.isEmpty())
        text += u"  open: "_s + requestsText(exchange.open) + u'\n';
    text += u"  product ID query: "_s + (check.productId.isEmpty() ? u"failed"_s : printableText(check.productId))
            + u'\n';
    text += u"  version read (parameter %1): "_s.arg(InfoParameters::softwareVersion);
    text += exchange.sent.isEmpty() ? u"nothing sent"_s : u"-> "_s + hexBytes(exchange.sent);
    if (!exchange.received.isEmpty())
        text += u", <- "_s + hexBytes(exchange.received)
                + u" after %1 ms"_s.arg(QString::number(exchange.roundTripMs.value_or(0), 'f', 3));
    text += (check.answered() ? u": "_s + printableText(check.version) : u"; "_s + check.error) + u'\n';
    if (!exchange.close.isEmpty())
        text += u"  close: "_s + requestsText(exchange.close) + u'\n';
    return text;
}

// A bus entry gives its port path, descriptors, interfaces and access. A bridge entry gives one
// line. Either is followed by the check, when there is one.
QString entryText(const Entry &entry)
{
    QString text;
    const QString product = u"product ID "_s + hex(entry.productId, 4) + u", "_s + kindText(entry.productId);
    if (const auto &bus = entry.bus) {
        text += u"USB device %1: %2"_s.arg(portPath(*bus), product);
        if (bus->deviceNumber)
            text += u", device "_s + QString::number(*bus->deviceNumber);
        text += u'\n';
        text += u"  manufacturer: "_s + optionalText(bus->manufacturer) + u'\n';
        text += u"  product: "_s + optionalText(bus->product) + u'\n';
        text += u"  serial: "_s + optionalText(bus->serial) + u'\n';
        for (const BusInterface &interface : bus->interfaces) {
            QStringList endpoints;
            for (const std::uint8_t endpoint : interface.bulkEndpoints)
                endpoints.append(hex(endpoint, 2));
            text += u"  interface %1: class %2, bulk endpoints %3, kernel driver: %4\n"_s.arg(
                QString::number(interface.number), hex(interface.interfaceClass, 2),
                endpoints.isEmpty() ? u"none"_s : endpoints.join(u' '), driverText(interface.kernelDriver));
        }
        text += u"  access: "_s + accessText(*bus) + u'\n';
    } else {
        // A bridge entry's device number is kept only in its check, so an unchecked entry shows
        // "?".
        text += u"device %1: %2, %3\n"_s.arg(entry.check ? QString::number(entry.check->device) : u"?"_s,
                                              printableText(entry.description), product);
    }
    if (entry.check)
        text += checkText(*entry.check);
    return text;
}

QJsonArray requestsJson(const QList<ControlRequestEvent> &events)
{
    QJsonArray array;
    for (const ControlRequestEvent &event : events)
        array.append(QJsonObject{{u"request"_s, requestText(event)}, {u"outcome"_s, outcomeText(event.outcome)}});
    return array;
}

// A missing descriptor becomes JSON null, whereas the text shows "(none)". Present strings skip
// printableText.
QJsonValue optionalJson(const std::optional<std::string> &text)
{
    return text ? QJsonValue(QString::fromLocal8Bit(text->c_str())) : QJsonValue();
}

// sent and received are always present, as empty strings when nothing was seen. A key for the
// version or for the error is added, depending on answered.
QJsonObject checkJson(const UnitCheck &check)
{
    const ExchangeRecord &exchange = check.exchange;
    QJsonObject object{
        {RecordKeys::device, qint64(check.device)},
        {u"open"_s, requestsJson(exchange.open)},
        {u"product_id_query"_s, check.productId.isEmpty() ? QJsonValue() : QJsonValue(check.productId)},
        {u"sent"_s, hexBytes(exchange.sent)},
        {u"received"_s, hexBytes(exchange.received)},
        {u"round_trip_ms"_s, exchange.roundTripMs ? QJsonValue(*exchange.roundTripMs) : QJsonValue()},
        {u"close"_s, requestsJson(exchange.close)},
        {u"answered"_s, check.answered()},
    };
    if (check.answered())
        object.insert(RecordKeys::version, check.version);
    else
        object.insert(RecordKeys::error, check.error);
    return object;
}

QJsonObject entryJson(const Entry &entry)
{
    // kind is null for a product ID that names no known kind.
    QJsonObject object{{u"product_id"_s, hex(entry.productId, 4)}};
    const auto kind = packKindOfUsbProductId(entry.productId);
    object.insert(RecordKeys::kind, kind ? QJsonValue(qText(packKind(*kind).name)) : QJsonValue());
    if (const auto &bus = entry.bus) {
        QJsonArray interfaces;
        for (const BusInterface &interface : bus->interfaces) {
            QJsonArray endpoints;
            for (const std::uint8_t endpoint : interface.bulkEndpoints)
                endpoints.append(hex(endpoint, 2));
            interfaces.append(QJsonObject{
                {u"number"_s, interface.number},
                {u"class"_s, hex(interface.interfaceClass, 2)},
                {u"bulk_endpoints"_s, endpoints},
                {u"kernel_driver"_s, interface.kernelDriver ? QJsonValue(*interface.kernelDriver) : QJsonValue()}});
        }
        object.insert(u"port_path"_s, portPath(*bus));
        object.insert(u"manufacturer"_s, optionalJson(bus->manufacturer));
        object.insert(u"product"_s, optionalJson(bus->product));
        object.insert(u"serial"_s, optionalJson(bus->serial));
        object.insert(u"interfaces"_s, interfaces);
        // accessText gives "granted" for Granted as well, so both branches yield the same word
        // there.
        object.insert(u"access"_s, bus->access == DeviceAccess::Granted ? u"granted"_s : accessText(*bus));
    } else {
        // Bridge entries carry only the bridge's description, with no bus details.
        object.insert(u"description"_s, entry.description);
    }
    if (entry.check)
        object.insert(u"check"_s, checkJson(*entry.check));
    return object;
}

} // namespace

int runDoctor(const CliRequest &request, Console &console)
{
    QList<Entry> entries;
    {
        // The recorder lives only in this block, so the replaced observers are back in place
        // before the report is printed.
        ExchangeRecorder recorder;
        // The cast picks the path: a backend that implements BusInspection lists the bus itself,
        // and any other falls back to what the bridge lists.
        auto *inspection = dynamic_cast<BusInspection *>(bridgeBackend().get());
        entries = inspection ? busEntries(*inspection, recorder) : bridgeEntries(recorder);
    }
    qsizetype units = 0;
    qsizetype answered = 0;
    for (const Entry &entry : entries) {
        // Only entries with a check count as units, so unknown devices do not affect the exit
        // status.
        units += entry.check ? 1 : 0;
        answered += entry.check && entry.check->answered() ? 1 : 0;
    }

    if (request.json) {
        QJsonArray devices;
        for (const Entry &entry : entries)
            devices.append(entryJson(entry));
        console.out << jsonLine(QJsonObject{{u"devices"_s, devices}, {u"units"_s, units}, {u"answered"_s, answered}});
    } else {
        for (const Entry &entry : entries)
            console.out << entryText(entry);
        // With no units of a known kind, the text names the vendor ID searched for instead of a
        // count.
        console.out << (units == 0 ? u"No unit of a known kind found (vendor ID %1)."_s.arg(hex(kUnitVendorId, 4))
                                   : u"%1 of %2 units answered."_s.arg(answered).arg(units))
                    << Qt::endl;
    }
    // For example, 3 units with 2 answering give 1, and no units at all give 1.
    return units > 0 && answered == units ? kExitSuccess : kExitFailure;
}
