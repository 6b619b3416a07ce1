/*
 * Tests the pool rg_TavenorXianChengChiLei. AddTask queues tasks and SetThreadLimit starts or
 * retires workers, which hand each task to the handler bound to TaskEvent. Receiver records
 * delivered tasks under a mutex because handlers run on worker threads, and Eventually polls for
 * outcomes that arrive asynchronously. The tests cover queue order, limit changes, exactly-once
 * delivery under load, handlers that call back into the pool, a receiver busy on another thread,
 * destroying a pool mid-task, copying, streaming and worker random seeding.
 */
#include "services/ThreadPool.h"

#include "platform/ObjectStream.h"
#include "text/Random.h"

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Waits for something another thread brings about; false when it never came.
template <class Condition>
bool Eventually(Condition condition)
{
    // Polls every millisecond for up to 20 seconds, returning false so that a missing outcome
    // fails the test instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct HandledTask {
    int64_t kind = 0;
    std::vector<int64_t> values;
    std::vector<CWString> texts;
};

// Records every task it is handed; an optional action runs inside the handler.
struct Receiver {
    CEventTarget events;
    std::mutex lock;
    std::vector<HandledTask> handled;
    // `during` runs before the lock is taken, so it may block or call back into the pool without
    // holding `lock`.
    std::function<void(rg_TavenorXianChengChiLei&, int64_t kind)> during;

    void Listen(rg_TavenorXianChengChiLei& pool)
    {
        pool.TaskEvent.Bind(events, 1,
            [this](rg_TavenorXianChengChiLei& sender, int32_t, int64_t kind, int64_t a, int64_t b, CWString& t1, CWString& t2,
                CWString& t3) {
                // Running the action first means a task counts as handled only once its action has
                // returned.
                if (during)
                    during(sender, kind);
                std::lock_guard guard(lock);
                handled.push_back({ kind, { a, b }, { t1, t2, t3 } });
                return 0;
            });
    }

    size_t Count()
    {
        std::lock_guard guard(lock);
        return handled.size();
    }

    std::vector<int64_t> Kinds()
    {
        std::lock_guard guard(lock);
        std::vector<int64_t> kinds;
        for (const HandledTask& task : handled)
            kinds.push_back(task.kind);
        return kinds;
    }
};

void AddKinds(rg_TavenorXianChengChiLei& pool, std::initializer_list<int64_t> kinds)
{
    for (int64_t kind : kinds)
        pool.AddTask(kind, CWString(), CWString(), CWString());
}

}

TEST(ThreadPool, QueuedTasksWaitForWorkersAndArriveInOrderWithZeroValues)
{
    Receiver receiver;
    rg_TavenorXianChengChiLei pool;
    receiver.Listen(pool);
    pool.AddTask(1, CWString(u"a"), CWString(u"b"), CWString(u"c"));
    AddKinds(pool, { 2, 3 });
    // With no limit set there are no workers, so all three tasks wait in the queue.
    EXPECT_EQ(pool.QueuedTaskCount(), 3);
    EXPECT_EQ(pool.ThreadCount(), 0);

    // A single worker takes the tasks one at a time, so they arrive in the order they were added.
    pool.SetThreadLimit(1);
    ASSERT_TRUE(Eventually([&] { return receiver.Count() == 3; }));
    EXPECT_EQ(receiver.Kinds(), (std::vector<int64_t> { 1, 2, 3 }));
    const HandledTask& first = receiver.handled[0];
    EXPECT_EQ(first.values, (std::vector<int64_t> { 0, 0 }));
    EXPECT_EQ(first.texts, (std::vector<CWString> { CWString(u"a"), CWString(u"b"), CWString(u"c") }));
    // RunningCount drops to zero only after the last handler has returned.
    EXPECT_TRUE(Eventually([&] { return pool.QueuedTaskCount() == 0 && pool.RunningCount() == 0; }));
}

TEST(ThreadPool, LimitStartsWorkersUpToItAndSurplusWorkersLeave)
{
    rg_TavenorXianChengChiLei pool;
    pool.SetThreadLimit(4);
    // Raising the limit starts workers before SetThreadLimit returns, while lowering it only lets
    // surplus workers leave later, hence Eventually.
    EXPECT_EQ(pool.ThreadCount(), 4);
    pool.SetThreadLimit(4);
    EXPECT_EQ(pool.ThreadCount(), 4) << "the same limit starts no further worker";

    pool.SetThreadLimit(2);
    EXPECT_EQ(pool.ThreadLimit(), 2);
    ASSERT_TRUE(Eventually([&] { return pool.ThreadCount() == 2; }));
    pool.SetThreadLimit(0);
    ASSERT_TRUE(Eventually([&] { return pool.ThreadCount() == 0; }));
    pool.SetThreadLimit(3);
    EXPECT_EQ(pool.ThreadCount(), 3) << "a pool turned off can be turned on again";
}

TEST(ThreadPool, LoweredLimitLeavesQueuedTasksQueued)
{
    Receiver receiver;
    std::latch entered(1);
    std::latch release(1);
    // Task 1 keeps a worker inside its handler until released, so the limit drops while a task is
    // running.
    receiver.during = [&](rg_TavenorXianChengChiLei&, int64_t kind) {
        if (kind == 1) {
            entered.count_down();
            release.wait();
        }
    };
    rg_TavenorXianChengChiLei pool;
    receiver.Listen(pool);
    pool.SetThreadLimit(2);
    AddKinds(pool, { 1 });
    entered.wait();

    // With the limit at 0, tasks 2 and 3 stay queued. Once released, the busy worker leaves
    // instead of taking them.
    pool.SetThreadLimit(0);
    AddKinds(pool, { 2, 3 });
    release.count_down();
    ASSERT_TRUE(Eventually([&] { return pool.ThreadCount() == 0; }));
    EXPECT_EQ(pool.QueuedTaskCount(), 2);
    EXPECT_EQ(receiver.Kinds(), (std::vector<int64_t> { 1 }));

    // One new worker serves the tasks left in the queue, in order.
    pool.SetThreadLimit(1);
    ASSERT_TRUE(Eventually([&] { return receiver.Count() == 3; }));
    EXPECT_EQ(receiver.Kinds(), (std::vector<int64_t> { 1, 2, 3 }));
}

TEST(ThreadPool, EveryTaskIsHandledExactlyOnceUnderLoad)
{
    // 4 producers × 500 tasks give 2000 distinct kinds, which serve as task ids.
    constexpr int64_t kProducers = 4;
    constexpr int64_t kTasksEach = 500;
    Receiver receiver;
    rg_TavenorXianChengChiLei pool;
    receiver.Listen(pool);
    pool.SetThreadLimit(4);

    std::vector<std::jthread> producers;
    for (int64_t producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([&pool, producer] {
            for (int64_t i = 0; i < kTasksEach; ++i)
                pool.AddTask(producer * kTasksEach + i, CWString(u"t"), CWString(), CWString());
        });
    }
    // Workers leave and start again while the tasks come in.
    std::jthread limits([&pool] {
        // Cycles the limit through 1, 2, 3, 4 fifty times while tasks are added, then settles at
        // 4.
        for (int32_t round = 0; round < 50; ++round)
            pool.SetThreadLimit(1 + round % 4);
        pool.SetThreadLimit(4);
    });
    // Clearing the jthreads joins every producer, so all 2000 tasks are queued past this point.
    producers.clear();
    limits.join();

    // Waiting for at least, not exactly, 2000 lets the per-kind count below catch duplicates
    // instead of timing out.
    ASSERT_TRUE(Eventually([&] { return receiver.Count() >= kProducers * kTasksEach; }));
    std::map<int64_t, int32_t> times;
    for (int64_t kind : receiver.Kinds())
        ++times[kind];
    EXPECT_EQ(times.size(), static_cast<size_t>(kProducers * kTasksEach));
    EXPECT_TRUE(std::all_of(times.begin(), times.end(), [](const auto& entry) { return entry.second == 1; }));
    EXPECT_TRUE(Eventually([&] { return pool.RunningCount() == 0; }));
    EXPECT_EQ(pool.QueuedTaskCount(), 0);
}

TEST(ThreadPool, HandlerMayAddTasksAndChangeTheLimit)
{
    Receiver receiver;
    // Each handler for a kind below 40 queues the next kind, giving a chain 0 to 40 of 41 tasks.
    // It also switches the limit between 3 and 1 from inside a worker, and RunningCount counts the
    // calling handler itself.
    receiver.during = [](rg_TavenorXianChengChiLei& pool, int64_t kind) {
        if (kind < 40) {
            pool.AddTask(kind + 1, CWString(), CWString(), CWString());
            pool.SetThreadLimit(kind % 2 == 0 ? 3 : 1);
            EXPECT_GE(pool.RunningCount(), 1);
        }
    };
    rg_TavenorXianChengChiLei pool;
    receiver.Listen(pool);
    pool.SetThreadLimit(2);
    AddKinds(pool, { 0 });
    ASSERT_TRUE(Eventually([&] { return receiver.Count() == 41; }));
}

TEST(ThreadPool, TaskWaitsForItsReceiverBusyOnAnotherThread)
{
    // The receiver is busy in a handler on this thread (as a window is in a
    // click handler) when a worker takes a task for it: the task must arrive
    // once the handler returns instead of being dropped.
    struct Button {
        EventSlot<Button> clicked;
    } button;
    Receiver receiver;
    rg_TavenorXianChengChiLei pool;
    receiver.Listen(pool);
    pool.SetThreadLimit(1);
    // The click is bound to the same event target as the pool. Its handler queues task 7 and waits
    // until a worker holds it, yet nothing is recorded while the handler is still running.
    button.clicked.Bind(receiver.events, 2, [&](Button&, int32_t) {
        AddKinds(pool, { 7 });
        EXPECT_TRUE(Eventually([&] { return pool.RunningCount() == 1; }));
        EXPECT_EQ(receiver.Count(), 0u);
        return 0;
    });
    // Fire runs the click handler on this thread, and task 7 must arrive once it returns.
    button.clicked.Fire(button);
    ASSERT_TRUE(Eventually([&] { return receiver.Count() == 1; }));
    EXPECT_EQ(receiver.Kinds(), (std::vector<int64_t> { 7 }));
}

TEST(ThreadPool, DestructorWaitsForTheRunningHandler)
{
    Receiver receiver;
    std::latch entered(1);
    std::atomic<bool> returned { false };
    // The handler sleeps after signalling, so `returned` is true afterward only if destroying the
    // pool waited for it.
    receiver.during = [&](rg_TavenorXianChengChiLei&, int64_t) {
        entered.count_down();
        std::this_thread::sleep_for(50ms);
        returned = true;
    };
    auto pool = std::make_unique<rg_TavenorXianChengChiLei>();
    receiver.Listen(*pool);
    pool->SetThreadLimit(4);
    AddKinds(*pool, { 1 });
    entered.wait();
    pool.reset();
    EXPECT_TRUE(returned);
}

TEST(ThreadPool, DestroyedFromAHandlerOfItsBusyReceiver)
{
    // A worker holds a task and waits for the receiver, whose handler on this
    // thread destroys the pool: the waiting worker must give up, not block it.
    struct Button {
        EventSlot<Button> clicked;
    } button;
    Receiver receiver;
    auto pool = std::make_unique<rg_TavenorXianChengChiLei>();
    receiver.Listen(*pool);
    pool->SetThreadLimit(2);
    // A worker holds task 1 while the receiver is busy in this handler, which then destroys the
    // pool. The handler returns, and a count of zero shows the held task was never delivered.
    button.clicked.Bind(receiver.events, 2, [&](Button&, int32_t) {
        AddKinds(*pool, { 1 });
        EXPECT_TRUE(Eventually([&] { return pool->RunningCount() == 1; }));
        pool.reset();
        return 0;
    });
    button.clicked.Fire(button);
    EXPECT_EQ(pool, nullptr);
    EXPECT_EQ(receiver.Count(), 0u);
}

TEST(ThreadPool, CopiesTakeLimitAndQueueButNoWorkers)
{
    Receiver receiver;
    rg_TavenorXianChengChiLei original;
    receiver.Listen(original);
    original.AddTask(5, CWString(u"x"), CWString(u"y"), CWString(u"z"));

    // The copy takes the queue and the limit (0 here) but not the binding, so its own worker
    // delivers "z" to copyReceiver while the original's task stays queued.
    rg_TavenorXianChengChiLei copy(original);
    EXPECT_FALSE(copy.TaskEvent.IsBound());
    Receiver copyReceiver;
    copyReceiver.Listen(copy);
    copy.SetThreadLimit(1);
    ASSERT_TRUE(Eventually([&] { return copyReceiver.Count() == 1; }));
    EXPECT_EQ(copyReceiver.handled[0].texts[2], CWString(u"z"));
    EXPECT_EQ(original.QueuedTaskCount(), 1);
    EXPECT_EQ(receiver.Count(), 0u);

    original.SetThreadLimit(3);
    ASSERT_TRUE(Eventually([&] { return receiver.Count() == 1; }));
    // The copy takes limit 3 but no workers. Setting the same limit then starts three, unlike a
    // pool that already runs that many.
    rg_TavenorXianChengChiLei running(original);
    EXPECT_EQ(running.ThreadLimit(), 3);
    EXPECT_EQ(running.ThreadCount(), 0) << "the original's workers are not the copy's";
    running.SetThreadLimit(3);
    EXPECT_EQ(running.ThreadCount(), 3);
}

TEST(ThreadPool, LoadTakesValuesAndKeepsItsOwnWorkers)
{
    rg_TavenorXianChengChiLei running;
    running.SetThreadLimit(3);
    // `saved` has limit 3 and no workers, and the two tasks go only into its queue.
    rg_TavenorXianChengChiLei saved(running);
    AddKinds(saved, { 1, 2 });
    CObjectStream stream;
    saved.SaveToStream(stream);

    rg_TavenorXianChengChiLei idle;
    // Loading restores the limit and queue of `saved` but starts no worker.
    idle.LoadFromStream(stream);
    EXPECT_TRUE(stream.Ok());
    EXPECT_TRUE(idle.IsEqual(saved));
    EXPECT_EQ(idle.ThreadCount(), 0);

    Receiver receiver;
    rg_TavenorXianChengChiLei serving;
    receiver.Listen(serving);
    serving.SetThreadLimit(1);
    stream.Rewind();
    // Loading raises the limit to 3, yet the thread count stays at the one worker already running,
    // which serves the loaded tasks.
    serving.LoadFromStream(stream);
    EXPECT_EQ(serving.ThreadLimit(), 3);
    EXPECT_EQ(serving.ThreadCount(), 1);
    EXPECT_TRUE(Eventually([&] { return receiver.Count() == 2; })) << "its own worker serves the loaded queue";
}

TEST(ThreadPool, WorkerSeedsItsRandomGenerator)
{
    // Reset so that a nonzero value afterward can only come from the pool's worker seeding its
    // generator.
    RandomSeeded = 0;
    Receiver receiver;
    rg_TavenorXianChengChiLei pool;
    receiver.Listen(pool);
    pool.SetThreadLimit(1);
    AddKinds(pool, { 1 });
    ASSERT_TRUE(Eventually([&] { return receiver.Count() == 1; }));
    EXPECT_NE(RandomSeeded.load(), 0);
}
