#pragma once

#include <cstdint>
#include <functional>

// Periodic timers that tick on the thread that owns them, while that thread
// runs its event loop. The GUI installs one over its event loop; tests install
// a manual one and move its time on by hand.
class TimerBackend {
public:
    // Called with the id of the timer that fell due.
    using Callback = std::function<void(int32_t timerId)>;

    virtual ~TimerBackend() = default;

    // Starts a timer that calls back every intervalMs milliseconds (intervalMs
    // > 0) until it is stopped. Returns its id, never 0; 0 when none could be started.
    virtual int32_t Start(int32_t intervalMs, Callback callback) = 0;
    // Stops the timer; an id that is not running is ignored. A tick that was
    // already due may still arrive afterwards, so callers must expect stale ids.
    virtual void Stop(int32_t timerId) = 0;
};

// The back end in charge; until one is installed, one that starts no timer.
TimerBackend& CurrentTimerBackend();
// Returns the back end that was in charge before.
TimerBackend* InstallTimerBackend(TimerBackend* backend);

// Installs a back end for the lifetime of this object, then restores the previous one.
class ScopedTimerBackend {
public:
    explicit ScopedTimerBackend(TimerBackend& backend) : m_previous(InstallTimerBackend(&backend)) { }
    ~ScopedTimerBackend() { InstallTimerBackend(m_previous); }
    ScopedTimerBackend(const ScopedTimerBackend&) = delete;
    ScopedTimerBackend& operator=(const ScopedTimerBackend&) = delete;

private:
    TimerBackend* m_previous;
};

// The local date and time as whole seconds since 1970-01-01, reading the
// local wall clock as if it were UTC.
int64_t LocalTimeInSeconds();
