// nerio-cli: the settings of bodypacks and aircraft packs from the command line.

#include "clirun.h"
#include "simulation/simulatedunitlist.h"

#include <QCoreApplication>

#include "devicelink/unitbackend.h"

#include <cstdio>

namespace {

// Without the vendor's bridge library every command on units fails; say once
// what to install.
std::shared_ptr<BridgeBackend> usbBackend()
{
    UnitBackend backend = makeUnitBackend();
    if (backend.problem)
        std::fprintf(stderr, "nerio-cli: %s\n", backend.problem->c_str());
    return backend.bridge;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nerio-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NERIO_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    Console console{out, err};
    return runCli(QCoreApplication::arguments(), simulatedUnitListFromEnvironment(), usbBackend, console);
}
