// Times a whole-set bodypack read and write over each transport, the libusb
// backend on emulated USB units (umockdev) and the simulated units in-process,
// and counts the bridge calls that each exchange makes. The emulated read and
// write are timed with the unit alone on the bus and again among 20 units,
// beside what the bus adds to each call: to a usbfs call answered by the
// emulation, and to the backend's own check that the unit is still there.
//
// Usage: bench_exchange [rounds]. It restarts itself under umockdev-wrapper
// when it does not run under it already, and keeps to one core. Times under
// umockdev measure the emulation, not a unit on a real bus: every usbfs ioctl
// is a round trip to umockdev's thread, and the mocked device node always
// polls ready.

#include "countingbridge.h"
#include "simulation/simulatedunitlist.h"
#include "devicelink/usb/libusbbridge.h"
#include "packparameters/bodypackparameters.h"
#include "benchenvironment.h"
#include "usb/emulatedunits.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

struct SetFigures
{
    std::int64_t nanoseconds = 0;
    CallCounts calls;
};

QTextStream out(stdout);

constexpr int kFullBus = 20;

void report(const char *transport, const char *set, const SetFigures &figures, int rounds)
{
    const double exchanges = double(figures.calls.write) / rounds;
    const double setMs = double(figures.nanoseconds) / rounds / 1e6;
    out << qSetFieldWidth(22) << Qt::left << transport << qSetFieldWidth(7) << set << qSetFieldWidth(0) << Qt::right
        << qSetFieldWidth(10) << QString::number(setMs, 'f', 3) << qSetFieldWidth(12)
        << QString::number(setMs / exchanges, 'f', 3) << qSetFieldWidth(11) << QString::number(exchanges, 'f', 0)
        << qSetFieldWidth(12) << QString::number(double(figures.calls.total()) / figures.calls.write, 'f', 2)
        << qSetFieldWidth(12) << QString::number(double(figures.calls.checkRxQueue) / figures.calls.write, 'f', 2)
        << qSetFieldWidth(0) << Qt::endl;
}

// Reads and writes the bodypack at device 0 `rounds` times through `bridge`.
bool measure(const char *transport, const std::shared_ptr<BridgeBackend> &bridge, int rounds)
{
    CallCounts counts;
    const auto previous = installBridgeBackend(std::make_shared<CountingBridge>(bridge, counts));
    SetFigures reading;
    SetFigures writing;
    Errortype error;
    for (int round = 0; round < rounds && !error.status; ++round) {
        Body_cfg_params record;
        QElapsedTimer timer;
        counts = {};
        timer.start();
        C_Bodypackparameters().read_params(0, record, error);
        reading.nanoseconds += timer.nsecsElapsed();
        reading.calls += counts;

        record.sv = QStringLiteral("1.0.5");
        counts = {};
        timer.start();
        C_Bodypackparameters().write_params(0, record, error);
        writing.nanoseconds += timer.nsecsElapsed();
        writing.calls += counts;
    }
    installBridgeBackend(previous);
    if (error.status) {
        out << transport << ": " << error.message << Qt::endl;
        return false;
    }
    report(transport, "read", reading, rounds);
    report(transport, "write", writing, rounds);
    return true;
}

// What the bus as it stands adds to the exchanges, in microseconds.
struct BusCosts
{
    // A product ID query reaches no unit, so its time is what the backend's
    // own look at the bus costs, which every open makes too.
    double productIdQueryUs = 0;
    // A usbfs call that the emulation answers at once, with no backend code
    // on the way: what the emulation itself costs per call.
    double usbfsCallUs = 0;
};

BusCosts busCosts(const EmulatedUnit &unit)
{
    constexpr int kCalls = 10'000;
    BusCosts costs;
    QElapsedTimer timer;
    const auto bridge = makeLibusbBridge();
    std::uint32_t count = 0;
    bridge->getNumDevices(count);
    std::array<char, kProductStringSize> text{};
    timer.start();
    for (int call = 0; call < kCalls; ++call)
        bridge->getProductString(0, text, ProductStringOption::ProductId);
    costs.productIdQueryUs = double(timer.nsecsElapsed()) / 1e3 / kCalls;

    const int node = ::open(unit.deviceNode().toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (node < 0)
        return costs;
    std::uint32_t capabilities = 0;
    timer.start();
    for (int call = 0; call < kCalls; ++call)
        ioctl(node, USBDEVFS_GET_CAPABILITIES, &capabilities);
    costs.usbfsCallUs = double(timer.nsecsElapsed()) / 1e3 / kCalls;
    ::close(node);
    return costs;
}

} // namespace

int main(int argc, char **argv)
{
    keepOnOneCore();
    ensureUnderUmockdev(argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    out << "Whole-set bodypack read and write, mean of " << rounds << " rounds; times in ms" << Qt::endl;
    out << "transport             set     per set per exchange  exchanges  calls/exch  queries/exch" << Qt::endl;
    Errortype demoUnitsProblem;
    bool ok = measure("simulated units", simulatedUnits(std::nullopt, demoUnitsProblem), rounds);
    {
        EmulatedUnits units;
        const auto bodypack = units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        const std::uint64_t usbfsBefore = bodypack->usbfsCalls();
        ok = measure("libusb on umockdev", makeLibusbBridge(), rounds) && ok;
        const double usbfsPerRound = double(bodypack->usbfsCalls() - usbfsBefore) / rounds;
        const QStringList bridgeLog = bodypack->bridgeLog();
        const auto frames = std::count_if(bridgeLog.begin(), bridgeLog.end(),
                                          [](const QString &entry) { return entry.startsWith(u"frame "); });
        const BusCosts alone = busCosts(*bodypack);
        // The same exchanges with the bus full: what each costs more is the
        // emulation's, as the calls stay the same.
        for (int port = 2; port <= kFullBus; ++port)
            units.plug(SimulatedUnit::demoAircraftPack(), {1 + (port - 1) / 10, 1 + (port - 1) % 10});
        ok = measure("  20 units on the bus", makeLibusbBridge(), rounds) && ok;
        const BusCosts among = busCosts(*bodypack);
        out << "usbfs calls that the unit answered for one read and one write: "
            << QString::number(usbfsPerRound, 'f', 0) << Qt::endl;
        out << "bridge control requests per exchange (open and close): "
            << QString::number(double(bridgeLog.size() - frames) / double(std::max<qsizetype>(frames, 1)), 'f', 2)
            << Qt::endl;
        out << "one usbfs call that the emulation answers at once: " << QString::number(alone.usbfsCallUs, 'f', 2)
            << " us alone, " << QString::number(among.usbfsCallUs, 'f', 2) << " us among 20 units" << Qt::endl;
        out << "libusb product ID query, which checks that the unit is still on the bus: "
            << QString::number(alone.productIdQueryUs, 'f', 2) << " us alone, "
            << QString::number(among.productIdQueryUs, 'f', 2) << " us among 20 units" << Qt::endl;
    }
    out << "calls/exch: bridge calls per exchange, the product ID query of each set included;" << Qt::endl
        << "queries/exch: receive queue queries per exchange." << Qt::endl;
    return ok ? 0 : 1;
}
