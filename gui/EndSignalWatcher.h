#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

class CWinForm;
class ScopedEndSignals;

// Ends the program as its close box does when the desktop, a terminal or a
// user sends an end signal: the main window is asked to close, so its
// closing handler stops a run at the end of its file and saves what the
// window holds; and whatever waits in front of it is answered as its Esc
// key answers it, so that no question nor dialog holds the end up (nobody
// is there to answer). A run finishing its file keeps the window until it
// has stopped, and a box may open meanwhile: the watcher answers it and asks
// again, at a short interval, until the main window is gone; a close whose
// handler is still running is not asked again.
class EndSignalWatcher : public QObject {
public:
    EndSignalWatcher(const ScopedEndSignals& endSignals, CWinForm& mainWindow);
    EndSignalWatcher(const EndSignalWatcher&) = delete;
    EndSignalWatcher& operator=(const EndSignalWatcher&) = delete;

    // Asks everything to close, once; what a signal does.
    void EndAsAsked();

private:
    void OnReadable();

    const ScopedEndSignals& m_signals;
    CWinForm& m_mainWindow;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_again;
};
