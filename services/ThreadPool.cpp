/*
 * Runs queued tasks on std::jthread workers under one process-wide lock. AddTask appends to six
 * parallel arrays and wakes one worker. Each worker loops in WorkerThreadProc: TakeTask sleeps on
 * the condition variable and pops the front task, and the handler then runs unlocked before
 * TaskDone. A worker that sees a stop request or a count above the limit lowers the count and
 * records its id, and the next SetThreadLimit joins it. CopyFrom and LoadFromStream take values
 * through TakeValuesKeepingWorkers, which keeps this pool's counters.
 */
#include "services/ThreadPool.h"

#include "platform/Mutex.h"
#include "platform/Random.h"
#include "platform/TimerBackend.h"
#include "text/Random.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// A function-local static, so the lock exists the first time any pool uses it.
const rg_HuChiSuoLei& PoolLock()
{
    static const rg_HuChiSuoLei lock;
    return lock;
}

// Holds the pool lock in a form that a condition variable can release while
// a worker sleeps and take again when it wakes.
class PoolLockHolder {
public:
    PoolLockHolder() { lock(); }
    PoolLockHolder(const PoolLockHolder&) = delete;
    PoolLockHolder& operator=(const PoolLockHolder&) = delete;

    // emplace builds a Guard, which takes the lock, and reset destroys it, which releases the
    // lock. This gives condition_variable_any the lock and unlock it needs.
    void lock() { m_guard.emplace(PoolLock()); }
    void unlock() { m_guard.reset(); }

private:
    std::optional<rg_HuChiSuoLei::Guard> m_guard;
};

// Workers started in the same second still draw different sequences, as the
// thread's identity goes into the seed.
void SeedWorkerRandom()
{
    // The hash of the thread id is cut to 32 bits and added to the seconds. Unsigned addition
    // wraps, so any sum is a valid seed.
    auto threadId = static_cast<uint32_t>(std::hash<std::thread::id> {}(std::this_thread::get_id()));
    uint32_t seed = static_cast<uint32_t>(LocalTimeInSeconds()) + threadId;
    // A sum of exactly zero falls back to the tick count.
    if (seed == 0)
        seed = static_cast<uint32_t>(GetTickCount());
    RandomSeeded = 1;
    PlatformSrand(seed);
}

template <class Array>
auto TakeFirst(Array& array)
{
    // Each task's values all sit at index 0 of the six parallel arrays, so popping each array's
    // front keeps them aligned.
    auto first = std::move(array[0]);
    array.RemoveAt(0);
    return first;
}

}

rg_TavenorXianChengChiLei::rg_TavenorXianChengChiLei(const rg_TavenorXianChengChiLei& other)
    : rg_TavenorXianChengChiLei()
{
    CopyFrom(other);
}

rg_TavenorXianChengChiLei& rg_TavenorXianChengChiLei::operator=(const rg_TavenorXianChengChiLei& other)
{
    CopyFrom(other);
    return *this;
}

rg_TavenorXianChengChiLei::~rg_TavenorXianChengChiLei()
{
    // Workers are moved out under the lock and stopped after it is released. A worker needs the
    // lock to notice the stop and leave, so joining under the lock would never finish. m_closing
    // keeps SetThreadLimit from starting new workers meanwhile.
    std::vector<std::jthread> workers;
    {
        rg_HuChiSuoLei::Guard guard(PoolLock());
        m_closing = true;
        workers = std::move(m_workers);
    }
    // request_stop wakes a worker sleeping in TakeTask's stop-aware wait. The jthreads are joined
    // when the local vector is destroyed at the end of the destructor.
    for (std::jthread& worker : workers)
        worker.request_stop();
}

void rg_TavenorXianChengChiLei::AddTask(int64_t kind, const CWString& text1, const CWString& text2, const CWString& text3)
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    m_kinds.Add(kind);
    // Tasks from here always carry 0 in both values. Every array still gets an entry so all six
    // stay the same length as m_kinds.
    m_valuesA.Add(0);
    m_valuesB.Add(0);
    m_texts1.Add(text1);
    m_texts2.Add(text2);
    m_texts3.Add(text3);
    m_wake.notify_one();
}

void rg_TavenorXianChengChiLei::SetThreadLimit(int32_t limit)
{
    // Joined before the lock is taken. A worker that has recorded its leaving holds the lock until
    // TakeTask returns, so joining it under the lock could wait forever.
    JoinLeftWorkers();
    rg_HuChiSuoLei::Guard guard(PoolLock());
    m_threadLimit = limit;
    // Counted only once running: a worker the system refused is no worker.
    while (!m_closing && m_threadCount < m_threadLimit) {
        try {
            m_workers.emplace_back([this](std::stop_token stop) { WorkerThreadProc(std::move(stop)); });
        } catch (const std::system_error&) {
            // Stops at the first refused thread. The count then stays below the limit, and a later
            // SetThreadLimit tries again.
            break;
        }
        ++m_threadCount;
    }
    // Wakes every sleeping worker so that, after a lowered limit, the surplus ones see it and
    // leave.
    m_wake.notify_all();
}

int32_t rg_TavenorXianChengChiLei::ThreadLimit() const
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    return m_threadLimit;
}

int32_t rg_TavenorXianChengChiLei::ThreadCount() const
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    return m_threadCount;
}

int32_t rg_TavenorXianChengChiLei::RunningCount() const
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    return m_runningCount;
}

int32_t rg_TavenorXianChengChiLei::QueuedTaskCount() const
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    return m_kinds.Count();
}

template <class TakeValues>
void rg_TavenorXianChengChiLei::TakeValuesKeepingWorkers(TakeValues take)
{
    // The thread and running counts are frame fields, so taking another pool's values would
    // overwrite them. For example, a pool with 4 workers that took a count of 0 would start 4 more
    // on SetThreadLimit(4).
    int32_t threadCount = m_threadCount;
    int32_t runningCount = m_runningCount;
    take();
    m_threadCount = threadCount;
    m_runningCount = runningCount;
    // The queue and the limit may both have changed.
    m_wake.notify_all();
}

void rg_TavenorXianChengChiLei::CopyFrom(const CBaseObject& other)
{
    // A self-copy, or an object of another class, leaves the pool unchanged.
    if (&other == this || !other.IsKindOf(ClassInfo()))
        return;
    rg_HuChiSuoLei::Guard guard(PoolLock());
    TakeValuesKeepingWorkers([&] { Object::CopyFrom(other); });
}

bool rg_TavenorXianChengChiLei::IsEqual(const CBaseObject& other) const
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    return Object::IsEqual(other);
}

void rg_TavenorXianChengChiLei::SaveToStream(CObjectStream& stream) const
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    Object::SaveToStream(stream);
}

void rg_TavenorXianChengChiLei::LoadFromStream(CObjectStream& stream)
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    TakeValuesKeepingWorkers([&] { Object::LoadFromStream(stream); });
}

void rg_TavenorXianChengChiLei::WorkerThreadProc(std::stop_token stop)
{
    // Seeded once per worker, before its first task.
    SeedWorkerRandom();
    Task task;
    while (TakeTask(stop, task)) {
        // Held by no lock, so that the handler may add tasks or change the limit.
        TaskEvent.FireWhenFree(stop, *this, task.kind, task.valueA, task.valueB, task.text1, task.text2, task.text3);
        // The handler ran without the lock, so TaskDone takes it again to lower the running count.
        TaskDone();
    }
}

bool rg_TavenorXianChengChiLei::TakeTask(std::stop_token stop, Task& task)
{
    PoolLockHolder lock;
    // The limit comes first: a lowered limit is obeyed even while tasks wait.
    m_wake.wait(lock, stop, [this] { return m_threadCount > m_threadLimit || !m_kinds.IsEmpty(); });
    // The stop request is checked first, so a stopping worker leaves even when tasks are queued.
    if (stop.stop_requested() || m_threadCount > m_threadLimit) {
        --m_threadCount;
        // A thread cannot join itself, so it leaves its id for JoinLeftWorkers.
        m_leftWorkers.push_back(std::this_thread::get_id());
        return false;
    }
    task.kind = TakeFirst(m_kinds);
    task.valueA = TakeFirst(m_valuesA);
    task.valueB = TakeFirst(m_valuesB);
    task.text1 = TakeFirst(m_texts1);
    task.text2 = TakeFirst(m_texts2);
    task.text3 = TakeFirst(m_texts3);
    // The task counts as running until TaskDone, after its handler returns.
    ++m_runningCount;
    return true;
}

void rg_TavenorXianChengChiLei::TaskDone()
{
    rg_HuChiSuoLei::Guard guard(PoolLock());
    --m_runningCount;
}

void rg_TavenorXianChengChiLei::JoinLeftWorkers()
{
    std::vector<std::jthread> left;
    {
        rg_HuChiSuoLei::Guard guard(PoolLock());
        for (std::thread::id id : m_leftWorkers) {
            // Only ids still in m_workers are moved out. An id the destructor has already taken is
            // just cleared.
            auto found = std::find_if(m_workers.begin(), m_workers.end(), [id](const std::jthread& worker) { return worker.get_id() == id; });
            if (found != m_workers.end()) {
                left.push_back(std::move(*found));
                m_workers.erase(found);
            }
        }
        // The moved threads in left are joined when left is destroyed, after the lock above is
        // released.
        m_leftWorkers.clear();
    }
}
