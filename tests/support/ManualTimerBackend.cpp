/*
 * Simulates timers on a clock that moves only in Advance. Start makes a timer due one interval
 * after the current time. Advance repeatedly takes the earliest timer due by the target, sets the
 * clock to its due time, moves that due time on by one interval and calls it, then sets the clock
 * to the target.
 */
#include "tests/support/ManualTimerBackend.h"

#include <utility>

int32_t ManualTimerBackend::Start(int32_t intervalMs, Callback callback)
{
    // A refused start returns 0, which never names a timer because ids start at 1.
    if (intervalMs <= 0 || !callback)
        return 0;
    int32_t id = ++m_lastId;
    m_timers[id] = Timer { intervalMs, m_now + intervalMs, std::move(callback) };
    return id;
}

void ManualTimerBackend::Stop(int32_t timerId)
{
    m_timers.erase(timerId);
}

int32_t ManualTimerBackend::IntervalOf(int32_t timerId) const
{
    auto found = m_timers.find(timerId);
    return found == m_timers.end() ? 0 : found->second.interval;
}

int32_t ManualTimerBackend::FirstDueBy(int64_t time) const
{
    int32_t first = 0;
    int64_t firstDue = time;
    for (const auto& [id, timer] : m_timers) {
        // Only timers due by `time` qualify. Timers are scanned in ascending id order and the test
        // is strict, so the lowest id wins a tie.
        if (timer.due <= firstDue && (first == 0 || timer.due < firstDue)) {
            first = id;
            firstDue = timer.due;
        }
    }
    return first;
}

void ManualTimerBackend::Advance(int64_t milliseconds)
{
    int64_t target = m_now + milliseconds;
    // The search is redone after each tick because callbacks may start or stop timers. For
    // example, an interval of 100 advanced by 250 from 0 ticks at 100 and 200, and the clock ends
    // at 250.
    for (int32_t id = FirstDueBy(target); id != 0; id = FirstDueBy(target)) {
        Timer& timer = m_timers[id];
        m_now = timer.due;
        timer.due += timer.interval;
        // A copy: the callback may stop this very timer.
        Callback callback = timer.callback;
        callback(id);
    }
    m_now = target;
}
