// nerio-config: the configuration tool for units attached over USB.

#include "configurationtool.h"
#include "devicelink/frametrace.h"

#include "devicelink/unitbackend.h"

#include <QMessageBox>

namespace {

// Without the vendor's bridge library the window still opens, with no units,
// once it has said what to install.
std::shared_ptr<BridgeBackend> makeUnitBridge()
{
    UnitBackend backend = makeUnitBackend();
    if (backend.problem)
        QMessageBox::warning(nullptr, QStringLiteral("nerio-config"), QString::fromStdString(*backend.problem));
    return backend.bridge;
}

} // namespace

int main(int argc, char **argv)
{
    // NERIO_TRACE=1 prints every frame in hex to stderr, for support.
    enableFrameTraceFromEnvironment();
    return runConfigurationTool(argc, argv, makeUnitBridge);
}
