/*
 * Checks the arithmetic of ScrollBarGeometry without any window. The geometry is built from bar
 * length L, thickness T, maximum M, item count and a pitch of 5. The tests check thumb length,
 * where the thumb starts for a position, which part a point hits, and which positions track clicks
 * and drags lead to. Bars with no room to move the thumb must give step 0 and leave it right after
 * the first button.
 */
#include "components/ScrollBarGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ScrollBarGeometry, ThumbLengthFromPitchOrItemCount)
{
    struct Case {
        const char* name;
        int32_t length, thickness, maximum, itemCount;
        int32_t thumb;
    };
    // d = L - 2T - 2.
    const Case cases[] = {
        { "pitch leaves no room: the thumb is T long", 242, 20, 100, 0, 20 },
        { "pitch: d - M x 5", 242, 20, 10, 0, 150 },
        { "item count 30 over M 21: 9/30 of the track", 342, 20, 21, 30, 90 },
        { "item count not above M uses the pitch", 242, 20, 21, 21, 95 },
        { "a short proportional thumb grows to T", 242, 20, 990, 1000, 20 },
    };
    for (const Case& c : cases) {
        ScrollBarGeometry bar(c.length, c.thickness, c.maximum, c.itemCount, 5);
        EXPECT_EQ(bar.ThumbLength(), c.thumb) << c.name;
    }
}

TEST(ScrollBarGeometry, ThumbRunsFromAfterTheFirstButtonToBeforeTheSecond)
{
    // The thumb starts at T + 1 = 21 at position 1 and ends at L - T - 1 = 321 at position M.
    // Positions below 1 or above M place it at the matching end, as ClampPosition does.
    ScrollBarGeometry bar(342, 20, 21, 30, 5);
    EXPECT_EQ(bar.ThumbStart(1), 21);
    EXPECT_EQ(bar.ThumbStart(21) + bar.ThumbLength(), 342 - 20 - 1);
    EXPECT_EQ(bar.ThumbStart(0), bar.ThumbStart(1));
    EXPECT_EQ(bar.ThumbStart(500), bar.ThumbStart(21));
    EXPECT_EQ(bar.ClampPosition(0), 1);
    EXPECT_EQ(bar.ClampPosition(22), 21);
}

TEST(ScrollBarGeometry, HitTestFollowsThePaintedParts)
{
    // d = 200, M = 11, t = 145, step 5.5.
    ScrollBarGeometry bar(242, 20, 11, 0, 5);
    ASSERT_DOUBLE_EQ(bar.StepSize(), 5.5);
    struct Case {
        int32_t along, position;
        ScrollBarPart part;
    };
    // At position 1 the thumb starts at 21, and 21 + 145 = 166 still hits it while 167 does not.
    // At position 5 it starts about 4 × 5.5 = 22 pixels lower, so 40 lies before it.
    const Case cases[] = {
        { 0, 1, ScrollBarPart::FirstButton },
        { 19, 1, ScrollBarPart::FirstButton },
        { 223, 1, ScrollBarPart::SecondButton },
        { 21, 1, ScrollBarPart::Thumb },
        { 166, 1, ScrollBarPart::Thumb },
        { 167, 1, ScrollBarPart::TrackAfterThumb },
        { 40, 5, ScrollBarPart::TrackBeforeThumb },
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar.HitTest(c.along, c.position), c.part) << c.along << " at " << c.position;
}

TEST(ScrollBarGeometry, TrackClicksBringTheThumbToTheClick)
{
    ScrollBarGeometry bar(1000, 20, 101, 1000, 5); // d 958, t trunc(958/1000 x 899) = 861, step 0.97
    // A click above the thumb at position 101 brings its start to the click; a click below it at
    // position 1 brings its end there. Each lands within one rounded-up step, 1 pixel here.
    for (int32_t click : { 30, 60, 90 }) {
        int32_t position = bar.TrackClickPosition(click, 101);
        int32_t start = bar.ThumbStart(position);
        EXPECT_LE(std::abs(start - click), std::ceil(bar.StepSize())) << click;
    }
    for (int32_t click : { 950, 930 }) {
        int32_t position = bar.TrackClickPosition(click, 1);
        int32_t end = bar.ThumbStart(position) + bar.ThumbLength();
        EXPECT_LE(std::abs(end - click), std::ceil(bar.StepSize())) << click;
        EXPECT_GT(position, 1);
    }
}

TEST(ScrollBarGeometry, DragsRoundStepsUp)
{
    ScrollBarGeometry bar(242, 20, 11, 0, 5);
    // Any nonzero pixel count moves at least one position its way. With step 5.5, 5 pixels give
    // one and 6 give two, and very large drags stop at 1 and at M = 11.
    EXPECT_EQ(bar.DragTarget(3, 1), 4);
    EXPECT_EQ(bar.DragTarget(3, -1), 2);
    EXPECT_EQ(bar.DragTarget(3, 5), 4);
    EXPECT_EQ(bar.DragTarget(3, 6), 5);
    EXPECT_EQ(bar.DragTarget(3, 0), 3);
    EXPECT_EQ(bar.DragTarget(3, 100000), 11);
    EXPECT_EQ(bar.DragTarget(3, -2000000000), 1);
}

TEST(ScrollBarGeometry, NoRoomToStepLeavesTheThumbAtTheStartAndNeverRunsBackwards)
{
    struct Case {
        const char* name;
        int32_t length, thickness, maximum, itemCount;
    };
    // Each row leaves the thumb no pixels to travel, so the step is 0 and the thumb sits at T + 1
    // for every position. Drags and track clicks must still give positions of at least 1 that
    // never move against the drag.
    const Case cases[] = {
        { "one position", 300, 20, 1, 0 },
        { "one position, proportional", 300, 20, 1, 5 },
        { "10-pixel bar", 10, 20, 1, 0 },
        { "10-pixel bar, many positions", 10, 20, 40, 60 },
        { "track exactly the thumb", 62, 20, 3, 0 },
        { "empty bar", 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        ScrollBarGeometry bar(c.length, c.thickness, c.maximum, c.itemCount, 5);
        EXPECT_EQ(bar.StepSize(), 0.0) << c.name;
        for (int32_t position : { 1, 2, c.maximum })
            EXPECT_EQ(bar.ThumbStart(position), c.thickness + 1) << c.name;
        EXPECT_GE(bar.DragTarget(1, 1), 1) << c.name;
        EXPECT_LE(bar.DragTarget(2, -1), 2) << c.name;
        EXPECT_GE(bar.DragTarget(2, 1), bar.ClampPosition(2)) << c.name;
        EXPECT_GE(bar.TrackClickPosition(c.length, 1), 1) << c.name;
    }
}

}
