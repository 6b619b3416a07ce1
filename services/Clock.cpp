/*
 * Drives windowless periodic clocks through one shared timer callback. A registry under a
 * re-entrant lock maps each running timer id to its clock's address, stored as an integer.
 * SetInterval starts a timer and records the mapping. Stop cancels the timer and removes the
 * mapping. ClockTimerProc looks the id up and fires that clock's event. The destructor, CopyFrom
 * and LoadFromStream all stop the clock first, so the registry never keeps an id for a clock that
 * no longer owns it.
 */
#include "services/Clock.h"

#include "platform/Mutex.h"
#include "platform/TimerBackend.h"
#include "text/Random.h"
#include "text/TypedMaps.h"

#include <algorithm>
#include <bit>

namespace {

// Which clock owns which running timer. The registry lock is re-entrant: a
// tick handler runs under it and may start or stop clocks.
struct ClockRegistry {
    rg_HuChiSuoLei lock;
    rg_ZhengShuDaoBianZhengShuHaXiBiao clocks;
};

ClockRegistry& Registry()
{
    static ClockRegistry registry;
    return registry;
}

int64_t AddressOf(rg_TavenorShiZhongLei* clock)
{
    // The pointer is stored as a number in the map and turned back by FindClock.
    return static_cast<int64_t>(std::bit_cast<intptr_t>(clock));
}

rg_TavenorShiZhongLei* FindClock(const rg_ZhengShuDaoBianZhengShuHaXiBiao& clocks, int32_t timerId)
{
    // Found by a linear scan over the entries, so lookups cost time in proportion to the number of
    // running clocks.
    auto found = std::find_if(clocks.begin(), clocks.end(), [timerId](const auto& entry) { return entry.first == timerId; });
    if (found == clocks.end())
        return nullptr;
    return std::bit_cast<rg_TavenorShiZhongLei*>(static_cast<intptr_t>(found->second));
}

}

rg_TavenorShiZhongLei::rg_TavenorShiZhongLei()
{
    SeedRandomFromTick();
}

rg_TavenorShiZhongLei::rg_TavenorShiZhongLei(const rg_TavenorShiZhongLei& other)
    : rg_TavenorShiZhongLei()
{
    CopyFrom(other);
}

rg_TavenorShiZhongLei& rg_TavenorShiZhongLei::operator=(const rg_TavenorShiZhongLei& other)
{
    CopyFrom(other);
    return *this;
}

rg_TavenorShiZhongLei::~rg_TavenorShiZhongLei()
{
    Stop();
}

void rg_TavenorShiZhongLei::Stop()
{
    if (m_timerId == 0)
        return;
    ClockRegistry& registry = Registry();
    rg_HuChiSuoLei::Guard guard(registry.lock);
    // The timer is stopped and unmapped under the lock, so a tick that comes later finds no clock
    // and fires nothing.
    CurrentTimerBackend().Stop(m_timerId);
    registry.clocks.Remove(m_timerId);
    m_timerId = 0;
}

void rg_TavenorShiZhongLei::SetInterval(int32_t milliseconds)
{
    bool running = m_timerId != 0;
    // Example: a copied clock keeps interval 100 with timer id 0. SetInterval(100) is then not
    // running, so it still starts a timer. On a running clock the same call returns at once.
    if (milliseconds == m_interval && (running || milliseconds <= 0))
        return;
    Stop();
    m_interval = milliseconds;
    if (milliseconds <= 0)
        return;
    ClockRegistry& registry = Registry();
    rg_HuChiSuoLei::Guard guard(registry.lock);
    // If the back end returns 0 the start failed. The interval is kept, but nothing is registered
    // and the clock stays stopped.
    m_timerId = CurrentTimerBackend().Start(milliseconds, ClockTimerProc);
    if (m_timerId != 0)
        registry.clocks.At(m_timerId) = AddressOf(this);
}

void rg_TavenorShiZhongLei::CopyFrom(const CBaseObject& other)
{
    if (&other == this || !other.IsKindOf(ClassInfo()))
        return;
    Stop();
    Object::CopyFrom(other);
    // Any id the base copy brought over belongs to the other clock's timer. Keeping it would let
    // this clock's Stop cancel that timer.
    m_timerId = 0;
}

void rg_TavenorShiZhongLei::LoadFromStream(CObjectStream& stream)
{
    Stop();
    Object::LoadFromStream(stream);
    // A loaded id names a timer from another run, so it is cleared before any Stop could act on
    // it.
    m_timerId = 0;
}

void ClockTimerProc(int32_t timerId)
{
    ClockRegistry& registry = Registry();
    // Held while the handler runs, so that no other thread can destroy the
    // clock under it; the tick's own thread may still stop or destroy it.
    rg_HuChiSuoLei::Guard guard(registry.lock);
    rg_TavenorShiZhongLei* clock = FindClock(registry.clocks, timerId);
    if (clock)
        clock->TimerEvent.Fire(*clock);
}
