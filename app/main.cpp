#include "app/GuardedApplication.h"
#include "app/StartupClass.h"
#include "platform/ProgramFolder.h"
#include "gui/QtHost.h"
#include "gui/QtTimerBackend.h"
#include "gui/SvgImageCache.h"
#include "tree/FolderBrowser.h"

#include <memory>

int main(int argc, char** argv)
{
    GuardedApplication application(argc, argv);
    QtHost host;
    ScopedHost hostScope(host);
    // A run that asks for its input folder opens the program's folder browser.
    InstallFolderBrowserAsFolderChooser();
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    ScopedSvgImageCache cache(std::make_unique<SvgImageCache>(ProgramFolder() + u"tavenor.svgs", 1.0));
    // The window lives until the start-up object goes, after the event loop.
    rg_startup_class startup;
    if (startup.RunGuarded() == 0 || !startup.MainWindow().HasWindow())
        return 0;
    return QApplication::exec();
}
