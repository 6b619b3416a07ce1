#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/Event.h"

#include <condition_variable>
#include <cstdint>
#include <stop_token>
#include <thread>
#include <vector>

// A pool of worker threads serving a first-in, first-out queue of tasks. Each
// task carries a kind, two integers and three texts and is handed to exactly
// one call of the task event, on a worker thread. The pool starts no worker
// by itself: its owner sets a thread limit. Idle workers sleep until a task
// or a lower limit arrives.
//
// One lock, shared by every pool of the process, guards the queues and the
// counters of all pools.
class rg_TavenorXianChengChiLei : public Object<rg_TavenorXianChengChiLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorXianChengChiLei";

    using TaskEventSlot = EventSlot<rg_TavenorXianChengChiLei, int64_t, int64_t, int64_t, CWString&, CWString&, CWString&>;

    rg_TavenorXianChengChiLei() = default;
    // A copy takes the other's limit and queue as values but runs no worker
    // until its own SetThreadLimit; its event starts unbound.
    rg_TavenorXianChengChiLei(const rg_TavenorXianChengChiLei& other);
    rg_TavenorXianChengChiLei& operator=(const rg_TavenorXianChengChiLei& other);
    // Makes every worker leave and waits for them: a handler that runs is
    // finished first; a task still waiting for its receiver, and the tasks
    // still queued, go with the pool. Not to be called from a task handler.
    ~rg_TavenorXianChengChiLei() override;

    // Queues a task (kind, 0, 0, the texts); never starts a thread, never waits.
    void AddTask(int64_t kind, const CWString& text1, const CWString& text2, const CWString& text3);

    // Stores the limit, then starts workers until the thread count reaches it.
    // A lower limit makes surplus workers leave on their own (after the task
    // in hand); 0 turns the pool off. Never waits for a worker.
    void SetThreadLimit(int32_t limit);

    int32_t ThreadLimit() const;
    // Workers started and not yet left.
    int32_t ThreadCount() const;
    // Tasks taken from the queue whose handler has not returned yet.
    int32_t RunningCount() const;
    int32_t QueuedTaskCount() const;

    // Takes the other's flags, limit and queue; this pool's workers and counts
    // stay its own, and so does the event binding.
    void CopyFrom(const CBaseObject& other) override;
    bool IsEqual(const CBaseObject& other) const override;
    void SaveToStream(CObjectStream& stream) const override;
    // Loads the stored values as CopyFrom takes them.
    void LoadFromStream(CObjectStream& stream) override;

    // Fired once per task on a worker thread with (kind, value A, value B,
    // text 1, text 2, text 3); the texts are the worker's own copies. Bind it
    // before starting workers. While another thread runs a handler of the
    // same receiver the task waits for it, so handlers of one receiver run one
    // at a time; a task is consumed also when nothing receives it.
    TaskEventSlot TaskEvent;

    FRAME_FIELDS(m_threadLimit, m_threadCount, m_reserved, m_kinds, m_valuesA, m_valuesB, m_texts1, m_texts2, m_texts3,
        m_runningCount)

private:
    struct Task {
        int64_t kind = 0;
        int64_t valueA = 0;
        int64_t valueB = 0;
        CWString text1;
        CWString text2;
        CWString text3;
    };

    void WorkerThreadProc(std::stop_token stop);
    // The next task to hand over; false when the worker is to leave.
    bool TakeTask(std::stop_token stop, Task& task);
    void TaskDone();
    // Keeps this pool's own counters while the values of a loaded or copied
    // pool are taken. Called under the pool lock.
    template <class TakeValues>
    void TakeValuesKeepingWorkers(TakeValues take);
    // Joins the workers that have left. Called without the pool lock.
    void JoinLeftWorkers();

    int32_t m_threadLimit = 0;
    int32_t m_threadCount = 0;
    rg_BianZhengShuShuZuLei m_reserved;
    rg_BianZhengShuShuZuLei m_kinds;
    rg_BianZhengShuShuZuLei m_valuesA;
    rg_BianZhengShuShuZuLei m_valuesB;
    rg_WenBenShuZuLei m_texts1;
    rg_WenBenShuZuLei m_texts2;
    rg_WenBenShuZuLei m_texts3;
    int32_t m_runningCount = 0;

    std::condition_variable_any m_wake;
    bool m_closing = false;
    std::vector<std::thread::id> m_leftWorkers;
    // Last, so that workers are gone before anything they use.
    std::vector<std::jthread> m_workers;
};
