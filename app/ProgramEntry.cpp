#include "app/ProgramEntry.h"

#include "app/GuardedApplication.h"
#include "app/StartupClass.h"
#include "platform/EndSignals.h"
#include "platform/ProgramFolder.h"
#include "gui/EndSignalWatcher.h"
#include "gui/Form.h"
#include "gui/QtHost.h"
#include "gui/QtTimerBackend.h"
#include "gui/SvgImageCache.h"
#include "tree/FolderBrowser.h"

#include <memory>

int RunProgram(int argc, char** argv)
{
    GuardedApplication application(argc, argv);
    // From here on an end signal waits in the pipe for the loop: one that
    // comes while the window is still being made ends it once it is up.
    ScopedEndSignals endSignals;
    // The timers outlive the host, whose title may still wait for a tick.
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    QtHost host;
    ScopedHost hostScope(host);
    // A run that asks for its input folder opens the program's folder browser.
    InstallFolderBrowserAsFolderChooser();
    ScopedSvgImageCache cache(std::make_unique<SvgImageCache>(ProgramFolder() + u"tavenor.svgs", 1.0));
    // The window lives until the start-up object goes, after the event loop.
    rg_startup_class startup;
    if (startup.RunGuarded() == 0)
        return 0;
    EndSignalWatcher endWatcher(endSignals, startup.MainWindow());
    return RunMessageLoop(startup.MainWindow());
}
