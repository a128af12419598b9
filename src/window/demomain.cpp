// nerio-config-demo: the configuration tool on simulated units, so that it
// can be tried without hardware: a bodypack and an aircraft pack, or the
// units that NERIO_SIMULATED_UNITS lists, as for nerio-cli --simulate.

#include "configurationtool.h"
#include "simulation/simulatedunitlist.h"

#include <QMessageBox>

#include <cstdio>

namespace {

// A list that is not understood is named on stderr and in a box; the window
// then opens without units rather than on others than those asked for.
std::shared_ptr<BridgeBackend> makeDemoBridge()
{
    Errortype problem;
    auto bridge = simulatedUnits(simulatedUnitListFromEnvironment(), problem);
    if (problem.status) {
        std::fprintf(stderr, "nerio-config-demo: %s\n", qPrintable(problem.message));
        QMessageBox::warning(nullptr, QStringLiteral("nerio-config-demo"), problem.message);
    }
    return bridge;
}

} // namespace

int main(int argc, char **argv)
{
    return runConfigurationTool(argc, argv, makeDemoBridge, ToolEdition::Demo);
}
