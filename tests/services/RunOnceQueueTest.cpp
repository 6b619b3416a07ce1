/*
 * Tests the two types in RunOnceQueue.h. The guard rg_TavenorDuiLieWeiYiLei has a running flag and
 * a pending flag. RunGuarded shows the call order its owners need: call TryBegin, then run the job
 * again as long as TakePendingOrEnd reports a request. The queue rg_TavenorDuiLieLei takes byte
 * buffers through Add, drops copies of items still queued, and delivers them one by one through
 * ItemEvent when ProcessAll drains it. The fixture binds that event, and the tests check ordering,
 * de-duplication, re-entrant handlers, copying, streaming and concurrent use.
 */
#include "services/RunOnceQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// ---- run-once guard ----

// Runs `job` the way owners of the guard do; gives whether this call ran it.
template <class Job>
bool RunGuarded(rg_TavenorDuiLieWeiYiLei& guard, Job&& job)
{
    // A false TryBegin means another call is running. It has left a pending request, so the
    // running caller repeats the job, and this caller returns without running it.
    if (!guard.TryBegin())
        return false;
    // The job runs at least once. TakePendingOrEnd either consumes a pending request and keeps the
    // guard running, or ends the run when none is pending.
    do
        job();
    while (guard.TakePendingOrEnd());
    return true;
}

TEST(RunOnceGuard, ASecondRequestWhileRunningIsKeptAsOnePendingFlag)
{
    rg_TavenorDuiLieWeiYiLei guard;
    // TryBegin returns 1 only on an idle guard. Any number of refused attempts collapse into one
    // pending flag, which TakePending clears.
    EXPECT_EQ(guard.TryBegin(), 1);
    EXPECT_EQ(guard.TryBegin(), 0);
    EXPECT_EQ(guard.TakePending(), 1);
    EXPECT_EQ(guard.TakePending(), 0);
}

TEST(RunOnceGuard, RequestsDuringARunMakeItRepeatExactlyOnce)
{
    rg_TavenorDuiLieWeiYiLei guard;
    int runs = 0;
    bool ran = RunGuarded(guard, [&] {
        // Only the first run makes the three nested requests. They fold into one pending flag, so
        // the job runs twice, not four times.
        if (++runs == 1) {
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(RunGuarded(guard, [] { FAIL() << "a second run started beside the first"; }));
        }
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(runs, 2);
    // A TryBegin that succeeds proves the loop ended the guard when it finished.
    EXPECT_EQ(guard.TryBegin(), 1) << "the guard is left running";
}

TEST(RunOnceGuard, EndClearsBothFlags)
{
    rg_TavenorDuiLieWeiYiLei guard;
    guard.TryBegin();
    guard.TryBegin();
    // The second TryBegin set pending, and End clears it along with running.
    guard.End();
    EXPECT_EQ(guard.TryBegin(), 1);
    EXPECT_EQ(guard.TakePending(), 0);
}

TEST(RunOnceGuard, TakePendingOrEndEndsOnlyWithoutARequest)
{
    rg_TavenorDuiLieWeiYiLei guard;
    guard.TryBegin();
    guard.TryBegin();
    // This call consumes the request made just above and stays running. The next refused TryBegin
    // sets pending again, so the second call also returns 1, and only the third, finding nothing,
    // ends the run.
    EXPECT_EQ(guard.TakePendingOrEnd(), 1);
    EXPECT_EQ(guard.TryBegin(), 0) << "still running after taking the request";
    EXPECT_EQ(guard.TakePendingOrEnd(), 1);
    EXPECT_EQ(guard.TakePendingOrEnd(), 0);
    EXPECT_EQ(guard.TryBegin(), 1);
}

TEST(RunOnceGuard, CopyTakesFlagsAndSharesTheLock)
{
    rg_TavenorDuiLieWeiYiLei guard;
    guard.TryBegin();
    rg_TavenorDuiLieWeiYiLei copy;
    // The copy takes the running flag, so its TryBegin is refused. The first FrameFields element
    // is shared with the source, while a fresh guard has its own.
    copy.CopyFrom(guard);
    EXPECT_EQ(copy.TryBegin(), 0);
    EXPECT_TRUE(std::get<0>(copy.FrameFields()).SharesWith(std::get<0>(guard.FrameFields())));
    EXPECT_FALSE(std::get<0>(rg_TavenorDuiLieWeiYiLei().FrameFields()).SharesWith(std::get<0>(guard.FrameFields())));
}

// Rounds in which several threads make one request each at the same moment:
// when the round is over, a run has started after the last request (no
// request was left unserved), and runs never overlapped.
TEST(RunOnceGuard, NoRequestIsLostUnderLoad)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 3000;
    rg_TavenorDuiLieWeiYiLei guard;
    std::atomic<int> requests = 0;
    std::atomic<int> seenByLastRun = 0;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    int lostRounds = 0;
    std::barrier roundStart(kThreads);
    // The completion step runs once per round, after every thread has arrived. `requests` is
    // cumulative, so a lost round is one where the last run read a total that is lower than the
    // final count.
    std::barrier roundEnd(kThreads, [&]() noexcept {
        if (seenByLastRun.load() != requests.load())
            ++lostRounds;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                roundStart.arrive_and_wait();
                // The request is counted before RunGuarded. So when this thread is refused, the
                // running thread's repeat must observe the new total.
                requests.fetch_add(1);
                RunGuarded(guard, [&] {
                    // A nonzero previous value means another job was already inside, that is, two
                    // runs overlapped.
                    if (inside.fetch_add(1) != 0)
                        overlapped = true;
                    seenByLastRun = requests.load();
                    inside.fetch_sub(1);
                });
                roundEnd.arrive_and_wait();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(lostRounds, 0);
    EXPECT_EQ(guard.TryBegin(), 1);
}

// ---- de-duplicating queue ----

CByteBuffer Item(std::string_view text)
{
    // Item stores the raw bytes of the text, and TextOf turns them back into a string for
    // comparison.
    return CByteBuffer(std::vector<uint8_t>(text.begin(), text.end()));
}

std::string TextOf(const CByteBuffer& item)
{
    return std::string(item.Vector().begin(), item.Vector().end());
}

class QueueTest : public ::testing::Test {
protected:
    // Records every handled item; `onItem` runs inside the handler.
    void Listen(std::function<void(rg_TavenorDuiLieLei&, const CByteBuffer&)> onItem = nullptr)
    {
        // Binds with id 7, and the handler checks that the sender and id arrive unchanged. It
        // records the item before calling `onItem`, so re-entrant actions see it as already
        // handled.
        queue.ItemEvent.Bind(receiver, 7, [this, onItem](rg_TavenorDuiLieLei& sender, int32_t id, CByteBuffer& item) {
            EXPECT_EQ(&sender, &queue);
            EXPECT_EQ(id, 7);
            handled.push_back(TextOf(item));
            if (onItem)
                onItem(sender, item);
            return 0;
        });
    }

    void AddAll(std::initializer_list<std::string_view> items)
    {
        for (std::string_view item : items)
            queue.Add(Item(item));
    }

    CEventTarget receiver;
    rg_TavenorDuiLieLei queue;
    std::vector<std::string> handled;
};

TEST_F(QueueTest, LaterEqualItemsAreDroppedWithTheOldest)
{
    Listen();
    // The repeated "A"s are dropped while the first is still queued, and the first keeps its
    // place, giving A, B, C.
    AddAll({ "A", "B", "A", "A", "C" });
    queue.ProcessAll();
    EXPECT_EQ(handled, (std::vector<std::string> { "A", "B", "C" }));

    handled.clear();
    // Items are only compared with those still queued, so once drained, "A" is accepted again.
    AddAll({ "A" });
    queue.ProcessAll();
    EXPECT_EQ(handled, (std::vector<std::string> { "A" })) << "an item handled before is handled again";
}

TEST_F(QueueTest, ItemsDifferingInNullFlagOrExtraWordAreDistinct)
{
    int count = 0;
    Listen([&](rg_TavenorDuiLieLei&, const CByteBuffer&) { ++count; });
    // All three buffers are empty and differ only in the null flag or the extra word. Five adds
    // yield three deliveries, so queue equality takes both into account.
    CByteBuffer marker;
    CByteBuffer nullMarker;
    nullMarker.SetNullObject(true);
    CByteBuffer taggedMarker;
    taggedMarker.SetExtra(1);
    for (const CByteBuffer* item : { &marker, &nullMarker, &taggedMarker, &nullMarker, &marker })
        queue.Add(*item);
    queue.ProcessAll();
    EXPECT_EQ(count, 3);
}

TEST_F(QueueTest, DrainingAnEmptyQueueFiresNothing)
{
    Listen();
    queue.ProcessAll();
    EXPECT_TRUE(handled.empty());
}

TEST_F(QueueTest, HandlerMayAddAndReenter)
{
    int depth = 0;
    int deepest = 0;
    // The "A" handler adds 100 equal "paint" items, which collapse into one, plus "A2", then calls
    // ProcessAll from inside. A depth of 1 and the order A, B, paint, A2 show that the nested call
    // runs no handler. The outer drain delivers the new items after B.
    Listen([&](rg_TavenorDuiLieLei& sender, const CByteBuffer& item) {
        deepest = std::max(deepest, ++depth);
        if (TextOf(item) == "A") {
            for (int i = 0; i < 100; ++i)
                sender.Add(Item("paint"));
            sender.Add(Item("A2"));
            sender.ProcessAll();
        }
        --depth;
    });
    AddAll({ "A", "B" });
    queue.ProcessAll();
    EXPECT_EQ(handled, (std::vector<std::string> { "A", "B", "paint", "A2" }));
    EXPECT_EQ(deepest, 1) << "a handler ran inside another";
}

TEST_F(QueueTest, CopyOwnsClonesOfTheItemsAndLeavesTheEventBehind)
{
    Listen();
    AddAll({ "A", "B", "A" });
    rg_TavenorDuiLieLei copy;
    copy.CopyFrom(queue);
    // IsEqual compares the queued items: A and B, since the second A was dropped.
    EXPECT_TRUE(copy.IsEqual(queue));

    CObjectStream stream;
    queue.SaveToStream(stream);
    rg_TavenorDuiLieLei loaded;
    // Rewind is needed before loading, or the read would start past what was just written.
    stream.Rewind();
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(stream.Ok());
    EXPECT_TRUE(loaded.IsEqual(queue));

    // The copy has no handler bound, so draining it records nothing, yet it empties the copy,
    // which then no longer equals the original.
    copy.ProcessAll();
    EXPECT_TRUE(handled.empty());
    EXPECT_FALSE(copy.IsEqual(queue));
    queue.ProcessAll();
    EXPECT_EQ(handled, (std::vector<std::string> { "A", "B" }));
}

// Several threads add and drain at once while handlers add and re-enter:
// every item is handled exactly once and handlers never overlap.
TEST_F(QueueTest, EveryItemIsHandledOnceUnderLoad)
{
    constexpr int kThreads = 6;
    constexpr int kItemsPerThread = 500;
    std::map<std::string, int> counts;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    Listen([&](rg_TavenorDuiLieLei& sender, const CByteBuffer& item) {
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        std::string text = TextOf(item);
        ++counts[text];
        // Items whose index ends in 0 (0, 10, ..., 490, fifty per thread) add a child and re-enter
        // ProcessAll. Child texts start with "child", so they spawn nothing further.
        if (text.ends_with('0') && !text.starts_with("child")) {
            sender.Add(Item("child " + text));
            sender.ProcessAll();
        }
        inside.fetch_sub(1);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kItemsPerThread; ++i) {
                queue.Add(Item(std::to_string(t) + ":" + std::to_string(i)));
                queue.ProcessAll();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A final drain on this thread handles anything still queued when the workers stopped.
    queue.ProcessAll();

    EXPECT_FALSE(overlapped);
    // The expected count is 6 × 500 = 3000 original items plus 300 children (one per tenth item).
    EXPECT_EQ(counts.size(), static_cast<size_t>(kThreads * kItemsPerThread + kThreads * kItemsPerThread / 10));
    for (const auto& [text, count] : counts)
        ASSERT_EQ(count, 1) << text;
}

}
