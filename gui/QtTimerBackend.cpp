/*
 * Runs each timer as a heap QTimer kept by id through a QPointer, which reads null once the timer
 * is deleted; ids count up from 1.
 */
#include "gui/QtTimerBackend.h"

QtTimerBackend::~QtTimerBackend()
{
    for (auto& [id, timer] : m_timers)
        delete timer.data();
}

int32_t QtTimerBackend::Start(int32_t intervalMs, Callback callback)
{
    // A zero or negative interval starts nothing and returns 0, an id that no timer ever gets.
    if (intervalMs <= 0)
        return 0;
    const int32_t id = ++m_lastId;
    auto* timer = new QTimer();
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, [id, callback = std::move(callback)] { callback(id); });
    timer->start();
    m_timers[id] = timer;
    return id;
}

void QtTimerBackend::Stop(int32_t timerId)
{
    auto found = m_timers.find(timerId);
    if (found == m_timers.end())
        return;
    // The callback may be stopping its own timer from inside the timeout.
    if (found->second) {
        found->second->stop();
        found->second->deleteLater();
    }
    m_timers.erase(found);
}
