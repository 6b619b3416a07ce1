/*
 * Tests rg_TavenorYiRuYiChuShiJianLei, which raises Entered when Track first sees the cursor over
 * a control. It then polls the cursor on a timer and raises Left once the cursor is outside the
 * control, widened by extraWidth and extraHeight. The fixture drives time with a manual timer
 * backend and places the cursor through an input override. The Entered handler sets helper.tag to
 * 42, so the Left entries show the tag set during Entered reaching Left. The helper, its timer and
 * the tracked control can each be destroyed independently.
 */
#include "components/HoverHelper.h"
#include "platform/ObjectStream.h"
#include "gui/Container.h"
#include "gui/InputSeam.h"
#include "tests/support/ManualTimerBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two 100 x 30 controls side by side on a form at the screen's origin, so
// client and screen positions differ by the control's place.
class HoverFixture : public testing::Test {
protected:
    // The form sits at the screen's origin. A covers x 0 to 99 and B covers x 100 to 199, both
    // over y 0 to 29.
    HoverFixture()
    {
        form.Create(nullptr, 0, 0, 400, 300);
        a.Create(&form, 0, 0, 100, 30);
        b->Create(&form, 100, 0, 100, 30);
        helper.Entered.Bind(target, 0, [this](rg_TavenorYiRuYiChuShiJianLei&, int32_t, CWinControl* control, CWinControl*, int32_t tag) {
            log.push_back("enter " + Name(control) + " " + std::to_string(tag));
            helper.tag = 42;
            return 0;
        });
        helper.Left.Bind(target, 0, [this](rg_TavenorYiRuYiChuShiJianLei&, int32_t, CWinControl* control, CWinControl*, int32_t tag) {
            log.push_back("leave " + Name(control) + " " + std::to_string(tag));
            return 0;
        });
    }

    std::string Name(const CWinControl* control) const { return control == &a ? "A" : control == b.get() ? "B" : "?"; }

    // Moves the cursor to a screen point and reports it as a move over `control`.
    int32_t MoveOver(CWinControl& control, int32_t screenX, int32_t screenY)
    {
        input.SetCursor({ screenX, screenY });
        // Converts the screen point to the control's client coordinates by subtracting its place
        // on the form.
        return helper.Track(&control, screenX - control.GetLeft(), screenY - control.GetTop());
    }

    ManualTimerBackend timers;
    ScopedTimerBackend timerScope { timers };
    ScopedInputOverride input;
    rg_ZuJianBuJuQi form;
    rg_ZuJianBuJuQi a;
    std::unique_ptr<rg_ZuJianBuJuQi> b = std::make_unique<rg_ZuJianBuJuQi>();
    rg_TavenorYiRuYiChuShiJianLei helper;
    CEventTarget target;
    std::vector<std::string> log;
};

TEST_F(HoverFixture, EnterPollLeave)
{
    // A client x of -1 lies outside A, so Track returns 0 and raises nothing.
    EXPECT_EQ(helper.Track(&a, -1, 5), 0) << "outside fires nothing";
    EXPECT_TRUE(log.empty());
    // Track returns 1 only on the call that enters; a further move over the same control returns
    // 0.
    EXPECT_EQ(MoveOver(a, 10, 10), 1);
    EXPECT_EQ(MoveOver(a, 20, 10), 0) << "a repeated Track";
    // Each 50 ms advance lets the poll compare the cursor with the tracked control. Moving the
    // cursor to x 150 leaves A, so Left fires and the timer stops.
    timers.Advance(50);
    input.SetCursor({ 150, 10 });
    timers.Advance(50);
    EXPECT_EQ(log, (std::vector<std::string> { "enter A 0", "leave A 42" })) << "the tag travels to Left";
    EXPECT_FALSE(helper.IsTracking());
    EXPECT_EQ(timers.RunningCount(), 0);
}

// Tracking a new control while another is tracked raises Left for the old one before Entered for
// the new one.
TEST_F(HoverFixture, MovingStraightOntoAnotherControlLeavesFirst)
{
    MoveOver(a, 99, 10);
    EXPECT_EQ(MoveOver(*b, 100, 10), 1);
    EXPECT_EQ(log, (std::vector<std::string> { "enter A 0", "leave A 42", "enter B 0" }));
}

// With extraWidth 10, A's right edge moves from 99 to 109, so x 109 is still inside and x 110
// leaves.
TEST_F(HoverFixture, ExtraWidthWidensTheControl)
{
    helper.extraWidth = 10;
    MoveOver(a, 50, 10);
    input.SetCursor({ 109, 10 });
    timers.Advance(50);
    EXPECT_EQ(log.size(), 1u);
    input.SetCursor({ 110, 10 });
    timers.Advance(50);
    EXPECT_EQ(log.back(), "leave A 42");
}

// After B moves to x 200, a Track over it returns 0 because B is still the tracked control. Polls
// then test against its new place, 200 to 299.
TEST_F(HoverFixture, AMovedControlIsFollowed)
{
    MoveOver(*b, 150, 10);
    b->Move(200, 0, 100, 30);
    // The next move over it restarts the reference at the control's new place.
    EXPECT_EQ(MoveOver(*b, 250, 10), 0);
    input.SetCursor({ 290, 10 });
    timers.Advance(50);
    EXPECT_EQ(log.size(), 1u) << "still inside at its new place";
    input.SetCursor({ 310, 10 });
    timers.Advance(50);
    EXPECT_EQ(log.back(), "leave B 42");
}

// Once the tracked control is destroyed, the poll ends tracking quietly, with no Left event.
TEST_F(HoverFixture, ADestroyedControlEndsTrackingWithoutAnEvent)
{
    MoveOver(*b, 150, 10);
    b.reset();
    input.SetCursor({ 350, 10 });
    timers.Advance(100);
    EXPECT_EQ(log, std::vector<std::string> { "enter B 0" });
    EXPECT_FALSE(helper.IsTracking());
    EXPECT_EQ(helper.TrackedControl(), nullptr);
}

// Destroying the helper stops its timer, so the later advance has no tick to deliver.
TEST_F(HoverFixture, NoTickReachesADestroyedHelper)
{
    auto owned = std::make_unique<rg_TavenorYiRuYiChuShiJianLei>();
    input.SetCursor({ 10, 10 });
    owned->Track(&a, 10, 10);
    EXPECT_EQ(timers.RunningCount(), 1);
    owned.reset();
    EXPECT_EQ(timers.RunningCount(), 0);
    timers.Advance(200);
}

// Loading from a stream and copying keep settings such as extraHeight but never the tracking state
// or the timer, so one timer is still running.
TEST_F(HoverFixture, ALoadedOrCopiedHelperIsIdle)
{
    helper.extraHeight = 7;
    MoveOver(a, 10, 10);
    CObjectStream stream;
    helper.SaveToStream(stream);
    stream.Rewind();
    rg_TavenorYiRuYiChuShiJianLei loaded;
    loaded.LoadFromStream(stream);
    rg_TavenorYiRuYiChuShiJianLei copy(helper);
    for (const rg_TavenorYiRuYiChuShiJianLei* idle : { &loaded, &copy }) {
        EXPECT_FALSE(idle->IsTracking());
        EXPECT_EQ(idle->TrackedControl(), nullptr);
        EXPECT_EQ(idle->extraHeight, 7);
    }
    EXPECT_EQ(timers.RunningCount(), 1) << "only the original polls";
}

}
