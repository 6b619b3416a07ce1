#include "gui/EndSignalWatcher.h"

#include "gui/Form.h"
#include "platform/EndSignals.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <vector>

namespace {

// Short enough that the end follows a stopped run at once, long enough that
// a run finishing a large file is not kept from its work.
constexpr std::chrono::milliseconds kAskAgainEvery { 100 };

// The windows in front of the main window: pop-up menus, boxes and dialogs
// that wait in loops of their own, and our own windows (the input box, the
// folder browser, option panels).
std::vector<QPointer<QWidget>> WindowsInFront(const QWidget* mainWindow)
{
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != mainWindow && window->isVisible())
            windows.emplace_back(window);
    return windows;
}

// Our own windows go as they go with their owner, without the questions
// their closing would ask; one of Qt's is closed, which answers it as Esc.
void CloseInFront(QWidget& window)
{
    if (ControlEventBridge* bridge = BridgeOfWindow(window); bridge != nullptr && bridge->Control() != nullptr)
        bridge->Control()->Destroy();
    else
        window.close();
}

}

EndSignalWatcher::EndSignalWatcher(const ScopedEndSignals& endSignals, CWinForm& mainWindow)
    : m_signals(endSignals), m_mainWindow(mainWindow)
{
    m_again.setInterval(kAskAgainEvery);
    connect(&m_again, &QTimer::timeout, this, [this] { EndAsAsked(); });
    if (m_signals.Descriptor() < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_signals.Descriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

void EndSignalWatcher::OnReadable()
{
    if (m_signals.TakeArrived())
        EndAsAsked();
}

void EndSignalWatcher::EndAsAsked()
{
    if (!m_mainWindow.HasWindow()) {
        m_again.stop();
        return;
    }
    m_again.start();
    const QWidget* mainWidget = m_mainWindow.Widget();
    // First what waits in front, whose loops would hold the close up; then
    // the main window, which takes along what is left of its own windows.
    for (const QPointer<QWidget>& window : WindowsInFront(mainWidget))
        if (window && window->isVisible())
            CloseInFront(*window);
    // A close under way (its handler saving the settings behind a box
    // answered just now) is not asked again: it goes on when the box is gone.
    if (m_mainWindow.HasWindow() && !m_mainWindow.IsClosing())
        m_mainWindow.Close();
}
