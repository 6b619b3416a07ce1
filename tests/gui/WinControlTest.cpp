/*
 * Drives CWinControl and its rg_ZuJianBuJuQi and rg_painter subclasses through real Qt widgets,
 * and checks which events they raise and in what order. EventLog binds a recording handler to each
 * slot of one control through its own CEventTarget and collects the event names. ProbeControl adds
 * a marker from CreateComponents, so creation steps can be placed among the events. The tests
 * cover creation and visibility, state kept across Destroy and a second Create, stacking, mouse,
 * wheel and key translation, and focus held by a parent window. Some of them need an exposed
 * window and send input to its QWindow, so the input takes Qt's window-system path.
 */
#include "gui/Container.h"
#include "gui/InputSeam.h"
#include "gui/Painter.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QApplication>
#include <QtTest/QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the names of the events a control raises, in order.
class EventLog {
public:
    // Every handler is bound through m_target, appends one name and returns 0.
    void Watch(CWinControl& control)
    {
        Record(control.Created, "created");
        Record(control.Resized, "resized");
        Record(control.Shown, "shown");
        Record(control.Hidden, "hidden");
        RecordMouse(control.LeftButtonDown, "down");
        RecordMouse(control.LeftButtonUp, "up");
        RecordMouse(control.LeftDoubleClick, "double");
        RecordMouse(control.RightButtonDown, "right down");
        RecordMouse(control.RightButtonUp, "right up");
        // Logs the delta argument, so the test can see how partial wheel steps were combined into
        // reports.
        control.MouseWheel.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t delta, int32_t, int32_t, int32_t) {
            names.push_back("wheel " + std::to_string(delta));
            return 0;
        });
    }

    std::vector<std::string> names;

private:
    void Record(EventSlot<CWinControl>& slot, std::string name)
    {
        slot.Bind(m_target, 0, [this, name](CWinControl&, int32_t) {
            names.push_back(name);
            return 0;
        });
    }

    void RecordMouse(EventSlot<CWinControl, int32_t, int32_t, int32_t>& slot, std::string name)
    {
        // Position and key arguments are ignored; only the event's name is kept.
        slot.Bind(m_target, 0, [this, name](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
            names.push_back(name);
            return 0;
        });
    }

    CEventTarget m_target;
};

// A control that notes where its components were made.
class ProbeControl : public rg_ZuJianBuJuQi {
public:
    // Must point at a live vector before Create, because CreateComponents writes to it without a
    // check.
    std::vector<std::string>* log = nullptr;

protected:
    // Runs inside Create, so the log shows where the components are made relative to the Created
    // event.
    void CreateComponents() override { log->push_back("components"); }
};

}

TEST(WinControl, CreationRaisesComponentsCreatedResizedShownInOrder)
{
    rg_ZuJianBuJuQi form;
    ASSERT_TRUE(form.Create(nullptr, 0, 0, 300, 200));
    ProbeControl control;
    EventLog log;
    control.log = &log.names;
    log.Watch(control);
    // The last argument, 7, is the id. The expected order is: components built, then Created, then
    // the size, then visibility.
    ASSERT_TRUE(control.Create(&form, 10, 10, 50, 40, 7));
    EXPECT_EQ(log.names, (std::vector<std::string> { "components", "created", "resized", "shown" }));

    rg_ZuJianBuJuQi hidden;
    EventLog hiddenLog;
    hiddenLog.Watch(hidden);
    // Hidden before Create, the window is made and sized, but Shown is not raised.
    hidden.SetVisible(false);
    hidden.Create(&form, 0, 0, 10, 10);
    EXPECT_EQ(hiddenLog.names, (std::vector<std::string> { "created", "resized" }));
    hidden.SetVisible(true);
    // Setting visible twice raises Shown only once, and the hide that follows adds a single
    // Hidden.
    hidden.SetVisible(true);
    hidden.SetVisible(false);
    EXPECT_EQ(hiddenLog.names, (std::vector<std::string> { "created", "resized", "shown", "hidden" }));
}

TEST(WinControl, StateSetBeforeCreateSurvivesCreationAndDestruction)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 300, 200);
    // Every setter below runs before any window exists, so the values must be stored and then
    // applied when Create makes the window.
    CWinControl control;
    control.SetCaption(u"开始聚合");
    control.SetNameText(u"D:\\文章");
    control.SetTooltip(u"提示");
    control.SetEnabled(false);
    control.SetFont(u"微软雅黑, 14, 1, 0, 0, 0, 0");
    // Create's own position and size override this earlier Move: the geometry checked below is (5,
    // 6) with the default width.
    control.Move(1, 2, 30, 40);
    // Passing kDefaultControlSize as the width asks for the control's DefaultWidth.
    ASSERT_TRUE(control.Create(&form, 5, 6, kDefaultControlSize, 20, 9));
    QWidget* widget = control.Widget();
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("开始聚合"));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("提示"));
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_TRUE(widget->font().bold());
    EXPECT_EQ(widget->geometry(), QRect(5, 6, control.DefaultWidth(), 20));

    // After Destroy, the stored caption, name, id, font, enabled state and width all remain
    // readable, and a caption set now is carried to the next window.
    control.Destroy();
    EXPECT_FALSE(control.HasWindow());
    control.SetCaption(u"开始分割");
    EXPECT_EQ(control.GetCaption(), CWString(u"开始分割"));
    EXPECT_EQ(control.NameText(), CWString(u"D:\\文章"));
    EXPECT_EQ(control.Id(), 9);
    EXPECT_EQ(control.FontText(), CWString(u"微软雅黑, 14, 1, 0, 0, 0, 0"));
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_EQ(control.GetWidth(), control.DefaultWidth());
    // The new window shows the caption that was set while no window existed.
    ASSERT_TRUE(control.Create(&form, 5, 6, 50, 20, 9));
    EXPECT_EQ(control.Widget()->windowTitle(), QStringLiteral("开始分割"));
    DeleteClosedWindows();
}

TEST(WinControl, ChildWithoutParentWindowIsNotCreated)
{
    rg_ZuJianBuJuQi parent;
    CWinControl child;
    // The parent was never created, so there is no window to host the child, and Create fails
    // without making one.
    EXPECT_FALSE(child.Create(&parent, 0, 0, 10, 10));
    EXPECT_FALSE(child.HasWindow());
}

TEST(WinControl, HandlerMayCloseItsOwnWindow)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 200, 100);
    rg_painter surface;
    surface.Create(&form, 0, 0, 50, 50);
    CEventTarget target;
    int presses = 0;
    // The handler destroys the form, which also takes the surface's window while the press is
    // still being delivered.
    surface.LeftButtonDown.Bind(target, 0, [&](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
        ++presses;
        form.Destroy();
        return 0;
    });
    // The press is counted once and both windows are gone afterwards, so dispatch has to cope with
    // its own control losing its window in the middle of an event.
    QTest::mousePress(surface.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(form.HasWindow());
    EXPECT_FALSE(surface.HasWindow());
    DeleteClosedWindows();
}

TEST(WinControl, MouseEventsStayWithTheWindowUnderTheCursor)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 200, 100);
    rg_painter surface;
    surface.Create(&form, 0, 0, 50, 50);
    EventLog formLog;
    formLog.Watch(form);
    // Clears anything recorded so far, so only the press and release can show up.
    formLog.names.clear();
    EventLog surfaceLog;
    surfaceLog.Watch(surface);
    QTest::mousePress(surface.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(surface.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(surfaceLog.names, (std::vector<std::string> { "down", "up" }));
    // The surface handles its own clicks; nothing is passed on to the form.
    EXPECT_TRUE(formLog.names.empty());
}

TEST(WinControl, CreatedFirstLiesOnTop)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 200, 100);
    rg_painter first;
    rg_painter second;
    // Both cover the same point. Qt normally stacks a later sibling above an earlier one, yet the
    // first one created is expected on top.
    first.Create(&form, 0, 0, 50, 50);
    second.Create(&form, 0, 0, 50, 50);
    EXPECT_EQ(form.Widget()->childAt(10, 10), first.Widget());
    // SendToBottom lowers the first control below its sibling, so the second now answers at (10,
    // 10).
    first.SendToBottom();
    EXPECT_EQ(form.Widget()->childAt(10, 10), second.Widget());
}

// Qt's own sequence of a double click, from the window system through the
// application, arrives as down, up, double click, up.
TEST(WinControl, DoubleClickArrivesInWindowsOrder)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 200, 100);
    rg_painter surface;
    surface.Create(&form, 10, 10, 80, 50);
    // Input sent to the QWindow needs the window exposed. The surface starts at (10, 10), so the
    // form point (20, 20) lies inside it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    EventLog log;
    log.Watch(surface);
    QTest::mouseDClick(form.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(log.names, (std::vector<std::string> { "down", "up", "double", "up" }));
    log.names.clear();
    QTest::mouseClick(form.Widget()->windowHandle(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(log.names, (std::vector<std::string> { "right down", "right up" }));
}

TEST(WinControl, MovesAreReportedWithoutButtonAndWheelInNotches)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 200, 100);
    rg_painter surface;
    surface.Create(&form, 0, 0, 80, 50);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    CEventTarget target;
    std::vector<int32_t> moves;
    surface.MouseMoved.Bind(target, 0, [&](CWinControl&, int32_t, int32_t x, int32_t y, int32_t keys) {
        moves.insert(moves.end(), { x, y, keys });
        return 0;
    });
    // The surface sits at the form's origin, so the form point (12, 7) arrives unchanged, and the
    // keys value is 0 because no button is held.
    QTest::mouseMove(form.Widget()->windowHandle(), QPoint(12, 7));
    EXPECT_EQ(moves, (std::vector<int32_t> { 12, 7, 0 }));

    EventLog log;
    log.Watch(surface);
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface.Widget(), &event);
    };
    // The two 60s add up to one 120 step and are reported together; -240 is two steps reported at
    // once; the trailing 40 stays below a step and raises nothing.
    wheel(60);
    wheel(60);
    wheel(-240);
    wheel(40);
    EXPECT_EQ(log.names, (std::vector<std::string> { "wheel 120", "wheel -240" }));
}

TEST(WinControl, KeysArriveAsVirtualKeys)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 200, 100);
    rg_painter surface;
    surface.Create(&form, 0, 0, 80, 50);
    CEventTarget target;
    std::vector<int32_t> keys;
    surface.KeyDown.Bind(target, 0, [&](CWinControl&, int32_t, int32_t key, int32_t flags) {
        keys.insert(keys.end(), { key, flags });
        return 0;
    });
    std::vector<int32_t> formKeys;
    form.KeyDown.Bind(target, 0, [&](CWinControl&, int32_t, int32_t key, int32_t) {
        formKeys.push_back(key);
        return 0;
    });
    // QTest presses the modifier as its own key first. So Ctrl+C gives 0x11 and then 'C', and
    // Shift+Delete gives 0x10 and then 0x2E, each flagged with the held modifier; F5 alone gives
    // 0x74 with no flags.
    QTest::keyPress(surface.Widget(), Qt::Key_F5);
    QTest::keyPress(surface.Widget(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyPress(surface.Widget(), Qt::Key_Delete, Qt::ShiftModifier);
    // The modifier keys come down first, as keys of their own.
    EXPECT_EQ(keys,
        (std::vector<int32_t> { 0x74, 0, 0x11, MouseKeys::Control, 'C', MouseKeys::Control, 0x10, MouseKeys::Shift, 0x2E,
            MouseKeys::Shift }));
    EXPECT_TRUE(formKeys.empty()) << "keys stay with the window that has them";
}

// An owner-drawn control's surface lends its focus to the control's window,
// which screen readers name; the surface still takes the focus and the keys.
TEST(WinControl, AParentHoldsTheFocusOfItsSurfaceAndPassesTheEventsOn)
{
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 300, 100);
    rg_painter before;
    before.SetTabStop(true);
    before.Create(&form, 0, 0, 50, 50);
    rg_ZuJianBuJuQi control;
    control.Create(&form, 60, 0, 100, 50);
    rg_painter surface;
    surface.SetTabStop(true);
    // Set before Create, so the surface lends its focus to its parent control's window from the
    // start.
    surface.SetFocusHeldByParent(true);
    surface.Create(&control, 0, 0, 100, 50);
    rg_painter after;
    after.SetTabStop(true);
    after.Create(&form, 170, 0, 50, 50);
    form.Widget()->show();
    QApplication::setActiveWindow(form.Widget());
    before.SetFocus();
    // Focus needs an active window, which some platforms refuse in a test run, so the test is
    // skipped rather than failed.
    if (!before.HasFocus())
        GTEST_SKIP() << "the platform gives no focus here";

    CEventTarget target;
    std::vector<std::string> heard;
    // Both the holder control and its surface get handlers, so the log shows which of the two
    // hears focus and keys. Every expected entry comes from the surface.
    const auto record = [&](CWinControl& control, const std::string& who) {
        control.FocusGained.Bind(target, 0, [&heard, who](CWinControl&, int32_t) {
            return heard.push_back(who + " in"), 0;
        });
        control.FocusLost.Bind(target, 0, [&heard, who](CWinControl&, int32_t) {
            return heard.push_back(who + " out"), 0;
        });
        control.KeyDown.Bind(target, 0, [&heard, who](CWinControl&, int32_t, int32_t key, int32_t) {
            return heard.push_back(who + " key " + std::to_string(key)), 0;
        });
    };
    record(control, "control");
    record(surface, "surface");

    // Tab from the first control lands on the holder's window, while the surface reports that it
    // has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control.Widget()) << "the named window has the focus";
    EXPECT_TRUE(surface.HasFocus());
    // Space and the next Tab reach the surface's KeyDown as 32 and 9 before the focus moves on to
    // the last control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after.HasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(surface.HasFocus()) << "Shift+Tab comes back to it";
    // Moving the focus away and then onto the surface gives one "out" and one "in", still heard
    // only by the surface.
    after.SetFocus();
    surface.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), control.Widget()) << "focus given to the surface goes to the holder";
    EXPECT_EQ(heard,
        (std::vector<std::string> { "surface in", "surface key 32", "surface key 9", "surface out", "surface in",
            "surface out", "surface in" }));
}
