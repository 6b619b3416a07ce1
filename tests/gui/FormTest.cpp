/*
 * Tests the form's modal runs, pop-ups, default placement and events, and how a close is asked and
 * vetoed, including closes asked from inside nested loops. Each test ends by closing its windows
 * and calling DeleteClosedWindows, which frees what closing only marked.
 */
#include "gui/Form.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

#include <string>
#include <vector>

TEST(Form, ModalRunEndsWithTheResultOnceClosingAllowsIt)
{
    CWinForm owner;
    owner.SetVisible(true);
    owner.CreateMainWindow(0, 0, 300, 200);
    CWinForm dialog;
    CEventTarget receiver;
    int vetoes = 1;
    int closingCalls = 0;
    // vetoes starts at 1, so the first close asked returns 1 and keeps the dialog, and the second
    // returns 0 and lets it close.
    dialog.Closing.Bind(receiver, 0, [&](CWinForm&, int32_t) {
        ++closingCalls;
        return vetoes-- > 0 ? 1 : 0;
    });
    // This runs once the modal loop is pumping. Close(5) is vetoed, then the close event asks
    // again and succeeds, so the run ends with 0 rather than 5.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.HasWindow());
        EXPECT_EQ(dialog.Widget()->parentWidget(), owner.Widget()) << "owned by its owner";
        EXPECT_FALSE(dialog.Close(5)) << "vetoed";
        // The user's close button goes through the same veto.
        QCloseEvent event;
        QApplication::sendEvent(dialog.Widget(), &event);
    });
    EXPECT_EQ(dialog.RunModal(&owner, 10, 10, 200, 100), 0);
    EXPECT_EQ(closingCalls, 2);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_TRUE(owner.HasWindow());

    // The same dialog object can be run again once its window is gone; this time the code passed
    // to Close becomes the run's result.
    QTimer::singleShot(0, [&] { dialog.Close(7); });
    EXPECT_EQ(dialog.RunModal(&owner, 10, 10, 200, 100), 7);
    owner.Close();
    DeleteClosedWindows();
}

// Its controls pump messages as they are shown: a press on its own button
// may close the form before its loop has begun.
TEST(Form, AModalFormClosedWhileItIsShownEndsAtOnceWithItsResult)
{
    CWinForm owner;
    owner.SetVisible(true);
    owner.CreateMainWindow(0, 0, 300, 200);
    CWinForm dialog;
    CEventTarget receiver;
    dialog.Shown.Bind(receiver, 0, [&](CWinControl&, int32_t) { return dialog.Close(4), 0; });
    EXPECT_EQ(dialog.RunModal(&owner, 10, 10, 200, 100), 4);
    EXPECT_FALSE(dialog.HasWindow());
    owner.Close();
    DeleteClosedWindows();
}

TEST(Form, PopupNeedsAnOwnerWithAWindow)
{
    CWinForm owner;
    CWinForm popup;
    // The owner has no window yet, so the pop-up is refused; after CreateMainWindow the same call
    // succeeds.
    EXPECT_FALSE(popup.CreatePopup(&owner, 0, 0, 100, 100));
    owner.CreateMainWindow(0, 0, 200, 200);
    EXPECT_TRUE(popup.CreatePopup(&owner, 0, 0, 100, 100));
    EXPECT_TRUE(popup.Widget()->isWindow());
    EXPECT_FALSE(popup.IsVisible()) << "a form shows when asked to";
    owner.Close();
    DeleteClosedWindows();
    EXPECT_FALSE(popup.HasWindow()) << "an owned pop-up goes with its owner";
}

TEST(Form, DefaultPositionCentresOnTheOwnerAndEventsFollowTheWindow)
{
    CWinForm owner;
    owner.CreateMainWindow(100, 100, 400, 300);
    CWinForm popup;
    CEventTarget receiver;
    std::vector<std::string> events;
    popup.Moved.Bind(receiver, 0, [&](CWinControl&, int32_t) { return events.push_back("moved"), 0; });
    popup.Destroyed.Bind(receiver, 0, [&](CWinControl&, int32_t) { return events.push_back("destroyed"), 0; });
    // kDefaultControlSize as left and top centres the pop-up in the owner's geometry, as the next
    // two checks compute.
    ASSERT_TRUE(popup.CreatePopup(&owner, kDefaultControlSize, kDefaultControlSize, 200, 100));
    const QRect ownerArea = owner.Widget()->geometry();
    EXPECT_EQ(popup.GetLeft(), ownerArea.x() + (ownerArea.width() - 200) / 2);
    EXPECT_EQ(popup.GetTop(), ownerArea.y() + (ownerArea.height() - 100) / 2);
    popup.Move(popup.GetLeft() + 5, popup.GetTop(), 200, 100);
    // The first move shifted left by 5. This one repeats the position just reached, and the second
    // Destroy finds nothing left, so neither raises an event and the list holds one of each.
    popup.Move(popup.GetLeft(), popup.GetTop(), 200, 100);
    popup.Destroy();
    popup.Destroy();
    EXPECT_EQ(events, (std::vector<std::string> { "moved", "destroyed" }));
    owner.Close();
    DeleteClosedWindows();
}

TEST(Form, AnOwnedWindowGoesWithItsOwnerAndAWindowClosedInANestedLoopOutlivesTheLoop)
{
    CWinForm owner;
    owner.SetVisible(true);
    owner.CreateMainWindow(0, 0, 300, 200);
    CWinForm owned;
    CEventTarget receiver;
    int closingCalls = 0;
    int destroyedCalls = 0;
    // This handler would veto every close, so closingCalls staying 0 shows that the owner's close
    // takes the owned window without asking it.
    owned.Closing.Bind(receiver, 0, [&](CWinForm&, int32_t) {
        ++closingCalls;
        return 1;
    });
    owned.Destroyed.Bind(receiver, 0, [&](CWinControl&, int32_t) {
        ++destroyedCalls;
        return 0;
    });
    // The owner closes from inside the owned window's modal loop, as a
    // handler of one of the owner's windows would have opened it.
    QPointer<QWidget> ownerWindow;
    QTimer::singleShot(0, [&] {
        ownerWindow = owner.Widget();
        EXPECT_TRUE(owner.Close());
        // Deferred deletes are flushed here, inside the nested loop, yet the owner's widget must
        // survive until the loop has ended and DeleteClosedWindows runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ownerWindow.isNull()) << "freed inside the loop";
    });
    EXPECT_EQ(owned.RunModal(&owner, 10, 10, 200, 100), 0);
    EXPECT_EQ(closingCalls, 0) << "an owned window goes without its own closing's questions";
    EXPECT_EQ(destroyedCalls, 1);
    EXPECT_FALSE(owned.HasWindow());
    EXPECT_FALSE(owner.HasWindow());
    DeleteClosedWindows();
    EXPECT_TRUE(ownerWindow.isNull()) << "freed once the loop has ended";
}

TEST(Form, ACloseAskedWhileTheClosingHandlerRunsIsNotRunInsideIt)
{
    CWinForm window;
    window.SetVisible(true);
    window.CreateMainWindow(0, 0, 300, 200);
    CEventTarget receiver;
    int closings = 0;
    int closed = 0;
    int vetoes = 1;
    std::vector<bool> askedAgain;
    // The nested Close and the close event both arrive while this handler runs. Each is refused
    // rather than re-entering: askedAgain records false twice, and closings counts only the outer
    // calls.
    window.Closing.Bind(receiver, 0, [&](CWinForm&, int32_t) {
        ++closings;
        // From a loop the handler runs (a box it shows): the code, then the close box.
        askedAgain.push_back(window.Close());
        QCloseEvent event;
        QApplication::sendEvent(window.Widget(), &event);
        return vetoes-- > 0 ? 1 : 0;
    });
    window.Closed.Bind(receiver, 0, [&](CWinForm&, int32_t) { return ++closed, 0; });

    EXPECT_FALSE(window.Close()) << "vetoed";
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(window.HasWindow());
    // Once the handler has returned, a close is asked anew.
    EXPECT_TRUE(window.Close());
    EXPECT_EQ(closings, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(askedAgain, (std::vector<bool> { false, false }));
    EXPECT_FALSE(window.HasWindow());
    DeleteClosedWindows();
}
