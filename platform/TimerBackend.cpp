/*
 * Keeps one process-wide back end pointer that can be swapped atomically, with a do-nothing
 * fallback. It also converts the local time to seconds.
 */
#include "platform/TimerBackend.h"

#include <atomic>
#include <ctime>

namespace {

class NoTimers : public TimerBackend {
public:
    int32_t Start(int32_t, Callback) override { return 0; }
    void Stop(int32_t) override { }
};

std::atomic<TimerBackend*> g_installedBackend { nullptr };

}

TimerBackend& CurrentTimerBackend()
{
    static NoTimers fallback;
    TimerBackend* backend = g_installedBackend.load();
    // The returned reference stays valid only while the installed back end lives.
    return backend ? *backend : fallback;
}

TimerBackend* InstallTimerBackend(TimerBackend* backend)
{
    return g_installedBackend.exchange(backend);
}

int64_t LocalTimeInSeconds()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&now, &local))
        return static_cast<int64_t>(now);
    // timegm reads the local fields as UTC, so in a zone two hours east the result is 7200 above
    // UTC seconds.
    return static_cast<int64_t>(timegm(&local));
}
