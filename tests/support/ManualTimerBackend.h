#pragma once

#include "platform/TimerBackend.h"

#include <cstdint>
#include <map>

// A timer back end whose time moves only when told to: a test starts timers
// through the code under test, then advances the time and sees the ticks that
// fell due. Everything happens on the calling thread.
class ManualTimerBackend : public TimerBackend {
public:
    int32_t Start(int32_t intervalMs, Callback callback) override;
    void Stop(int32_t timerId) override;

    // Moves the time on by the given milliseconds; every timer that falls due
    // meanwhile ticks, in the order of its due times, once per interval
    // passed. Callbacks may start and stop timers.
    void Advance(int64_t milliseconds);

    int64_t Now() const { return m_now; }
    int32_t RunningCount() const { return static_cast<int32_t>(m_timers.size()); }
    bool IsRunning(int32_t timerId) const { return m_timers.contains(timerId); }
    // The interval of a running timer; 0 for any other id.
    int32_t IntervalOf(int32_t timerId) const;

private:
    struct Timer {
        int32_t interval = 0;
        int64_t due = 0;
        Callback callback;
    };

    // The running timer due first at or before the given time; 0 when none is.
    int32_t FirstDueBy(int64_t time) const;

    std::map<int32_t, Timer> m_timers;
    int64_t m_now = 0;
    int32_t m_lastId = 0;
};
