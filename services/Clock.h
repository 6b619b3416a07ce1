#pragma once

#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/Event.h"
#include "platform/FrameFields.h"

#include <cstdint>

// A periodic timer without a window: while its interval is positive it fires
// its timer event at every tick, on the thread that started it, as that
// thread runs its event loop. Ticks come from the installed timer back end.
class rg_TavenorShiZhongLei : public Object<rg_TavenorShiZhongLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorShiZhongLei";

    // Seeds the constructing thread's random generator from the tick count.
    rg_TavenorShiZhongLei();
    // A copy is stopped: it takes the interval and the tag as values, but runs
    // no timer until its own SetInterval.
    rg_TavenorShiZhongLei(const rg_TavenorShiZhongLei& other);
    rg_TavenorShiZhongLei& operator=(const rg_TavenorShiZhongLei& other);
    // Stops the clock, so that no tick reaches it any more.
    ~rg_TavenorShiZhongLei() override;

    // Starts, restarts or stops the clock: a positive interval (re)starts it
    // with that period, 0 or less stops it. The interval it already runs with
    // (or, when stopped, one of 0 or less) changes nothing.
    void SetInterval(int32_t milliseconds);

    int32_t TimerId() const { return m_timerId; }
    int32_t Interval() const { return m_interval; }
    const CWString& Tag() const { return m_tag; }
    void SetTag(const CWString& tag) { m_tag = tag; }

    // Stops this clock, then takes the other's flags, interval and tag; the
    // event binding stays as it was.
    void CopyFrom(const CBaseObject& other) override;
    // Stops this clock and loads the stored values; a stored timer id belonged
    // to another run and is not taken.
    void LoadFromStream(CObjectStream& stream) override;

    // Fired at every tick with the clock as sender.
    EventSlot<rg_TavenorShiZhongLei> TimerEvent;

    FRAME_FIELDS(m_timerId, m_interval, m_tag)

private:
    void Stop();

    int32_t m_timerId = 0;
    int32_t m_interval = 0;
    CWString m_tag;
};

// The one callback of every clock's timer: fires the timer event of the clock
// that owns the id; a tick for an id that no clock owns any more fires nothing.
void ClockTimerProc(int32_t timerId);
