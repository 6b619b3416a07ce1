/*
 * Tests the per-thread platform generator and the random helpers built on it. A thread that was
 * never seeded starts as if seeded with 1. GetTickCount can be pinned with ScopedFixedTick, which
 * makes every seeding from the tick, and so every sequence below, reproducible. RandomInRange, the
 * skewed rg_TavenorSuiJiShuLei and the shuffling rg_TavenorSuiJiShuBuChongFuLei are checked for
 * range, distribution, rounds, copying and streaming.
 */
#include "platform/Random.h"
#include "text/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

std::vector<int32_t> Draw(int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(PlatformRand());
    return values;
}

// The new thread starts from its own unseeded state, whatever the calling thread did.
std::vector<int32_t> DrawOnFreshThread(int count)
{
    std::vector<int32_t> values;
    std::thread([&] { values = Draw(count); }).join();
    return values;
}

// Each call uses a new instance, and each instance reseeds from the tick on its first draw, so
// under a fixed tick two calls give the same values.
std::vector<int32_t> SkewedDraws(int32_t bound, int count)
{
    rg_TavenorSuiJiShuLei random;
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.Next(bound));
    return values;
}

std::vector<int32_t> NonRepeatingDraws(rg_TavenorSuiJiShuBuChongFuLei& random, int32_t low, int32_t high, int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.Next(low, high));
    return values;
}

std::vector<int32_t> Sorted(std::vector<int32_t> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

std::vector<int32_t> Range(int32_t low, int32_t high)
{
    std::vector<int32_t> values;
    for (int32_t v = low; v <= high; ++v)
        values.push_back(v);
    return values;
}

}

TEST(PlatformRand, UnseededThreadStartsAtStateOne)
{
    EXPECT_EQ(DrawOnFreshThread(3), (std::vector<int32_t> { 41, 18467, 6334 }));
}

TEST(PlatformRand, SeedingActsOnTheCallingThreadOnly)
{
    PlatformSrand(12345);
    std::vector<int32_t> seeded = Draw(3);
    // Seeding on this thread did not reach the new thread.
    EXPECT_EQ(DrawOnFreshThread(3), (std::vector<int32_t> { 41, 18467, 6334 }));
    PlatformSrand(12345);
    EXPECT_EQ(Draw(3), seeded);
    PlatformSrand(1);
    EXPECT_EQ(Draw(3), (std::vector<int32_t> { 41, 18467, 6334 }));
}

TEST(GetTickCount, RunsMonotonicallyUnlessFixed)
{
    uint64_t before = GetTickCount();
    {
        ScopedFixedTick fixed(77);
        EXPECT_EQ(GetTickCount(), 77u);
        EXPECT_EQ(GetTickCount(), 77u);
    }
    EXPECT_GE(GetTickCount(), before);
}

TEST(RandomInRange, StaysWithinBoundsGivenInEitherOrder)
{
    struct Case {
        int32_t a, b;
    };
    for (Case c : { Case { 3, 7 }, Case { 7, 3 }, Case { -5, 5 }, Case { 5, -5 }, Case { 4, 4 }, Case { INT_MIN, INT_MAX } }) {
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            int32_t v = RandomInRange(c.a, c.b);
            ASSERT_GE(v, std::min(c.a, c.b)) << c.a << "," << c.b;
            ASSERT_LE(v, std::max(c.a, c.b)) << c.a << "," << c.b;
            seen.insert(v);
        }
        // Small spans must show every value in 2000 draws. The span is taken in 64 bits because
        // INT_MIN to INT_MAX overflows 32.
        if (std::abs(static_cast<int64_t>(c.a) - c.b) <= 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(std::abs(c.a - c.b) + 1)) << c.a << "," << c.b;
        }
    }
    // After these draws the shared RandomSeeded flag is set.
    EXPECT_NE(RandomSeeded.load(), 0);
}

TEST(RandomInRange, FixedTickReproducesTheSeededSequence)
{
    ScopedFixedTick fixed(1);
    SeedRandomFromTick();
    // Seeded with 1, the sequence is that of an unseeded thread: 41 % 100, 18467 % 100, ...
    EXPECT_EQ(RandomInRange(0, 99), 41);
    // Reversed bounds give the same result: 18467 % 100 = 67, and a span of 10000 gives 10 + 6334
    // % 10000.
    EXPECT_EQ(RandomInRange(99, 0), 67);
    EXPECT_EQ(RandomInRange(10, 10 + 9999), 10 + 6334);
}

TEST(SkewedRandom, FirstDrawOfEveryInstanceReseedsFromTheTick)
{
    ScopedFixedTick fixed(424242);
    std::vector<int32_t> first = SkewedDraws(1000, 50);
    PlatformSrand(99);
    // Seeding 99 in between changes nothing, since each new instance reseeds from the fixed tick.
    EXPECT_EQ(SkewedDraws(1000, 50), first);

    rg_TavenorSuiJiShuLei random;
    // Seeded() goes from 0 to -1 on the first draw, and a zero bound always gives 0.
    EXPECT_EQ(random.Seeded(), 0);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Seeded(), -1);
    EXPECT_NE(RandomSeeded.load(), 0);
}

TEST(SkewedRandom, StaysWithinTheBoundOnEitherSideOfZero)
{
    ScopedFixedTick fixed(5);
    // A negative bound gives values from the bound up to 0.
    for (int32_t bound : { 0, 1, 4, -5, 99, -1000, 10000, INT_MAX, INT_MIN }) {
        for (int32_t v : SkewedDraws(bound, 500)) {
            ASSERT_GE(v, std::min(bound, 0)) << bound;
            ASSERT_LE(v, std::max(bound, 0)) << bound;
        }
    }
}

TEST(SkewedRandom, SmallRangesWeighTheEndsHalfAsMuch)
{
    ScopedFixedTick fixed(31337);
    std::map<int32_t, int> counts;
    for (int32_t v : SkewedDraws(4, 40000))
        ++counts[v];
    // Expected shares: 1/8 for 0 and 4, 1/4 for 1, 2 and 3.
    for (int32_t end : { 0, 4 })
        EXPECT_NEAR(counts[end], 5000, 400) << end;
    for (int32_t inner : { 1, 2, 3 })
        EXPECT_NEAR(counts[inner], 10000, 500) << inner;

    std::map<int32_t, int> coin;
    for (int32_t v : SkewedDraws(1, 20000))
        ++coin[v];
    EXPECT_NEAR(coin[0], 10000, 500);
    EXPECT_NEAR(coin[1], 10000, 500);

    for (int32_t v : SkewedDraws(-5, 2000))
        ++counts[v];
    // A negative bound reaches the bound itself.
    EXPECT_GT(counts[-5], 0);
}

TEST(SkewedRandom, WideRangesFavourTheLowEnd)
{
    ScopedFixedTick fixed(2024);
    std::vector<int32_t> draws = SkewedDraws(10000, 40000);
    auto share = [&](int32_t limit) {
        return std::count_if(draws.begin(), draws.end(), [&](int32_t v) { return v < limit; }) / double(draws.size());
    };
    // At bound 10000, about 86% of draws fall below 5000 and over half fall below 1000. For a
    // negative bound, over 80% lie nearer the bound than zero.
    EXPECT_NEAR(share(5000), 0.86, 0.02);
    EXPECT_GT(share(1000), 0.5);

    std::vector<int32_t> negative = SkewedDraws(-10000, 20000);
    auto nearBound = std::count_if(negative.begin(), negative.end(), [](int32_t v) { return v < -5000; });
    EXPECT_GT(nearBound, 20000 * 8 / 10);
}

TEST(NonRepeatingRandom, HandsOutEachValueOncePerRound)
{
    ScopedFixedTick fixed(8);
    rg_TavenorSuiJiShuBuChongFuLei random;
    // Two rounds of high + 1 draws each give every value of 0..high exactly once, with high 0 as
    // the one-value edge. A one-value range keeps giving its value.
    for (int32_t high : { 0, 2, 9, 99, 1000 }) {
        rg_TavenorSuiJiShuBuChongFuLei fresh;
        EXPECT_EQ(Sorted(NonRepeatingDraws(fresh, 0, high, high + 1)), Range(0, high)) << high;
        EXPECT_EQ(Sorted(NonRepeatingDraws(fresh, 0, high, high + 1)), Range(0, high)) << "second round " << high;
    }
    EXPECT_EQ(NonRepeatingDraws(random, 5, 5, 4), (std::vector<int32_t> { 5, 5, 5, 5 }));
}

TEST(NonRepeatingRandom, ARoundOfThreeThenANewShuffle)
{
    ScopedFixedTick fixed(9);
    rg_TavenorSuiJiShuBuChongFuLei random;
    EXPECT_EQ(Sorted(NonRepeatingDraws(random, 1, 3, 3)), Range(1, 3));
    EXPECT_EQ(Sorted(NonRepeatingDraws(random, 1, 3, 3)), Range(1, 3));
}

TEST(NonRepeatingRandom, ShiftedRangeOfTheSameWidthFinishesTheOldRound)
{
    ScopedFixedTick fixed(10);
    rg_TavenorSuiJiShuBuChongFuLei random;
    // After 3 of 10 values, a range of the same width starts no new round. The remaining 7 values
    // still come from 0..9, and only the next round uses 10..19.
    std::vector<int32_t> values = NonRepeatingDraws(random, 0, 9, 3);
    std::vector<int32_t> rest = NonRepeatingDraws(random, 10, 19, 7);
    for (int32_t v : rest)
        EXPECT_LT(v, 10);
    values.insert(values.end(), rest.begin(), rest.end());
    EXPECT_EQ(Sorted(values), Range(0, 9));
    EXPECT_EQ(Sorted(NonRepeatingDraws(random, 10, 19, 10)), Range(10, 19));
}

TEST(NonRepeatingRandom, NarrowerRangeRebuildsOnceItsWidthIsPassed)
{
    ScopedFixedTick fixed(11);
    rg_TavenorSuiJiShuBuChongFuLei random;
    NonRepeatingDraws(random, 0, 9, 3);
    // After 3 draws the round has already reached the narrower width of 3, so a new round over
    // 0..2 starts.
    EXPECT_EQ(Sorted(NonRepeatingDraws(random, 0, 2, 3)), Range(0, 2));
}

TEST(NonRepeatingRandom, ResetStartsANewShuffleAtOnce)
{
    ScopedFixedTick fixed(12);
    rg_TavenorSuiJiShuBuChongFuLei random;
    NonRepeatingDraws(random, 0, 9, 4);
    random.Reset();
    EXPECT_EQ(Sorted(NonRepeatingDraws(random, 0, 9, 10)), Range(0, 9));

    // Reset seeded the generator itself, so the next shuffle does not seed again:
    // the same tick and the same history give the same order.
    rg_TavenorSuiJiShuBuChongFuLei again;
    again.Reset();
    std::vector<int32_t> first = NonRepeatingDraws(again, 0, 49, 50);
    again.Reset();
    EXPECT_EQ(NonRepeatingDraws(again, 0, 49, 50), first);
}

TEST(NonRepeatingRandom, BoundsInReverseOrderDrawTheSameRange)
{
    ScopedFixedTick fixed(13);
    rg_TavenorSuiJiShuBuChongFuLei random;
    EXPECT_EQ(Sorted(NonRepeatingDraws(random, 7, 3, 5)), Range(3, 7));
}

TEST(NonRepeatingRandom, CopiesAndStreamsContinueTheSamePermutation)
{
    ScopedFixedTick fixed(14);
    rg_TavenorSuiJiShuBuChongFuLei original;
    NonRepeatingDraws(original, 0, 19, 6);

    rg_TavenorSuiJiShuBuChongFuLei copy;
    copy.CopyFrom(original);
    EXPECT_TRUE(copy.IsEqual(original));

    CObjectStream stream;
    original.SaveToStream(stream);
    // Seeded word (8 bytes), permutation (count + 20 values), position (4 bytes).
    ASSERT_EQ(stream.Bytes().size(), 8u + 4u + 20u * 4u + 4u);
    EXPECT_EQ(stream.Bytes()[0], 0xFF);
    stream.Rewind();
    rg_TavenorSuiJiShuBuChongFuLei loaded;
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(stream.Ok());

    // 6 + 14 draws finish the 20-value round, so all three instances return the remaining values
    // of the same stored permutation.
    std::vector<int32_t> rest = NonRepeatingDraws(original, 0, 19, 14);
    EXPECT_EQ(NonRepeatingDraws(copy, 0, 19, 14), rest);
    EXPECT_EQ(NonRepeatingDraws(loaded, 0, 19, 14), rest);
}

TEST(NonRepeatingRandom, FrameNamesTheClasses)
{
    EXPECT_EQ(rg_TavenorSuiJiShuLei::ClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorSuiJiShuLei");
    EXPECT_EQ(rg_TavenorSuiJiShuBuChongFuLei::ClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorSuiJiShuBuChongFuLei");
    // The registry creates an instance from the full class name.
    auto created = ClassRegistry::Create("rg_Tavenor_MingLingJi::rg_TavenorSuiJiShuBuChongFuLei");
    EXPECT_NE(created, nullptr);
}
