#include "platform/Event.h"

bool EventReceiverState::Enter()
{
    std::lock_guard guard(m_lock);
    if (!m_alive)
        return false;
    std::thread::id self = std::this_thread::get_id();
    if (m_running > 0 && m_runner != self)
        return false;
    m_runner = self;
    ++m_running;
    return true;
}

bool EventReceiverState::EnterWhenFree(std::stop_token stop)
{
    // Registered before the lock is taken: a stop requested meanwhile runs the
    // callback at once, which takes the lock itself.
    std::stop_callback wake(stop, [this] {
        std::lock_guard guard(m_lock);
        m_idle.notify_all();
    });
    std::unique_lock guard(m_lock);
    std::thread::id self = std::this_thread::get_id();
    m_idle.wait(guard, [&] { return !m_alive || stop.stop_requested() || m_running == 0 || m_runner == self; });
    if (!m_alive || stop.stop_requested())
        return false;
    m_runner = self;
    ++m_running;
    return true;
}

void EventReceiverState::Leave()
{
    std::lock_guard guard(m_lock);
    if (--m_running == 0) {
        m_runner = std::thread::id();
        m_idle.notify_all();
    }
}

void EventReceiverState::Detach()
{
    std::unique_lock guard(m_lock);
    m_alive = false;
    std::thread::id self = std::this_thread::get_id();
    // A receiver destroyed from inside its own handler (same thread) cannot wait for itself.
    m_idle.wait(guard, [&] { return m_running == 0 || m_runner == self; });
}
