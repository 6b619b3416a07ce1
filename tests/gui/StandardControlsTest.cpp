/*
 * These tests drive the wrapped controls through their Qt widgets: edit box line endings, radio
 * and check buttons, dropped files, hyperlinks, focus announcements, the timer, font text,
 * resources and pictures. The StandardControls fixture creates a 400×300 form as the parent for
 * each control, then destroys it and deletes closed windows afterwards. Events are bound to a
 * CEventTarget with lambdas that count or record calls. Timer tests swap in a ManualTimerBackend
 * to step time, while the QtTimerBackend test waits on the real event loop.
 */
#include "gui/AccessibleLook.h"
#include "gui/AppInstance.h"
#include "gui/CheckButtons.h"
#include "gui/Container.h"
#include "gui/EditBox.h"
#include "gui/FontText.h"
#include "gui/Hyperlink.h"
#include "gui/Label13.h"
#include "gui/PictureBox.h"
#include "gui/QtTimerBackend.h"
#include "gui/RichEdit.h"
#include "gui/Timer.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ManualTimerBackend.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUrl>
#include <QtTest/QTest>

#include <tuple>
#include <vector>

class StandardControls : public testing::Test {
protected:
    StandardControls() { form.Create(nullptr, 0, 0, 400, 300); }
    ~StandardControls() override
    {
        form.Destroy();
        // Runs after the form is destroyed, so windows closed by that destruction are included.
        DeleteClosedWindows();
    }

    rg_ZuJianBuJuQi form;
    CEventTarget receiver;
};

TEST_F(StandardControls, EditBoxKeepsCrLfAndConvertsOnlyAtQt)
{
    const CWString text = u"第一行\r\n第二行\r\n\r\n末行";
    // Single-line and multiline boxes must both hand back CRLF text unchanged.
    for (bool multiline : { true, false }) {
        rg_edit_box box;
        box.SetMultiline(multiline);
        box.SetText(u"篇数");
        box.Create(&form, 0, 0, 200, 80);
        EXPECT_EQ(box.KeyCaption(), CWString(u"篇数"));
        box.SetText(text);
        EXPECT_EQ(box.Text(), text);
        // KeyCaption keeps the text the box had at Create; a later SetText does not change it.
        EXPECT_EQ(box.KeyCaption(), CWString(u"篇数")) << "named by the text it was created with";
        box.Destroy();
        EXPECT_EQ(box.Text(), text) << "the text outlives the window";
    }

    rg_edit_box box;
    box.SetMultiline(true);
    box.Create(&form, 0, 0, 200, 80);
    box.SetText(u"lone\rCR and\nLF");
    EXPECT_EQ(box.Text(), CWString(u"lone\rCR and\nLF")) << "text set in code comes back exactly";
    int changes = 0;
    box.ContentChanged.Bind(receiver, 0, [&](CWinControl&, int32_t) { return ++changes, 0; });
    auto* widget = static_cast<QPlainTextEdit*>(box.Widget());
    widget->setFocus();
    // Selecting all and then typing replaces the text that was set in code.
    widget->selectAll();
    QTest::keyClicks(widget, QStringLiteral("ab"));
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClicks(widget, QStringLiteral("c"));
    // Return gives \n inside the widget but \r\n through Text(), so the conversion happens only at
    // the Qt boundary.
    EXPECT_EQ(box.Text(), CWString(u"ab\r\nc"));
    EXPECT_EQ(widget->toPlainText(), QStringLiteral("ab\nc"));
    // At least one ContentChanged must fire; the exact count is left open.
    EXPECT_GT(changes, 0);
}

TEST_F(StandardControls, RadioBoxesAreNotExclusiveInCode)
{
    rg_radio_box first;
    rg_radio_box second;
    rg_radio_box third;
    first.SetCaption(u"随机篇数");
    first.Create(&form, 0, 0, 100, 20);
    second.Create(&form, 0, 20, 100, 20);
    third.Create(&form, 0, 40, 100, 20);
    first.SetChecked(true);
    // Setting second in code leaves first checked, because code does not apply the group's
    // exclusivity.
    second.SetChecked(true);
    EXPECT_TRUE(first.IsChecked());
    EXPECT_TRUE(second.IsChecked()) << "set in code, only that box changes";

    int clicks = 0;
    third.Clicked.Bind(receiver, 0, [&](CWinControl&, int32_t) { return ++clicks, 0; });
    // A real click goes through Qt's auto-exclusive handling, which clears first and second in
    // both the wrapper and the widget.
    static_cast<QRadioButton*>(third.Widget())->click();
    EXPECT_TRUE(third.IsChecked());
    EXPECT_FALSE(first.IsChecked()) << "a user's click unchecks the siblings";
    EXPECT_FALSE(second.IsChecked());
    EXPECT_FALSE(static_cast<QRadioButton*>(first.Widget())->isChecked());
    static_cast<QRadioButton*>(third.Widget())->click();
    EXPECT_TRUE(third.IsChecked()) << "clicking a checked radio button keeps it checked";
    // Both clicks fire Clicked, including the one that left third already checked.
    EXPECT_EQ(clicks, 2);

    rg_check_box check;
    check.SetChecked(true);
    // The checked state set before Create reaches the widget.
    check.Create(&form, 0, 60, 100, 20);
    EXPECT_TRUE(static_cast<QAbstractButton*>(check.Widget())->isChecked());
    int checkClicks = 0;
    check.Clicked.Bind(receiver, 0, [&](CWinControl&, int32_t) { return ++checkClicks, 0; });
    // SetChecked does not fire Clicked; only a widget click does.
    check.SetChecked(false);
    EXPECT_EQ(checkClicks, 0);
    static_cast<QAbstractButton*>(check.Widget())->click();
    EXPECT_TRUE(check.IsChecked());
    EXPECT_EQ(checkClicks, 1);
}

TEST_F(StandardControls, RichEditReportsDroppedFilesAndKeepsCrLf)
{
    rg_ChaoJiBianJiKuang box;
    box.SetAcceptFiles(true);
    box.Create(&form, 0, 0, 200, 100);
    box.SetText(u"a\r\nb");
    EXPECT_EQ(box.GetText(), CWString(u"a\r\nb"));
    // Selecting from 0 to -1 selects to the end. The end is 3, one less than the four units of
    // "a\r\nb", which fits the widget counting the line break as a single \n.
    box.SetSelection(0, -1);
    EXPECT_EQ(box.SelectionEnd(), 3);

    std::vector<CWString> dropped;
    box.FilesDropped.Bind(receiver, 0, [&](CWinControl&, int32_t, const std::vector<CWString>& paths) {
        dropped = paths;
        return 0;
    });
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/文章 1.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/目录")) });
    // Qt delivers a drop to the window that accepted the drag first.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.Widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.Widget(), &drop);
    // The paths come from the URLs' local files in order, with spaces and non-ASCII characters
    // kept.
    EXPECT_EQ(dropped, (std::vector<CWString> { u"/tmp/文章 1.txt", u"/tmp/目录" }));
    EXPECT_EQ(box.GetText(), CWString(u"a\r\nb")) << "a drop does not go into the text";
}

TEST_F(StandardControls, HyperlinkOpensItsAddressThroughTheHost)
{
    // ScopedHost installs the HeadlessHost for this test, and the test reads the addresses it
    // recorded.
    HeadlessHost host;
    ScopedHost scope(host);
    rg_ChaoJiLianJieKuang link;
    link.SetCaption(u"<b>帮助</b>");
    link.SetUrl(u"https://example.org/help");
    link.Create(&form, 0, 0, 100, 20);
    auto* label = static_cast<QLabel*>(link.Widget());
    EXPECT_TRUE(label->text().contains(QStringLiteral("&lt;b&gt;"))) << "the caption is text, not markup";
    // The "#" the label reports is ignored; the address given to SetUrl is the one opened.
    emit label->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(host.openedAddresses.size(), 1u);
    EXPECT_EQ(host.openedAddresses[0], CWString(u"https://example.org/help"));
    link.Clicked.Bind(receiver, 0, [](CWinControl&, int32_t) { return 1; });
    emit label->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(host.openedAddresses.size(), 1u) << "a handler that returns nonzero keeps the address shut";
}

TEST_F(StandardControls, TheTabStopOnALinkInsideItsLabelIsAnnouncedAsTheLinksFocus)
{
    rg_ChaoJiLianJieKuang link;
    link.SetCaption(u"疑点说明");
    link.Create(&form, 0, 0, 100, 20);
    rg_edit_box after;
    after.Create(&form, 0, 40, 100, 20);
    // The form is shown and made active so focus moves and accessibility events are sent.
    form.Widget()->show();
    QApplication::setActiveWindow(form.Widget());
    std::vector<QString> focused;
    ScopedAccessibleListener listener([&](QAccessibleEvent& event) {
        if (event.type() == QAccessible::Focus)
            focused.push_back(event.accessibleInterface()->text(QAccessible::Name));
    });
    // This is the first Tab stop, so the loop starts at the second press.
    link.Widget()->setFocus(Qt::TabFocusReason);
    // The first stop is the label's own focus, which Qt announces; the second
    // stays on the label, at its link; the third leaves it.
    for (const auto& [press, announced, stays] : { std::tuple { 2, 1u, true }, std::tuple { 3, 1u, false } }) {
        SCOPED_TRACE(press);
        QTest::keyClick(link.Widget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(link.Widget()->hasFocus(), stays);
        ASSERT_EQ(focused.size(), announced);
        EXPECT_EQ(focused.back(), QStringLiteral("疑点说明"));
    }
}

TEST(Timer, TicksWhileRunningAndNotAfterStopOrDestruction)
{
    ManualTimerBackend clock;
    ScopedTimerBackend scope(clock);
    CEventTarget receiver;
    int ticks = 0;
    {
        rg_timer timer;
        timer.TimerEvent.Bind(receiver, 0, [&](rg_timer&, int32_t) { return ++ticks, 0; });
        timer.SetInterval(50);
        // At a 50 ms interval, 120 ms gives ticks at 50 and 100: two in all.
        clock.Advance(120);
        EXPECT_EQ(ticks, 2);
        // An interval of 0 stops the timer, and no ticks follow.
        timer.SetInterval(0);
        EXPECT_EQ(timer.Interval(), 0);
        clock.Advance(100);
        EXPECT_EQ(ticks, 2);
        // The timer is restarted at 30 and destroyed at the brace; destruction stops it, so
        // nothing is left running and no tick follows.
        timer.SetInterval(30);
    }
    EXPECT_EQ(clock.RunningCount(), 0);
    clock.Advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST(FontText, PointsAtNinetySixDpiAndTheWindowsFaceMapsToTheCjkFont)
{
    // As the expectations show, the third field sets bold, the fourth italic and the fifth
    // underline.
    const QFont font = FontFromText(u"微软雅黑, 11, 1, 0, 1, 0, 0");
    EXPECT_EQ(font.pointSizeF(), 11.0);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    // QFontInfo reports the family actually resolved, so this check depends on the fonts
    // installed.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"));
    const QFont sized = FontFromText(u"微软雅黑, 0");
    EXPECT_GT(sized.pointSizeF(), 0.0) << "a missing size keeps the default size";
}

TEST(AppInstance, ResourcesAndPictures)
{
    CByteBuffer bytes { 1, 2, 3 };
    // Ids 0 and 4999 give an empty buffer, and the earlier 1, 2, 3 content is cleared, not kept.
    CAppInstance::LoadResourceBytes(0, bytes);
    EXPECT_TRUE(bytes.IsEmpty());
    CAppInstance::LoadResourceBytes(4999, bytes);
    EXPECT_TRUE(bytes.IsEmpty());
    CAppInstance::LoadResourceBytes(507, bytes);
    EXPECT_FALSE(bytes.IsEmpty());
    // Bytes that are not an image, and a bare PNG signature start, both decode to nothing.
    EXPECT_TRUE(CAppInstance::DecodeImageBytes(CByteBuffer { 'n', 'o', 't' }).IsEmpty());
    EXPECT_TRUE(CAppInstance::DecodeImageBytes(CByteBuffer { 0x89, 'P', 'N', 'G' }).IsEmpty());
    const rg_WeiTuDuiXiangLei canvas = CAppInstance::LoadResourceImage(518);
    EXPECT_EQ(canvas.Width(), 100);
    EXPECT_EQ(canvas.Height(), 100);
}

TEST(QtTimerBackend, TicksFromTheEventLoopAndStopsFromItsOwnTick)
{
    QtTimerBackend backend;
    int ticks = 0;
    int32_t id = 0;
    // The callback reads id by reference, so each tick is compared with the id Start returned.
    id = backend.Start(5, [&](int32_t tick) {
        EXPECT_EQ(tick, id);
        // The second tick stops its own timer from inside the callback, which is the case under
        // test.
        if (++ticks == 2)
            backend.Stop(tick);
    });
    ASSERT_NE(id, 0);
    QElapsedTimer waited;
    waited.start();
    // Waits up to 5 s of real time for two ticks, pumping events in 10 ms slices.
    while (ticks < 2 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A while longer: a stopped timer stays quiet.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, 2);
    // An interval of 0 is refused with id 0.
    EXPECT_EQ(backend.Start(0, [](int32_t) { }), 0);
}

TEST_F(StandardControls, PictureAndLabelShowWhatWasSetBeforeTheirWindow)
{
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::green);
    rg_TuPianKuang picture;
    // The picture is set before Create and shown once the widget exists.
    picture.SetPicture(rg_WeiTuDuiXiangLei(image));
    picture.Create(&form, 0, 0, 50, 50);
    EXPECT_EQ(static_cast<QLabel*>(picture.Widget())->pixmap().size(), QSize(12, 8));
    // An empty picture clears the pixmap.
    picture.SetPicture({});
    EXPECT_TRUE(static_cast<QLabel*>(picture.Widget())->pixmap().isNull());

    rg_label13 label;
    label.SetCaption(u"<i>每行一个</i>");
    label.Create(&form, 0, 60, 100, 20);
    // Under PlainText the label shows the tags literally.
    EXPECT_EQ(static_cast<QLabel*>(label.Widget())->text(), QStringLiteral("<i>每行一个</i>"));
    EXPECT_EQ(static_cast<QLabel*>(label.Widget())->textFormat(), Qt::PlainText);
}
