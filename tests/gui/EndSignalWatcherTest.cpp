#include "gui/EndSignalWatcher.h"

#include "platform/EndSignals.h"
#include "platform/Host.h"
#include "gui/Form.h"
#include "gui/QtHost.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <chrono>

#include <signal.h>

namespace {

// The main window as an end signal finds it when the settings file could
// not be read whole: the closing handler saves the settings behind a notice
// that waits in a loop of its own. The watcher answers the notice as Esc
// does; the close already under way is asked neither by the watcher's
// next try nor by anyone else meanwhile.
TEST(EndSignalWatcher, AClosingThatWaitsOnANoticeRunsOnceWhateverAsksAgainMeanwhile)
{
    QtHost host;
    ScopedHost hostScope(host);
    CWinForm window;
    window.SetVisible(true);
    window.CreateMainWindow(0, 0, 300, 200);
    CEventTarget receiver;
    int closings = 0;
    int saves = 0;
    int closed = 0;
    bool noticeShown = false;
    bool closedByAnAskInTheNotice = true;
    window.Closing.Bind(receiver, 0, [&](CWinForm&, int32_t) {
        ++closings;
        // The original file is kept, and told of, by the first save only.
        if (!noticeShown) {
            noticeShown = true;
            QTimer::singleShot(0, [&] { closedByAnAskInTheNotice = window.Close(); });
            ShowMessageBox(u"配置文件无法完整读取，保存设置前已将它原样保存。", u"信息:", MessageStyle::IconInformation);
        }
        ++saves;
        return 0;
    });
    window.Closed.Bind(receiver, 0, [&](CWinForm&, int32_t) { return ++closed, 0; });
    // Should the notice be left waiting, the test goes on, to fail.
    QTimer nobodyAnswers;
    nobodyAnswers.setSingleShot(true);
    QObject::connect(&nobodyAnswers, &QTimer::timeout, [] {
        for (QWidget* box : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(box) != nullptr)
                box->close();
    });
    nobodyAnswers.start(std::chrono::seconds(5));
    {
        ScopedEndSignals endSignals;
        EndSignalWatcher watcher(endSignals, window);
        raise(SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.HasWindow(); }, 10000)) << "the notice held the end up";
    }
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(closedByAnAskInTheNotice);
    DeleteClosedWindows();
    // The scope keeps the end signals caught for the rest of the process;
    // a test program gives them back.
    for (const int signal : { SIGTERM, SIGHUP, SIGINT })
        ::signal(signal, SIG_DFL);
}

}
