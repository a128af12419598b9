// Times nerio-cli's fleet commands on fleets of 1, 5 and 20 bodypacks: the
// inventory (read --all), fleet programming with a backup of each unit
// (write --all) and without one (--no-backup), and for reference the read of
// one unit among the others. The time per unit should not grow with the fleet.
//
// Each command runs in-process as nerio-cli runs it, from its arguments to its
// exit status, with a new backend each time, once per round for every fleet
// in turn, so that a change in the machine's load touches all fleets alike.
// Figures are medians over the rounds: the wall-clock time; the CPU time of
// the whole process, emulated units' side of every exchange included; and the
// bridge calls, which do not depend on the machine at all.
//
// Three buses:
// - libusb on umockdev with 20 units on the bus whatever the fleet, aircraft
//   packs beside the bodypacks: only the fleet changes.
// - libusb on umockdev with the fleet alone on the bus: the bus grows with
//   the fleet, and so do starting libusb, which looks at every device, and
//   umockdev's event loop, which polls every emulated device node for each
//   usbfs call. The read of device 0, the same calls whatever the bus, shows
//   what that adds.
// - The simulated units, 20 on the bus, with no transport cost to speak of.
//
// Usage: bench_fleet [rounds]. It restarts itself under umockdev-wrapper when
// it does not run under it already, and keeps to one core. Times under
// umockdev measure the emulation, not units on a real bus.

#include "cli/backups.h"
#include "cli/clirun.h"
#include "countingbridge.h"
#include "simulation/simulatedbridge.h"
#include "devicelink/usb/libusbbridge.h"
#include "support/fixtures.h"
#include "benchenvironment.h"
#include "usb/emulatedunits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace {

QTextStream out(stdout);

constexpr std::array kFleetSizes{1, 5, 20};
constexpr int kBusSize = 20;

struct FleetCommand
{
    const char *name;
    QStringList arguments;
    bool wholeFleet = true; // false: the command reaches one unit whatever the fleet
};

// What one run of a command cost.
struct Cost
{
    double wallMs = 0;
    double cpuMs = 0;
    double calls = 0;
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// One run of the command through `backend`; std::nullopt when it failed.
std::optional<Cost> runCommand(const FleetCommand &command, const BridgeBackendFactory &backend)
{
    CallCounts calls;
    const BridgeBackendFactory counted = [&] { return std::make_shared<CountingBridge>(backend(), calls); };
    QString printed;
    QString messages;
    QTextStream printedStream(&printed);
    QTextStream messageStream(&messages);
    Console console{printedStream, messageStream};
    QElapsedTimer timer;
    const double cpuStart = processCpuMs();
    timer.start();
    const int exitCode =
        runCli(QStringList{QStringLiteral("nerio-cli")} + command.arguments, std::nullopt, counted, console);
    const Cost cost{double(timer.nsecsElapsed()) / 1e6, processCpuMs() - cpuStart, double(calls.total())};
    if (exitCode != 0) {
        messageStream.flush();
        out << command.arguments.join(u' ') << ": exit " << exitCode << ": " << messages << Qt::endl;
        return std::nullopt;
    }
    return cost;
}

// Attached units, and the backend through which a command reaches them.
struct Bus
{
    std::shared_ptr<void> units;
    BridgeBackendFactory backend;
};

// The fleet's bodypacks first, then aircraft packs up to `busSize` units.
std::vector<SimulatedUnit> busUnits(int fleetSize, int busSize)
{
    std::vector<SimulatedUnit> units;
    for (int unit = 0; unit < std::max(fleetSize, busSize); ++unit)
        units.push_back(unit < fleetSize ? SimulatedUnit::demoBodypack() : SimulatedUnit::demoAircraftPack());
    return units;
}

Bus emulatedBus(int fleetSize, int busSize)
{
    auto emulated = std::make_shared<EmulatedUnits>();
    int place = 0;
    for (SimulatedUnit &unit : busUnits(fleetSize, busSize)) {
        emulated->plug(std::move(unit), {1 + place / 10, 1 + place % 10});
        ++place;
    }
    return {emulated, [] { return makeLibusbBridge(); }};
}

Bus simulatedBus(int fleetSize, int busSize)
{
    auto bridge = std::make_shared<SimulatedBridge>();
    for (SimulatedUnit &unit : busUnits(fleetSize, busSize))
        bridge->plug(std::move(unit));
    return {bridge, [bridge] { return bridge; }};
}

struct Transport
{
    const char *title;
    Bus (*attach)(int fleetSize, int busSize);
    int busSize; // 0: the fleet alone
};

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString ratio(double value)
{
    return QStringLiteral("x") + number(value, 2);
}

// Prints a row for each fleet and command (`costs` holds every one), then how the cost per unit at the
// largest fleet compares with that at one unit, and how the cost of each unit
// added from 5 to 20 compares with that of each added from 1 to 5 (which
// leaves out what a command costs once, whatever the fleet).
void report(const Transport &transport, std::span<const FleetCommand> commands,
            const std::map<int, std::map<int, Cost>> &costs)
{
    out << transport.title << Qt::endl;
    out << "                                   wall time, ms       CPU time, ms       bridge calls" << Qt::endl;
    out << "units  command                   command     unit   command     unit   command     unit" << Qt::endl;
    for (const int size : kFleetSizes) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const Cost &cost = costs.at(int(c)).at(size);
            const double units = commands[c].wholeFleet ? size : 1;
            out << qSetFieldWidth(5) << Qt::right << size << qSetFieldWidth(0) << "  " << qSetFieldWidth(24)
                << Qt::left << commands[c].name << Qt::right << qSetFieldWidth(9) << number(cost.wallMs, 2)
                << number(cost.wallMs / units, 2) << qSetFieldWidth(10) << number(cost.cpuMs, 2) << qSetFieldWidth(9)
                << number(cost.cpuMs / units, 2) << qSetFieldWidth(10) << number(cost.calls, 0) << qSetFieldWidth(9)
                << number(cost.calls / units, 1) << qSetFieldWidth(0) << Qt::endl;
        }
    }
    const int one = kFleetSizes[0];
    const int some = kFleetSizes[1];
    const int many = kFleetSizes[2];
    out << "at " << many << " units against " << one << ":         per unit (wall, CPU, calls)  per added unit, "
        << some << "->" << many << " against " << one << "->" << some << Qt::endl;
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const auto &bySize = costs.at(int(c));
        const double units = commands[c].wholeFleet ? many : 1;
        const auto perUnit = [&](double Cost::*figure) {
            return ratio(bySize.at(many).*figure / units / (bySize.at(one).*figure));
        };
        const auto perAddedUnit = [&](double Cost::*figure) {
            const double early = (bySize.at(some).*figure - bySize.at(one).*figure) / (some - one);
            const double late = (bySize.at(many).*figure - bySize.at(some).*figure) / (many - some);
            // Below the noise of the clock there is nothing to compare.
            return early > 0 && late > 0 ? ratio(late / early) : QStringLiteral("-");
        };
        out << "  " << qSetFieldWidth(24) << Qt::left << commands[c].name << Qt::right << qSetFieldWidth(8)
            << perUnit(&Cost::wallMs) << perUnit(&Cost::cpuMs) << perUnit(&Cost::calls);
        if (commands[c].wholeFleet)
            out << qSetFieldWidth(10) << perAddedUnit(&Cost::wallMs) << qSetFieldWidth(8)
                << perAddedUnit(&Cost::cpuMs) << perAddedUnit(&Cost::calls);
        out << qSetFieldWidth(0) << Qt::endl;
    }
    out << Qt::endl;
}

// Runs every command on every fleet once a round, the fleets in turn, and
// reports the medians; false when a run failed.
bool measure(const Transport &transport, std::span<const FleetCommand> commands, int rounds)
{
    std::map<int, std::map<int, std::vector<Cost>>> runs; // by command, then fleet size
    for (int round = 0; round < rounds; ++round) {
        for (const int size : kFleetSizes) {
            const Bus bus = transport.attach(size, transport.busSize);
            for (std::size_t c = 0; c < commands.size(); ++c) {
                const auto cost = runCommand(commands[c], bus.backend);
                if (!cost)
                    return false;
                runs[int(c)][size].push_back(*cost);
            }
        }
    }
    std::map<int, std::map<int, Cost>> medians;
    for (const auto &[command, bySize] : runs) {
        for (const auto &[size, costs] : bySize) {
            const auto medianOf = [&](double Cost::*figure) {
                std::vector<double> values;
                for (const Cost &cost : costs)
                    values.push_back(cost.*figure);
                return median(values);
            };
            medians[command][size] = {medianOf(&Cost::wallMs), medianOf(&Cost::cpuMs), medianOf(&Cost::calls)};
        }
    }
    report(transport, commands, medians);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    keepOnOneCore();
    ensureUnderUmockdev(argv);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    FixtureFolder files;
    if (!files.isValid() || !files.write("crew.bpack", bodypackFile("1234", "80")))
        return 1;
    qputenv(kBackupFolderVariable, files.path("backups").toUtf8());
    const QStringList fleetWrite{QStringLiteral("write"),    QStringLiteral("--all"),      QStringLiteral("--kind"),
                                 QStringLiteral("bodypack"), QStringLiteral("--id-start"), QStringLiteral("200"),
                                 QStringLiteral("--from"),   files.path("crew.bpack")};
    const FleetCommand commands[] = {
        {"read --all", {QStringLiteral("read"), QStringLiteral("--all"), QStringLiteral("--kind"),
                        QStringLiteral("bodypack")}},
        {"write --all", fleetWrite},
        {"write --all, no backup", QStringList(fleetWrite) << QStringLiteral("--no-backup")},
        {"read of device 0", {QStringLiteral("read")}, false},
    };
    const Transport transports[] = {
        {"libusb on umockdev, 20 units on the bus", emulatedBus, kBusSize},
        {"libusb on umockdev, the fleet alone on the bus", emulatedBus, 0},
        {"simulated units, 20 units on the bus", simulatedBus, kBusSize},
    };

    out << "nerio-cli fleet commands on bodypacks, median of " << rounds << " rounds" << Qt::endl << Qt::endl;
    bool ok = true;
    for (const Transport &transport : transports)
        ok = measure(transport, commands, rounds) && ok;
    return ok ? 0 : 1;
}
