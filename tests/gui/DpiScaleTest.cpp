/*
 * Tests scaling by the display factor, both truncated and rounded, under a factor set for one
 * scope at a time.
 */
#include "gui/DpiScale.h"

#include <gtest/gtest.h>

TEST(DpiScale, TruncatedAndRoundedScalingByFactor)
{
    struct Case {
        double factor;
        int32_t value;
        int32_t truncated;
        int32_t rounded;
    };
    // For example, 1.25 * 10 = 12.5 truncates to 12 and rounds to 13.
    const Case cases[] = {
        { 1.25, 10, 12, 13 },
        { 1.25, 11, 13, 14 },
        { 1.5, 24, 36, 36 },
        { 1.3, 24, 31, 31 },
        { 1.0, 7, 7, 7 },
        { 0.5, 10, 10, 10 }, // below 1 counts as 1
        { 0.0, 10, 10, 10 },
        { 2.0, 2000000000, 2147483647, 2147483647 }, // saturates instead of wrapping
    };
    for (const auto& c : cases) {
        ScopedDpiScaleFactor factor(c.factor);
        EXPECT_EQ(ScaleByDpiTruncated(c.value), c.truncated) << c.factor << " " << c.value;
        EXPECT_EQ(ScaleByDpi(c.value), c.rounded) << c.factor << " " << c.value;
    }
    // Each scoped factor is undone when its scope ends, which leaves 1.0.
    EXPECT_EQ(DpiScaleFactor(), 1.0);
}
