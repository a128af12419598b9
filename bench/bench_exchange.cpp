// Times a whole-set bodypack read and write over each transport, the libusb
// backend on emulated USB units (umockdev) and the simulated units in-process,
// and counts the bridge calls that each exchange makes.
//
// Usage: bench_exchange [rounds]. It restarts itself under umockdev-wrapper
// when it does not run under it already. Times under umockdev measure the
// emulation, not a unit on a real bus: every usbfs ioctl is a round trip to
// umockdev's thread, which polls every emulated device node for each, and the
// mocked device node always polls ready. The emulated read and write are timed
// with the unit alone on the bus and again among 20 units.

#include "countingbridge.h"
#include "devicelink/simulated/simulatedbridge.h"
#include "devicelink/usb/libusbbridge.h"
#include "packparameters/bodypackparameters.h"
#include "umockdevrestart.h"
#include "usb/emulatedunits.h"

#include <QElapsedTimer>
#include <QTextStream>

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

// The product ID query reaches no unit, so its time is what the backend's own
// look at the bus costs, which every open makes too.
double productIdQueryMicroseconds(BridgeBackend &bridge)
{
    constexpr int kQueries = 10'000;
    std::uint32_t count = 0;
    bridge.getNumDevices(count);
    std::array<char, kProductStringSize> text{};
    QElapsedTimer timer;
    timer.start();
    for (int query = 0; query < kQueries; ++query)
        bridge.getProductString(0, text, ProductStringOption::ProductId);
    return double(timer.nsecsElapsed()) / 1e3 / kQueries;
}

} // namespace

int main(int argc, char **argv)
{
    ensureUnderUmockdev(argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    out << "Whole-set bodypack read and write, mean of " << rounds << " rounds; times in ms" << Qt::endl;
    out << "transport             set     per set per exchange  exchanges  calls/exch  queries/exch" << Qt::endl;
    bool ok = measure("simulated units", SimulatedBridge::withDemoUnits(), rounds);
    {
        EmulatedUnits units;
        units.plug(SimulatedUnit::demoBodypack(), {1, 1});
        ok = measure("libusb on umockdev", makeLibusbBridge(), rounds) && ok;
        const double aloneUs = productIdQueryMicroseconds(*makeLibusbBridge());
        // The same exchanges with the bus full: what each costs more is the
        // emulation's, as the calls stay the same.
        for (int port = 2; port <= kFullBus; ++port)
            units.plug(SimulatedUnit::demoAircraftPack(), {1 + (port - 1) / 10, 1 + (port - 1) % 10});
        ok = measure("  20 units on the bus", makeLibusbBridge(), rounds) && ok;
        const double amongUs = productIdQueryMicroseconds(*makeLibusbBridge());
        out << "libusb product ID query, which checks that the unit is still on the bus: "
            << QString::number(aloneUs, 'f', 2) << " us alone, " << QString::number(amongUs, 'f', 2)
            << " us among 20 units" << Qt::endl;
    }
    out << "calls/exch: bridge calls per exchange, the product ID query of each set included;" << Qt::endl
        << "queries/exch: receive queue queries per exchange." << Qt::endl;
    return ok ? 0 : 1;
}
