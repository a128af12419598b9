/*
 * Implements the bridge over libusb. makeListing finds the attached units, sorts them by bus
 * location and keeps a libusb reference to each, and a device number is an index into that
 * listing. getNumDevices rebuilds the listing; the other calls build it on first use. Every use of
 * a listed unit first checks that the very device object is still attached. open wraps the device
 * in a UsbUnitLink stored in m_links under a new handle, and write, checkRxQueue and read go to
 * that link. A unit's strings are read once per listing by opening it briefly, with each request
 * bounded by kStringTimeoutMs.
 */
#include "libusbbridge.h"

#include "unitusbids.h"
#include "usbunitlink.h"

#include <QString>

#include <libusb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>

namespace {

constexpr unsigned kStringTimeoutMs = 500;
constexpr int kMaxPortDepth = 7; // what the USB allows below a root hub
// One byte of every product-string buffer is kept for the terminator.
constexpr std::size_t kMaxText = kProductStringSize - 1;

bool isUnit(const libusb_device_descriptor &descriptor)
{
    // Only devices whose product ID UnitUsb knows count as units, while vendorDevices reports
    // every device with the vendor ID.
    return descriptor.idVendor == kUnitVendorId && UnitUsb::unitTypeOf(descriptor.idProduct).has_value();
}

std::optional<UsbLocation> locationOf(libusb_device *device)
{
    std::array<std::uint8_t, kMaxPortDepth> ports{};
    // libusb returns how many ports it filled, or a negative error; a unit on hub port 2 below
    // root port 1 gives depth 2 and ports {1, 2}.
    const int depth = libusb_get_port_numbers(device, ports.data(), int(ports.size()));
    if (depth < 0)
        return std::nullopt;
    return UsbLocation{libusb_get_bus_number(device), {ports.begin(), ports.begin() + depth}};
}

// The name of a listed unit's kind, for entries that cannot show its own
// product string.
std::string unitName(std::uint16_t productId)
{
    // Callers pass only product IDs of listed units, which isUnit has already shown that
    // unitTypeOf knows.
    return std::string(UnitUsb::unitTypeOf(productId)->name);
}

std::string accessDeniedText(std::uint16_t productId)
{
    return unitName(productId) + " (access denied: see man nerio-config)";
}

// libusb_get_string_descriptor() waits a fixed second; a unit whose control
// pipe hangs would cost every listing that long, so the request is bounded here.
int getStringDescriptor(libusb_device_handle *handle, std::uint8_t index, std::uint16_t language,
                        std::span<unsigned char> data)
{
    // wValue holds the descriptor type STRING in its high byte and the index in its low byte, so
    // index 2 gives 0x0302.
    return libusb_control_transfer(handle, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
                                   std::uint16_t(LIBUSB_DT_STRING << 8 | index), language, data.data(),
                                   std::uint16_t(data.size()), kStringTimeoutMs);
}

// The first language of the device's strings; std::nullopt when it has none.
std::optional<std::uint16_t> firstLanguage(libusb_device_handle *handle)
{
    std::array<unsigned char, 4> languages{};
    // Index 0 asks for the language table: a length byte, the type byte, then 16-bit IDs in
    // little-endian order. Only the first ID is needed, so four bytes suffice; 04 03 09 04 gives
    // 0x0409.
    const int length = getStringDescriptor(handle, 0, 0, languages);
    if (length < 4 || languages[1] != LIBUSB_DT_STRING)
        return std::nullopt;
    return std::uint16_t(languages[2] | languages[3] << 8);
}

// The string descriptor `index` in `language`, in the 8-bit character set of
// the platform; std::nullopt when the unit has none.
std::optional<std::string> stringDescriptor(libusb_device_handle *handle, std::uint16_t language, std::uint8_t index)
{
    // Index 0 in a device descriptor means the device has no such string.
    if (index == 0)
        return std::nullopt;
    std::array<unsigned char, 255> descriptor{};
    int length = getStringDescriptor(handle, index, language, descriptor);
    if (length < 2 || descriptor[1] != LIBUSB_DT_STRING)
        return std::nullopt;
    // The descriptor's own length byte limits the text when the transfer brought more bytes.
    length = std::min(length, int(descriptor[0]));
    QString text;
    // The text is UTF-16LE in byte pairs from offset 2 on, and an odd last byte is dropped; a
    // length of 8 gives three characters.
    for (int i = 2; i + 1 < length; i += 2)
        text.append(QChar(char16_t(descriptor[std::size_t(i)] | descriptor[std::size_t(i) + 1] << 8)));
    if (text.isEmpty())
        return std::nullopt;
    // A character may take several bytes in the local charset, so the byte length is checked, not
    // the character count.
    QByteArray bytes = text.toLocal8Bit();
    // Shorten by whole characters until it fits the caller's buffer.
    while (std::size_t(bytes.size()) > kMaxText) {
        text.chop(1);
        bytes = text.toLocal8Bit();
    }
    return bytes.toStdString();
}

// The interfaces of the device's first configuration, read from the
// descriptors that the system keeps, without opening it.
std::vector<BusInterface> interfacesOf(libusb_device *device)
{
    libusb_config_descriptor *config = nullptr;
    // Index 0 is the first configuration; if it cannot be read, no interfaces are listed.
    if (libusb_get_config_descriptor(device, 0, &config) != LIBUSB_SUCCESS)
        return {};
    std::vector<BusInterface> interfaces;
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        // Only alternate setting 0 is described, and an interface with no settings is skipped.
        if (config->interface[i].num_altsetting < 1)
            continue;
        const libusb_interface_descriptor &setting = config->interface[i].altsetting[0];
        BusInterface interface{setting.bInterfaceNumber, setting.bInterfaceClass, {}, std::nullopt};
        // Only bulk endpoints are kept, by address, so the direction bit stays in each entry.
        for (int e = 0; e < setting.bNumEndpoints; ++e)
            if ((setting.endpoint[e].bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK)
                interface.bulkEndpoints.push_back(setting.endpoint[e].bEndpointAddress);
        interfaces.push_back(std::move(interface));
    }
    // Everything needed has been copied into BusInterface before the descriptor is freed.
    libusb_free_config_descriptor(config);
    return interfaces;
}

// The strings of an opened device. The language is asked for once, so that a
// device whose control pipe hangs costs one request's bound, not three.
DeviceStrings readStrings(libusb_device_handle *handle, const libusb_device_descriptor &descriptor)
{
    const auto language = firstLanguage(handle);
    // Without a language none of the three strings is asked for, and all three stay empty.
    if (!language)
        return {};
    return {stringDescriptor(handle, *language, descriptor.iManufacturer),
            stringDescriptor(handle, *language, descriptor.iProduct),
            stringDescriptor(handle, *language, descriptor.iSerialNumber)};
}

// What an opened device tells besides its descriptors: its strings and
// whether a kernel driver holds each interface.
void describeOpened(libusb_device_handle *handle, const libusb_device_descriptor &descriptor, BusDevice &facts)
{
    DeviceStrings strings = readStrings(handle, descriptor);
    facts.manufacturer = std::move(strings.manufacturer);
    facts.product = std::move(strings.product);
    facts.serial = std::move(strings.serial);
    for (BusInterface &interface : facts.interfaces) {
        // A negative result leaves kernelDriver unset, 1 means a driver holds the interface, and 0
        // means none does.
        const int active = libusb_kernel_driver_active(handle, interface.number);
        if (active >= 0)
            interface.kernelDriver = active == 1;
    }
}

} // namespace

// Drops the reference that makeListing took with libusb_ref_device.
void LibusbBridge::DeviceUnref::operator()(libusb_device *device) const
{
    libusb_unref_device(device);
}

LibusbBridge::LibusbBridge()
{
    // A failed init leaves m_context null; getNumDevices then fails with zero units, and every
    // lookup finds no unit.
    if (libusb_init(&m_context) != LIBUSB_SUCCESS)
        m_context = nullptr;
}

LibusbBridge::~LibusbBridge()
{
    // Links and device references belong to the context: they have to be
    // closed and released before libusb_exit() frees it, or they would touch
    // freed memory on the way out.
    m_links.clear();
    m_listing.clear();
    if (m_context)
        libusb_exit(m_context);
}

void LibusbBridge::makeListing()
{
    // Rebuilding drops the cached strings and old device references, so a device number may now
    // address another unit. m_listed is set even without a context, so lookups do not retry the
    // listing.
    m_listing.clear();
    m_listed = true;
    if (!m_context)
        return;
    libusb_device **devices = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &devices);
    // A negative count means the list could not be read: no loop runs and nothing is freed.
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(devices[i], &descriptor) != LIBUSB_SUCCESS || !isUnit(descriptor))
            continue;
        const auto location = locationOf(devices[i]);
        // A device whose port numbers cannot be read is left out, because the listing is ordered
        // and checked by location.
        if (!location)
            continue;
        // The extra reference keeps the device object alive after libusb_free_device_list drops
        // the list's own references.
        m_listing.push_back(
            {DeviceRef(libusb_ref_device(devices[i])), *location, descriptor.idProduct, std::nullopt});
    }
    if (count >= 0)
        libusb_free_device_list(devices, 1);
    // Device numbers follow UsbLocation's order rather than libusb's enumeration order.
    std::sort(m_listing.begin(), m_listing.end(),
              [](const BusUnit &a, const BusUnit &b) { return a.location < b.location; });
}

bool LibusbBridge::stillAttached(const BusUnit &unit)
{
    // libusb keeps one device object per attachment, and the listing holds a
    // reference to it: a unit plugged in after an unplug gets a new object
    // even at the same port, so finding the very object proves it is the same
    // unit. Its place and IDs must match all the same.
    libusb_device **devices = nullptr;
    // Reached only through attachedUnit for a listed unit, and a listing has entries only when a
    // context exists.
    const ssize_t count = libusb_get_device_list(m_context, &devices);
    bool attached = false;
    for (ssize_t i = 0; i < count && !attached; ++i) {
        // The pointer is compared with the listing's own reference, so another object at the same
        // port does not match.
        if (devices[i] != unit.device.get())
            continue;
        libusb_device_descriptor descriptor{};
        attached = libusb_get_device_descriptor(devices[i], &descriptor) == LIBUSB_SUCCESS
                   && descriptor.idVendor == kUnitVendorId && descriptor.idProduct == unit.productId
                   && locationOf(devices[i]) == unit.location;
    }
    if (count >= 0)
        libusb_free_device_list(devices, 1);
    return attached;
}

LibusbBridge::BusUnit *LibusbBridge::attachedUnit(std::uint32_t device)
{
    // The listing is built lazily; later lookups keep its numbers until getNumDevices or
    // vendorDevices rebuilds it.
    if (!m_listed)
        makeListing();
    // An out-of-range number, or a unit unplugged since the listing, gives nullptr, and each
    // caller turns that into kBridgeFailure.
    if (device >= m_listing.size() || !stillAttached(m_listing[device]))
        return nullptr;
    return &m_listing[device];
}

const LibusbBridge::UnitStrings &LibusbBridge::strings(BusUnit &unit)
{
    // The cache lives in the listing entry, so the serial and description queries open the device
    // at most once per listing.
    if (unit.strings)
        return *unit.strings;
    // The entry is emplaced before the open, so a failed open is also cached and not retried until
    // the next listing.
    UnitStrings &read = unit.strings.emplace();
    libusb_device_handle *handle = nullptr;
    const int opened = libusb_open(unit.device.get(), &handle);
    // Denied is kept apart from other failures so that description can show the access hint.
    read.access = opened == LIBUSB_SUCCESS        ? DeviceAccess::Granted
                  : opened == LIBUSB_ERROR_ACCESS ? DeviceAccess::Denied
                                                  : DeviceAccess::Failed;
    // libusb_open fills the handle only when it succeeds.
    if (handle) {
        libusb_device_descriptor descriptor{};
        libusb_get_device_descriptor(unit.device.get(), &descriptor);
        read.texts = readStrings(handle, descriptor);
        libusb_close(handle);
    }
    return read;
}

std::optional<std::string> LibusbBridge::description(BusUnit &unit)
{
    const UnitStrings &read = strings(unit);
    // A denied unit still gets an entry that names its kind, while other failed opens give no
    // description and getProductString fails.
    if (read.access == DeviceAccess::Denied)
        return accessDeniedText(unit.productId);
    if (read.access != DeviceAccess::Granted)
        return std::nullopt;
    // A unit without a readable product string still gets an entry.
    return read.texts.product ? read.texts.product : unitName(unit.productId);
}

SiStatus LibusbBridge::getNumDevices(std::uint32_t &count)
{
    makeListing();
    // The count comes from the fresh listing; without a libusb context it is 0 and the status is
    // failure.
    count = std::uint32_t(m_listing.size());
    return m_context ? kBridgeSuccess : kBridgeFailure;
}

SiStatus LibusbBridge::getProductString(std::uint32_t device, std::span<char, kProductStringSize> buffer,
                                        ProductStringOption option)
{
    BusUnit *unit = attachedUnit(device);
    if (!unit)
        return kBridgeFailure;
    std::optional<std::string> text;
    switch (option) {
    case ProductStringOption::SerialNumber:
        // A unit without a serial gives no text, so the call fails as SerialNumber expects.
        text = strings(*unit).texts.serial;
        break;
    case ProductStringOption::Description:
        text = description(*unit);
        break;
    case ProductStringOption::ProductId: {
        std::array<char, 8> hex{};
        // The ID is written as four lower-case hex digits, so 0x1a2b gives "1a2b".
        std::snprintf(hex.data(), hex.size(), "%04x", unsigned(unit->productId));
        text = hex.data();
        break;
    }
    }
    if (!text)
        return kBridgeFailure;
    // A longer text is cut to kMaxText bytes, leaving room for the terminator.
    const std::size_t length = std::min(text->size(), kMaxText);
    std::memcpy(buffer.data(), text->data(), length);
    buffer[length] = '\0';
    return kBridgeSuccess;
}

SiStatus LibusbBridge::open(std::uint32_t device, SiHandle &handle)
{
    const BusUnit *unit = attachedUnit(device);
    if (!unit)
        return kBridgeFailure;
    auto link = UsbUnitLink::open(m_context, unit->device.get());
    if (!link)
        return kBridgeFailure;
    // Handles come from a counter that only counts up, so a closed handle is not given out again
    // while the counter grows.
    handle = m_nextHandle++;
    m_links.emplace(handle, std::move(link));
    return kBridgeSuccess;
}

SiStatus LibusbBridge::close(SiHandle handle)
{
    // erase reports how many links it removed, so an unknown handle fails.
    return m_links.erase(handle) ? kBridgeSuccess : kBridgeFailure;
}

UsbUnitLink *LibusbBridge::link(SiHandle handle)
{
    const auto it = m_links.find(handle);
    return it == m_links.end() ? nullptr : it->second.get();
}

SiStatus LibusbBridge::write(SiHandle handle, std::span<const std::uint8_t> frame, std::uint32_t &written)
{
    written = 0;
    UsbUnitLink *open = link(handle);
    // The write is all or nothing: written is the whole frame size, or 0.
    if (!open || !open->send(frame))
        return kBridgeFailure;
    written = std::uint32_t(frame.size());
    return kBridgeSuccess;
}

SiStatus LibusbBridge::checkRxQueue(SiHandle handle, std::uint32_t &queued, std::uint32_t &queueStatus)
{
    queued = 0;
    queueStatus = 0;
    UsbUnitLink *open = link(handle);
    if (!open)
        return kBridgeFailure;
    // Collecting first lets data that arrived meanwhile count in queued and replyReady.
    open->collect();
    queued = std::uint32_t(open->queued());
    // A broken link reports kRxQueueReady with a failure status, so a caller waiting for the ready
    // status stops and then sees the failure.
    if (open->broken()) {
        queueStatus = kRxQueueReady;
        return kBridgeFailure;
    }
    queueStatus = open->replyReady() ? kRxQueueReady : 0;
    return kBridgeSuccess;
}

SiStatus LibusbBridge::read(SiHandle handle, std::span<std::uint8_t> buffer, std::uint32_t &bytesRead)
{
    bytesRead = 0;
    UsbUnitLink *open = link(handle);
    // When nothing is queued the read fails rather than return zero bytes.
    if (!open || buffer.empty() || open->queued() == 0)
        return kBridgeFailure;
    // The count from take is passed on, and SI_Read clamps it to the buffer size.
    bytesRead = std::uint32_t(open->take(buffer));
    return kBridgeSuccess;
}

std::vector<BusDevice> LibusbBridge::vendorDevices()
{
    // Relisting first makes deviceNumber below match the numbers getNumDevices would give now.
    makeListing();
    std::vector<BusDevice> found;
    if (!m_context)
        return found;
    libusb_device **devices = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &devices);
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        const auto location = locationOf(devices[i]);
        // Unlike makeListing, every device with the vendor ID is described. Devices missing from
        // the listing keep deviceNumber unset.
        if (libusb_get_device_descriptor(devices[i], &descriptor) != LIBUSB_SUCCESS
            || descriptor.idVendor != kUnitVendorId || !location)
            continue;
        BusDevice facts;
        facts.bus = location->bus;
        facts.ports = location->ports;
        facts.productId = descriptor.idProduct;
        facts.interfaces = interfacesOf(devices[i]);
        const auto listed = std::find_if(m_listing.begin(), m_listing.end(),
                                         [&](const BusUnit &unit) { return unit.device.get() == devices[i]; });
        if (listed != m_listing.end())
            facts.deviceNumber = std::uint32_t(listed - m_listing.begin());
        libusb_device_handle *handle = nullptr;
        // Every vendor device is opened once to record its access, and its strings and driver
        // state when the open succeeds.
        const int opened = libusb_open(devices[i], &handle);
        facts.access = opened == LIBUSB_SUCCESS        ? DeviceAccess::Granted
                       : opened == LIBUSB_ERROR_ACCESS ? DeviceAccess::Denied
                                                       : DeviceAccess::Failed;
        if (handle) {
            describeOpened(handle, descriptor, facts);
            libusb_close(handle);
        }
        found.push_back(std::move(facts));
    }
    if (count >= 0)
        libusb_free_device_list(devices, 1);
    // Sorted by location like the listing, so entries line up with device numbers.
    std::sort(found.begin(), found.end(), [](const BusDevice &a, const BusDevice &b) {
        return UsbLocation{a.bus, a.ports} < UsbLocation{b.bus, b.ports};
    });
    return found;
}

std::optional<std::string> LibusbBridge::unitPort(std::uint32_t device)
{
    if (!m_listed)
        makeListing();
    if (device >= m_listing.size())
        return std::nullopt;
    const UsbLocation &location = m_listing[device].location;
    // The port comes from the listing as built, without checking that the unit is still attached.
    return portPath(location.bus, location.ports);
}

std::shared_ptr<BridgeBackend> makeLibusbBridge()
{
    // Returned as a BridgeBackend, ready for installBridgeBackend.
    return std::make_shared<LibusbBridge>();
}
