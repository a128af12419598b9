#pragma once

// For support reports: what a backend that sees the USB itself can tell about
// every device of the units' vendor, also one that it would not list as a
// unit. The libusb backend offers it; the vendor's library on Windows and the
// simulated units have nothing of the kind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BusInterface
{
    std::uint8_t number = 0;
    std::uint8_t interfaceClass = 0;
    std::vector<std::uint8_t> bulkEndpoints; // addresses, IN ones with bit 7 set
    // Whether a kernel driver holds it; std::nullopt when the device could not be opened to ask.
    std::optional<bool> kernelDriver;
};

enum class DeviceAccess { Granted, Denied, Failed };

struct BusDevice
{
    std::uint8_t bus = 0;
    std::vector<std::uint8_t> ports; // from the root hub down
    std::uint16_t productId = 0;
    // The device's strings; std::nullopt when it has none or could not be opened.
    std::optional<std::string> manufacturer;
    std::optional<std::string> product;
    std::optional<std::string> serial;
    std::vector<BusInterface> interfaces; // of its first configuration
    DeviceAccess access = DeviceAccess::Failed;
    // Its device number for the bridge's operations, for a unit of a known kind.
    std::optional<std::uint32_t> deviceNumber;
};

// How a place on the bus is shown: the bus, then the port path from the root
// hub down, "1-2" or "3-1.4", as Linux names USB devices.
inline std::string portPath(std::uint8_t bus, const std::vector<std::uint8_t> &ports)
{
    std::string path = std::to_string(bus) + '-';
    for (std::size_t i = 0; i < ports.size(); ++i)
        path += (i ? "." : "") + std::to_string(ports[i]);
    return path;
}

class BusInspection
{
public:
    virtual ~BusInspection() = default;
    // Lists the bus anew: the device numbers given hold for the bridge's
    // operations until the next count.
    virtual std::vector<BusDevice> vendorDevices() = 0;
    // The port path of the unit that holds the device number since the last
    // count; std::nullopt for none.
    virtual std::optional<std::string> unitPort(std::uint32_t device) = 0;
};
