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
