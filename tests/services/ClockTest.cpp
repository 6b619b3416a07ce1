/*
 * Drives rg_TavenorShiZhongLei against a ManualTimerBackend whose Advance moves time by hand. The
 * tests check when a clock starts, restarts and stops its backend timer, and which TimerEvent
 * handlers hear each tick. A clock runs only while its interval is positive and a backend is
 * installed. Copying, CopyFrom and LoadFromStream take the values but leave the clock stopped.
 * ClockTimerProc, called with a timer id, fires nothing once that id is no longer registered.
 */
#include "services/Clock.h"

#include "platform/ObjectStream.h"
#include "platform/Random.h"
#include "tests/support/ManualTimerBackend.h"
#include "text/Random.h"

#include <memory>
#include <vector>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

// A receiver that counts the ticks of each clock it listens to.
struct TickCounter {
    CEventTarget events;
    std::vector<int32_t> ticks;

    // Binds under id, so each tick of that clock records id; several clocks can share one counter
    // and be told apart by CountOf.
    void Listen(rg_TavenorShiZhongLei& clock, int32_t id)
    {
        clock.TimerEvent.Bind(events, id, [this](rg_TavenorShiZhongLei&, int32_t slotId) {
            ticks.push_back(slotId);
            return 0;
        });
    }

    int32_t CountOf(int32_t id) const { return static_cast<int32_t>(std::count(ticks.begin(), ticks.end(), id)); }
};

class ClockTest : public ::testing::Test {
protected:
    ManualTimerBackend backend;
    // Installs the manual backend for each test's lifetime; backend is declared first, so it
    // exists before installed refers to it.
    ScopedTimerBackend installed { backend };
    TickCounter counter;
};

}

TEST_F(ClockTest, TicksAtItsIntervalUntilStopped)
{
    rg_TavenorShiZhongLei clock;
    counter.Listen(clock, 1);
    clock.SetInterval(50);
    EXPECT_NE(clock.TimerId(), 0);
    EXPECT_EQ(backend.IntervalOf(clock.TimerId()), 50);

    // Ticks fall at 50, 100 and 150: 49 ms gives none, the 50th ms gives one, and 100 more give
    // two, for 3 in all.
    backend.Advance(49);
    EXPECT_EQ(counter.ticks.size(), 0u);
    backend.Advance(1);
    EXPECT_EQ(counter.ticks.size(), 1u);
    backend.Advance(100);
    EXPECT_EQ(counter.ticks.size(), 3u);

    clock.SetInterval(0);
    EXPECT_EQ(clock.TimerId(), 0);
    EXPECT_EQ(backend.RunningCount(), 0);
    backend.Advance(500);
    EXPECT_EQ(counter.ticks.size(), 3u);
}

TEST_F(ClockTest, SameIntervalChangesNothingAndANewOneRestarts)
{
    rg_TavenorShiZhongLei clock;
    clock.SetInterval(0);
    EXPECT_EQ(backend.RunningCount(), 0) << "0 on a fresh clock starts nothing";

    clock.SetInterval(50);
    int32_t first = clock.TimerId();
    clock.SetInterval(50);
    EXPECT_EQ(clock.TimerId(), first);
    EXPECT_EQ(backend.RunningCount(), 1);

    clock.SetInterval(20);
    EXPECT_NE(clock.TimerId(), first);
    EXPECT_FALSE(backend.IsRunning(first));
    EXPECT_EQ(backend.IntervalOf(clock.TimerId()), 20);

    // A negative interval is kept as set but, like 0, runs no timer.
    clock.SetInterval(-5);
    EXPECT_EQ(clock.Interval(), -5);
    EXPECT_EQ(clock.TimerId(), 0);
    clock.SetInterval(-5);
    EXPECT_EQ(backend.RunningCount(), 0);
}

TEST_F(ClockTest, TwoClocksReceiveOnlyTheirOwnTicks)
{
    rg_TavenorShiZhongLei fast;
    rg_TavenorShiZhongLei slow;
    counter.Listen(fast, 1);
    counter.Listen(slow, 2);
    fast.SetInterval(10);
    slow.SetInterval(30);
    // 60 ms gives the 10 ms clock 6 ticks and the 30 ms clock 2.
    backend.Advance(60);
    EXPECT_EQ(counter.CountOf(1), 6);
    EXPECT_EQ(counter.CountOf(2), 2);
}

TEST_F(ClockTest, TickForAnIdNoLongerRegisteredFiresNothing)
{
    rg_TavenorShiZhongLei clock;
    counter.Listen(clock, 1);
    clock.SetInterval(10);
    int32_t stale = clock.TimerId();
    clock.SetInterval(0);
    // SetInterval(0) released this id, so the direct call finds no clock and fires nothing.
    ClockTimerProc(stale);

    auto gone = std::make_unique<rg_TavenorShiZhongLei>();
    counter.Listen(*gone, 2);
    gone->SetInterval(10);
    int32_t destroyedId = gone->TimerId();
    gone.reset();
    EXPECT_FALSE(backend.IsRunning(destroyedId)) << "a destroyed clock stops its timer";
    ClockTimerProc(destroyedId);
    backend.Advance(100);
    EXPECT_TRUE(counter.ticks.empty());
}

TEST_F(ClockTest, HandlerMayStopItsClock)
{
    rg_TavenorShiZhongLei clock;
    clock.TimerEvent.Bind(counter.events, 1, [&](rg_TavenorShiZhongLei& sender, int32_t) {
        counter.ticks.push_back(1);
        // Stopping from inside the handler ends the run after one tick, although 100 ms would
        // allow ten.
        sender.SetInterval(0);
        return 0;
    });
    clock.SetInterval(10);
    backend.Advance(100);
    EXPECT_EQ(counter.ticks.size(), 1u);
    EXPECT_EQ(backend.RunningCount(), 0);
}

TEST_F(ClockTest, CopyIsStoppedUntilItsOwnSetInterval)
{
    rg_TavenorShiZhongLei original;
    original.SetTag(CWString(u"poll"));
    counter.Listen(original, 1);
    original.SetInterval(50);

    rg_TavenorShiZhongLei copy(original);
    counter.Listen(copy, 2);
    EXPECT_EQ(copy.TimerId(), 0);
    EXPECT_EQ(copy.Interval(), 50);
    EXPECT_EQ(copy.Tag(), CWString(u"poll"));
    // At time 50 only the source clock ticks, as the copy has no timer yet.
    backend.Advance(50);
    EXPECT_EQ(counter.ticks, (std::vector<int32_t> { 1 }));

    copy.SetInterval(50);
    EXPECT_NE(copy.TimerId(), 0);
    EXPECT_NE(copy.TimerId(), original.TimerId());
    // At time 100 both tick, since the copy started at 50 with its own id.
    backend.Advance(50);
    EXPECT_EQ(counter.CountOf(1), 2);
    EXPECT_EQ(counter.CountOf(2), 1);

    copy.CopyFrom(rg_TavenorShiZhongLei());
    EXPECT_EQ(copy.TimerId(), 0) << "a running clock that takes another's values stops first";
    // The one timer left running is the source clock's.
    EXPECT_EQ(backend.RunningCount(), 1);
}

TEST_F(ClockTest, LoadedClockIsStopped)
{
    rg_TavenorShiZhongLei running;
    running.SetTag(CWString(u"t"));
    running.SetInterval(40);
    CObjectStream stream;
    running.SaveToStream(stream);

    rg_TavenorShiZhongLei loaded;
    // This 10 ms timer is stopped by the load, not kept.
    loaded.SetInterval(10);
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(stream.Ok());
    EXPECT_EQ(loaded.TimerId(), 0);
    EXPECT_EQ(loaded.Interval(), 40);
    EXPECT_EQ(loaded.Tag(), CWString(u"t"));
    EXPECT_EQ(backend.RunningCount(), 1) << "only the saved clock's own timer runs";
}

TEST(Clock, ConstructionSeedsTheGeneratorFromTheTick)
{
    ScopedFixedTick tick(12345);
    RandomSeeded = 0;
    rg_TavenorShiZhongLei clock;
    EXPECT_NE(RandomSeeded.load(), 0);
    int32_t drawn = PlatformRand();
    // Reseeding with the fixed tick gives the same first draw, which shows that construction
    // seeded the generator from the tick.
    PlatformSrand(12345);
    EXPECT_EQ(drawn, PlatformRand());
}

TEST(Clock, WithoutABackEndNoTimerRuns)
{
    // No ScopedTimerBackend is installed here, so SetInterval stores 50 yet starts nothing.
    rg_TavenorShiZhongLei clock;
    clock.SetInterval(50);
    EXPECT_EQ(clock.TimerId(), 0);
    EXPECT_EQ(clock.Interval(), 50);
}
