/*
 * Tests the timer class by pinning the tick source with ScopedFixedTick, so that each reading sees
 * a chosen tick as the current time. Each reading formats the time since StartTick, with an
 * optional prefix before 用时, and moves StartTick to the tick it read. Further tests cover a start
 * tick just below a 32-bit boundary, a start tick set by the owner, copying and comparing, the
 * eight-byte stream form, Reset and a short stream.
 */
#include "services/TimeMeasurement.h"

#include "platform/ObjectStream.h"
#include "platform/Random.h"

#include <optional>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

// The tick stays pinned only for this reading, so ElapsedText takes `tick` as now; the fixed tick
// ends on return.
CWString LapAt(rg_TavenorShiJianCeLiangLei& timer, uint64_t tick, const CWString& prefix = CWString())
{
    ScopedFixedTick fixed(tick);
    return timer.ElapsedText(prefix);
}

}

TEST(TimeMeasurement, EachReadingReportsTheLapAndRestarts)
{
    std::optional<rg_TavenorShiJianCeLiangLei> timer;
    {
        // The timer is built inside the pinned scope, so its start tick is 10000.
        ScopedFixedTick start(10'000);
        timer.emplace();
    }
    EXPECT_EQ(timer->StartTick, 10'000u);
    // 11500 - 10000 = 1500 ms, shown as 1.5 seconds; the reading also restarts the timer at 11500.
    EXPECT_EQ(LapAt(*timer, 11'500), CWString(u"用时 1.5 秒"));
    EXPECT_EQ(timer->StartTick, 11'500u);
    // 250 ms is under a second, so it is shown in milliseconds, after the prefix.
    EXPECT_EQ(LapAt(*timer, 11'750, u"关键词"), CWString(u"关键词用时 250 毫秒"));
    // The same tick again gives zero, because the previous reading restarted the timer.
    EXPECT_EQ(LapAt(*timer, 11'750), CWString(u"用时 0 毫秒"));
}

TEST(TimeMeasurement, StaysRightAcrossTheWrapOfA32BitTick)
{
    rg_TavenorShiJianCeLiangLei timer;
    timer.StartTick = 0xFFFF'FF00u;
    // 0x1'0000'0100 - 0xFFFF'FF00 = 0x200, which is 512 ms.
    EXPECT_EQ(LapAt(timer, 0x1'0000'0100u), CWString(u"用时 512 毫秒"));
}

TEST(TimeMeasurement, ARestartStoredByTheOwnerCounts)
{
    rg_TavenorShiJianCeLiangLei timer;
    {
        ScopedFixedTick now(5'000);
        timer.StartTick = GetTickCount();
    }
    // 65000 - 5000 = 60000 ms, shown as one minute.
    EXPECT_EQ(LapAt(timer, 65'000), CWString(u"用时 1 分"));
}

TEST(TimeMeasurement, FrameCarriesTheStartTick)
{
    // The pinned tick is above 32 bits, so the check after Reset shows that all 64 bits are kept.
    ScopedFixedTick now(0x1'2345'6789u);
    rg_TavenorShiJianCeLiangLei timer;
    timer.StartTick = 7;

    rg_TavenorShiJianCeLiangLei copy;
    EXPECT_FALSE(copy.IsEqual(timer));
    copy.CopyFrom(timer);
    EXPECT_EQ(copy.StartTick, 7u);
    EXPECT_TRUE(copy.IsEqual(timer));

    CObjectStream stream;
    timer.SaveToStream(stream);
    // The start tick is written as eight bytes, low byte first.
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t> { 7, 0, 0, 0, 0, 0, 0, 0 }));

    timer.Reset();
    EXPECT_EQ(timer.StartTick, 0x1'2345'6789u);

    rg_TavenorShiJianCeLiangLei loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.StartTick, 7u);

    // Only four of the eight bytes are present, so the load reports kShortRead.
    CObjectStream shortStream(std::vector<uint8_t> { 7, 0, 0, 0 });
    loaded.LoadFromStream(shortStream);
    EXPECT_EQ(shortStream.Error(), CObjectStream::kShortRead);
}
