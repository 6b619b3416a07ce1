/*
 * Runs rg_TavenorGunDongTiao1 as a vertical bar with manual timers and overridden cursor and
 * button state. Every PositionChanged report is recorded and ThumbReleased calls are counted.
 * Presses and wheel turns go through InputEvents. A thumb drag follows the cursor set on input and
 * moves only when the test calls timers.Advance. The tests check the first report, clamping, end
 * buttons, right clicks, track clicks, drags, the wheel, painted pixels and how repaints asked for
 * during a report merge.
 */
#include "components/ScrollBar.h"
#include "gui/InputSeam.h"
#include "tests/components/InputEvents.h"
#include "tests/support/ManualTimerBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A vertical bar 20 wide and `length` high on a form, with its reports recorded.
class ScrollBarFixture : public testing::Test {
protected:
    // Orientation, maximum and total count are set and both handlers bound before Create, so the
    // position-1 report that Create makes is recorded.
    void Make(int32_t length, int32_t maximum, int32_t totalCount = 0)
    {
        form.Create(nullptr, 0, 0, 400, 700);
        bar.isVertical = 1;
        bar.maximum = maximum;
        bar.totalCount = totalCount;
        bar.PositionChanged.Bind(target, 0, [this](rg_TavenorGunDongTiao1&, int32_t, int32_t position) {
            reported.push_back(position);
            // onChanged lets a test act from inside a report, while the bar is still handling it.
            if (onChanged)
                onChanged(position);
            return 0;
        });
        bar.ThumbReleased.Bind(target, 0, [this](rg_TavenorGunDongTiao1&, int32_t) {
            ++released;
            return 0;
        });
        bar.Create(&form, 10, 10, 20, length);
    }

    // The bar's window lies at (10, 10) of the form at (0, 0): screen y = client y + 10.
    void HoldCursorAt(int32_t y) { input.SetCursor({ 20, y + 10 }); }

    // Declared before timerScope, so it is built before the scope that installs it and destroyed
    // after it.
    ManualTimerBackend timers;
    ScopedTimerBackend timerScope { timers };
    ScopedInputOverride input;
    rg_ZuJianBuJuQi form;
    rg_TavenorGunDongTiao1 bar;
    CEventTarget target;
    std::vector<int32_t> reported;
    std::function<void(int32_t)> onChanged;
    int released = 0;
};

TEST_F(ScrollBarFixture, ANewBarPaintsPositionOneAndReportsItOnce)
{
    Make(242, 11);
    EXPECT_EQ(reported, std::vector<int32_t> { 1 });
    EXPECT_EQ(bar.Position(), 1);
    // The thumb's outline starts right after the first button.
    EXPECT_EQ(bar.DisplaySurface().PixelAt(10, 21), 0xB99D7Fu);
    EXPECT_EQ(bar.DisplaySurface().PixelAt(10, 20), 0xECECECu);
}

TEST_F(ScrollBarFixture, PositionsOutOfRangeShowAsTheEnds)
{
    Make(242, 11);
    // Setting 0 clamps to the current 1 and adds no report. 12 clamps to 11 and -5 back to 1, one
    // report each.
    bar.SetPosition(0);
    bar.SetPosition(12);
    bar.SetPosition(-5);
    EXPECT_EQ(reported, (std::vector<int32_t> { 1, 11, 1 }));
    EXPECT_EQ(bar.Position(), 1);
}

TEST_F(ScrollBarFixture, EndButtonsStepOnceWhileHeld)
{
    Make(242, 11);
    input.SetButtons(MouseKeys::Left);
    // A press at y 230 of the 242-high bar hits the second button and steps once. Holding it for
    // 300 ms adds nothing. After the release and one 30 ms tick the hot part clears and no timer
    // remains, and a press on the first button steps back to 1.
    InputEvents::Press(bar.DisplaySurface(), 10, 230);
    EXPECT_EQ(bar.Position(), 2);
    EXPECT_EQ(bar.HotPart(), ScrollBarPart::SecondButton);
    timers.Advance(300);
    EXPECT_EQ(bar.Position(), 2) << "no auto-repeat";
    input.SetButtons(0);
    InputEvents::Release(bar.DisplaySurface(), 10, 230);
    timers.Advance(30);
    EXPECT_EQ(bar.HotPart(), ScrollBarPart::None);
    EXPECT_EQ(timers.RunningCount(), 0);
    InputEvents::Press(bar.DisplaySurface(), 10, 5);
    EXPECT_EQ(reported, (std::vector<int32_t> { 1, 2, 1 }));
}

TEST_F(ScrollBarFixture, APressedEndButtonShowsThreeInsetSquares)
{
    Make(242, 11);
    // T = 20: a resting button has one square inset by trunc(20 / 5.33) = 3;
    // pressed, squares inset by 2, 5 and trunc(20 / 2.66) = 7, in the hot outline.
    const rg_painter& surface = bar.DisplaySurface();
    // Row 222 is L - T on this bar, where the second button's outline begins.
    for (int32_t inset : { 0, 3 })
        EXPECT_EQ(surface.PixelAt(10, 222 + inset), 0xB99D7Fu) << inset;
    input.SetButtons(MouseKeys::Left);
    InputEvents::Press(surface, 10, 230);
    for (int32_t inset : { 0, 2, 5, 7 })
        EXPECT_EQ(surface.PixelAt(10, 222 + inset), 0x8050FFu) << inset;
    EXPECT_EQ(surface.PixelAt(10, 222 + 3), 0xEEF5FFu) << "filled between the squares";
    EXPECT_EQ(surface.PixelAt(10, 3), 0xB99D7Fu) << "the other button rests";
}

TEST_F(ScrollBarFixture, RightClickOnTheSecondButtonJumpsToTheEndWithOneReport)
{
    Make(242, 11);
    // A right click on an end button jumps to that end in a single report, 1 to 11 rather than ten
    // steps, and likewise back to 1.
    InputEvents::Click(bar.DisplaySurface(), 10, 230, Qt::RightButton);
    EXPECT_EQ(reported, (std::vector<int32_t> { 1, 11 }));
    InputEvents::Click(bar.DisplaySurface(), 10, 3, Qt::RightButton);
    EXPECT_EQ(reported, (std::vector<int32_t> { 1, 11, 1 }));
}

TEST_F(ScrollBarFixture, ATrackClickBringsTheThumbThere)
{
    Make(1000, 101, 1000);
    // With 1000 items over M 101 the thumb is proportional. A click below it lands its end within
    // a pixel of 950, a click above lands its start near 60, and neither starts a timer.
    InputEvents::Click(bar.DisplaySurface(), 10, 950);
    ScrollBarGeometry geometry = bar.Geometry();
    int32_t end = geometry.ThumbStart(bar.Position()) + geometry.ThumbLength();
    EXPECT_NEAR(end, 950, 1);
    InputEvents::Click(bar.DisplaySurface(), 10, 60);
    EXPECT_NEAR(geometry.ThumbStart(bar.Position()), 60, 1);
    EXPECT_EQ(timers.RunningCount(), 0) << "a track click does not poll";
}

TEST_F(ScrollBarFixture, DraggingTheThumbByOnePixelMovesOnePosition)
{
    Make(242, 11);
    // The drag starts at y 30, on the thumb, and each 30 ms tick reads the held cursor. One pixel
    // down gives 2, six pixels give 3 because 6 / 5.5 rounds up to two steps, and y 10, above the
    // track, gives 1. Letting go ends the drag on the next tick with one ThumbReleased.
    HoldCursorAt(30);
    input.SetButtons(MouseKeys::Left);
    InputEvents::Press(bar.DisplaySurface(), 10, 30);
    ASSERT_TRUE(bar.ThumbDragging());
    HoldCursorAt(31);
    timers.Advance(30);
    EXPECT_EQ(bar.Position(), 2);
    HoldCursorAt(30 + 6);
    timers.Advance(30);
    EXPECT_EQ(bar.Position(), 3);
    HoldCursorAt(10);
    timers.Advance(30);
    EXPECT_EQ(bar.Position(), 1);
    input.SetButtons(0);
    timers.Advance(30);
    EXPECT_FALSE(bar.ThumbDragging());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(reported, (std::vector<int32_t> { 1, 2, 3, 1 }));
}

TEST_F(ScrollBarFixture, TheWheelAwayFromTheUserGoesTowardOneAndIsTakenByTheBar)
{
    Make(242, 11);
    bar.SetPosition(5);
    // Two notches away from the user take 5 to 3, the event is accepted, and one notch toward the
    // user moves to 4.
    EXPECT_TRUE(InputEvents::Wheel(bar.DisplaySurface(), 2));
    EXPECT_EQ(bar.Position(), 3);
    InputEvents::Wheel(bar.DisplaySurface(), -1);
    EXPECT_EQ(bar.Position(), 4);
    // With drawing off, a wheel turn at INT32_MAX must not overflow. INT32_MIN then clamps, and a
    // press on the first button leaves 1.
    bar.drawingEnabled = 0;
    bar.SetPosition(INT32_MAX);
    InputEvents::Wheel(bar.DisplaySurface(), -3);
    bar.drawingEnabled = 1;
    bar.SetPosition(INT32_MIN);
    InputEvents::Press(bar.DisplaySurface(), 10, 5);
    EXPECT_EQ(bar.Position(), 1) << "far positions saturate and clamp";
}

TEST_F(ScrollBarFixture, ARepaintAskedInsideTheReportMergesIntoOneFurtherPaint)
{
    Make(242, 11);
    int64_t before = bar.PaintCount();
    // Inside the report of 4 the handler sets 6 five times. Those calls merge into one report of 6
    // and one further paint, two paints in all.
    onChanged = [this](int32_t position) {
        if (position == 4) {
            for (int i = 0; i < 5; ++i)
                bar.SetPosition(6);
        }
    };
    bar.SetPosition(4);
    EXPECT_EQ(bar.PaintCount() - before, 2);
    EXPECT_EQ(reported, (std::vector<int32_t> { 1, 4, 6 }));
}

TEST_F(ScrollBarFixture, OnePositionOnATinyBarIsDrawnWithoutFault)
{
    // On a 10-pixel bar with a single position, setting 3, pressing, polling and wheeling all
    // leave 1 with no report beyond the first.
    Make(10, 1);
    bar.SetPosition(3);
    input.SetButtons(MouseKeys::Left);
    InputEvents::Press(bar.DisplaySurface(), 10, 5);
    timers.Advance(60);
    InputEvents::Wheel(bar.DisplaySurface(), -3);
    EXPECT_EQ(bar.Position(), 1);
    EXPECT_EQ(reported, std::vector<int32_t> { 1 });
}

}
