/*
 * Sets up the Qt application's name, version, desktop entry and icon, and installs the bridge
 * backend from the factory. It then runs the window's event loop and removes the backend
 * afterwards.
 */
#include "configurationtool.h"

#include "usbconfigurationform.h"
#include "windowtext.h"

#include <QApplication>
#include <QIcon>

int runConfigurationTool(int &argc, char **argv, const BridgeBackendFactory &makeBackend, ToolEdition edition)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nerio-config"));
    QApplication::setApplicationVersion(WindowText::productVersion());
    // The demo gets its own desktop entry ID.
    QApplication::setDesktopFileName(edition == ToolEdition::Demo ? QStringLiteral(NERIO_DEMO_APP_ID)
                                                                  : QStringLiteral(NERIO_APP_ID));
    // The program's icon, as a desktop shows it for the program; the window
    // sets none of its own.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/nerio-config-16.png"));
    icon.addFile(QStringLiteral(":/icons/nerio-config-32.png"));
    QApplication::setWindowIcon(icon);

    // The factory runs after the QApplication exists, so it may show message boxes.
    installBridgeBackend(makeBackend());
    {
        // The window sits in its own scope so that it is destroyed while the backend is still
        // installed, before the backend is removed.
        USBConfiguration::USBConfigurationForm window;
        window.show();
        // The event loop's result is ignored.
        QApplication::exec();
    }
    installBridgeBackend(nullptr);
    return 0;
}
