#pragma once

#include "platform/Event.h"
#include "platform/TimerBackend.h"

#include <cstdint>
#include <memory>

// A periodic timer of a window control: while its interval is positive it
// fires its timer event at every tick, on the UI thread. Ticks come from the
// installed timer back end (Qt's timers in the program, a manual clock in tests).
class rg_timer {
public:
    rg_timer() = default;
    ~rg_timer();
    rg_timer(const rg_timer&) = delete;
    rg_timer& operator=(const rg_timer&) = delete;

    // A positive interval (re)starts the timer with that period; 0 or less stops it.
    void SetInterval(int32_t milliseconds);
    // 0 while stopped.
    int32_t Interval() const { return m_interval; }

    EventSlot<rg_timer> TimerEvent;

private:
    void Stop();
    void OnTick(int32_t timerId);

    int32_t m_interval = 0;
    int32_t m_timerId = 0;
    // The back end the timer runs on, which stops it even after another was installed.
    TimerBackend* m_backend = nullptr;
    // Ticks already due when the timer goes must not reach a destroyed timer.
    std::shared_ptr<rg_timer*> m_self = std::make_shared<rg_timer*>(this);
};
