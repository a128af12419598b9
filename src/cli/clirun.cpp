/*
 * Turns the command line into a checked request, installs the bridge backend for commands that
 * talk to units, and then runs the command. For those commands the backend is either the real USB
 * one or a simulated unit list. A failure from parsing or from installing ends the run through
 * reportFailure before any command starts.
 */
#include "clirun.h"

#include "cliarguments.h"
#include "devicelink/frametrace.h"
#include "simulation/simulatedunitlist.h"

namespace {

// Installs the units the command works with, unless the simulated units are
// not understood.
void installUnits(const CliRequest &request, const std::optional<QString> &simulatedUnitList,
                  const BridgeBackendFactory &usbBackend, CliFailure &failure)
{
    if (!request.simulate) {
        installBridgeBackend(usbBackend());
        return;
    }
    // The problems of the simulated unit list become a refusal, which ends the command with exit
    // status 2 instead of 1.
    Errortype problem;
    if (auto bridge = simulatedUnits(simulatedUnitList, problem))
        installBridgeBackend(std::move(bridge));
    else
        failure.refuse(problem.message);
}

// Commands that work without units.
bool needsUnits(CliCommand command)
{
    return command != CliCommand::PrintText && command != CliCommand::Show;
}

} // namespace

int runCli(const QStringList &arguments, const std::optional<QString> &simulatedUnitList,
           const BridgeBackendFactory &usbBackend, Console &console)
{
    CliFailure failure;
    const auto request = parseArguments(arguments, failure);
    // An empty request means parsing recorded a failure, so units are installed only for a parsed
    // request whose command needs them.
    if (request && needsUnits(request->command))
        installUnits(*request, simulatedUnitList, usbBackend, failure);
    if (failure.failed())
        return reportFailure(console, failure);
    // Tracing is switched on only after the request is known to be good, so a refused command line
    // prints no trace.
    if (request->trace)
        enableFrameTrace(FrameTraceTimes::On);
    return runCommand(*request, console);
}
