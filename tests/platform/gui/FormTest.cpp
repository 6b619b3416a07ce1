/*
 * Checks CWinForm's modal run and pop-up creation under Qt. A Closing handler can refuse a close,
 * whether it comes from Close or from the window's own close event. RunModal returns the code of
 * the close that went through, and owned windows are parented to their owner and destroyed with
 * it.
 */
#include "platform/gui/Form.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QCloseEvent>
#include <QTimer>

TEST(Form, ModalRunEndsWithTheResultOnceClosingAllowsIt)
{
    CWinForm owner;
    owner.SetVisible(true);
    owner.CreateMainWindow(0, 0, 300, 200);
    CWinForm dialog;
    CEventTarget receiver;
    int vetoes = 1;
    int closingCalls = 0;
    // Returns 1 on the first call, as vetoes goes from 1 to 0, and returns 0 on every call after
    // that, so only the first close attempt is refused.
    dialog.Closing.Bind(receiver, 0, [&](CWinForm&, int32_t) {
        ++closingCalls;
        return vetoes-- > 0 ? 1 : 0;
    });
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.HasWindow());
        EXPECT_EQ(dialog.Widget()->parentWidget(), owner.Widget()) << "owned by its owner";
        EXPECT_FALSE(dialog.Close(5)) << "vetoed";
        // The user's close button goes through the same veto.
        QCloseEvent event;
        QApplication::sendEvent(dialog.Widget(), &event);
    });
    // Ends with 0, not 5: the vetoed Close code is dropped, and the accepted close came from the
    // close event.
    EXPECT_EQ(dialog.RunModal(&owner, 10, 10, 200, 100), 0);
    EXPECT_EQ(closingCalls, 2);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_TRUE(owner.HasWindow());

    QTimer::singleShot(0, [&] { dialog.Close(7); });
    EXPECT_EQ(dialog.RunModal(&owner, 10, 10, 200, 100), 7);
    owner.Close();
    DeleteClosedWindows();
}

TEST(Form, PopupNeedsAnOwnerWithAWindow)
{
    CWinForm owner;
    CWinForm popup;
    EXPECT_FALSE(popup.CreatePopup(&owner, 0, 0, 100, 100));
    owner.CreateMainWindow(0, 0, 200, 200);
    EXPECT_TRUE(popup.CreatePopup(&owner, 0, 0, 100, 100));
    EXPECT_TRUE(popup.Widget()->isWindow());
    EXPECT_FALSE(popup.IsVisible()) << "a form shows when asked to";
    owner.Close();
    DeleteClosedWindows();
    EXPECT_FALSE(popup.HasWindow()) << "an owned pop-up goes with its owner";
}
