/*
 * Runs the timer on the installed back end. SetInterval stops any running id before starting a new
 * one, and each tick reaches OnTick through a weak pointer that the destructor nulls before
 * stopping.
 */
#include "gui/Timer.h"

#include "platform/TimerBackend.h"

rg_timer::~rg_timer()
{
    *m_self = nullptr;
    Stop();
}

void rg_timer::SetInterval(int32_t milliseconds)
{
    Stop();
    if (milliseconds <= 0)
        return;
    std::weak_ptr<rg_timer*> self = m_self;
    m_backend = &CurrentTimerBackend();
    m_timerId = m_backend->Start(milliseconds, [self](int32_t timerId) {
        if (std::shared_ptr<rg_timer*> timer = self.lock(); timer && *timer)
            (*timer)->OnTick(timerId);
    });
    // A back end that returns id 0 leaves the timer stopped.
    m_interval = m_timerId != 0 ? milliseconds : 0;
}

void rg_timer::Stop()
{
    if (m_timerId != 0)
        m_backend->Stop(m_timerId);
    m_timerId = 0;
    m_interval = 0;
}

void rg_timer::OnTick(int32_t timerId)
{
    // A stopped or restarted timer may still see a tick of its old id.
    if (timerId == m_timerId)
        TimerEvent.Fire(*this);
}
