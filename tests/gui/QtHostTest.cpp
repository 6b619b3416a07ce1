/*
 * These tests exercise the Qt host and its helpers: message boxes built from a style word, title
 * hints paced by a timer, opening addresses, the file and folder choosers, the topmost flag, key
 * state and the event pump. RecordingQtHost logs message boxes and desktop opens instead of
 * showing or performing them, so most tests need no user. Tests that need a real box or dialog use
 * WhenModal to act on it once it is shown. MainWindowTest shows a titled window and registers it
 * as the main window, which hints and message boxes use, and clears that pointer in TearDown.
 * Pacing tests install a ManualTimerBackend so time moves only through Advance.
 */
#include "tests/support/ManualTimerBackend.h"
#include "gui/AddressPolicy.h"
#include "gui/FileDialogs.h"
#include "gui/MessageBoxes.h"
#include "gui/QtHost.h"
#include "gui/QtText.h"
#include "gui/WindowHelpers.h"
#include "tests/gui/ModalHelper.h"
#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QtTest/QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The Qt host with its message boxes recorded instead of shown, and the
// desktop's opener replaced by a list of what it was handed.
class RecordingQtHost : public QtHost {
public:
    // The lambda is the opener QtHost calls. It logs each URL and answers with desktopOpens, so a
    // test can make the desktop refuse by clearing that flag.
    RecordingQtHost() : QtHost([this](const QUrl& url) { opened.push_back(url); return desktopOpens; }) { }

    // Each box is recorded and answered Ok at once, so a test never waits on a modal box.
    int32_t ShowMessage(const CWString& text, const CWString& caption, uint32_t style) override
    {
        messages.push_back({ text, caption, style });
        return MessageAnswer::Ok;
    }

    struct Message {
        CWString text;
        CWString caption;
        uint32_t style;
    };
    // Kept in call order; tests read the first box as [0].
    std::vector<Message> messages;
    // Holds one entry for each address the host passed on to the opener, in order.
    std::vector<QUrl> opened;
    bool desktopOpens = true;
};

// A shown main window for the duration of a test.
class MainWindowTest : public ::testing::Test {
protected:
    // The title set here is the one the host captures and puts in front of every hint; the
    // expected titles below all start with it.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(u"主窗口"_qs);
        window->setGeometry(100, 50, 300, 200);
        window->show();
        // Without this pointer, ShowTitleHint has no window to write to.
        SetMainWindowPointer(window.get());
    }
    // Cleared here because the window is destroyed with the fixture, and a later test must not
    // reach it through the pointer.
    void TearDown() override { SetMainWindowPointer(nullptr); }

    std::unique_ptr<QWidget> window;
    // Declared after window, so it is destroyed before the window.
    RecordingQtHost host;
};

// Sorting by enumeration value makes the comparison ignore layout order. Qt's values put Yes
// before No before Cancel, which is the order used in the cases below.
QList<QMessageBox::StandardButton> Buttons(const QMessageBox& box)
{
    QList<QMessageBox::StandardButton> buttons;
    for (QAbstractButton* button : box.buttons())
        buttons.append(box.standardButton(button));
    std::sort(buttons.begin(), buttons.end());
    return buttons;
}

}

// Each style is checked on a fresh box for its buttons, default button, icon and the answer given
// when it is closed without a click. Then each button the style shows is clicked on a new box of
// its own, so one click's result does not carry into the next.
TEST(MessageBoxes, StyleGivesButtonsIconAndAnswers)
{
    using B = QMessageBox::StandardButton;
    struct Case {
        uint32_t style;
        QList<B> buttons; // in Qt's order of the enumeration
        B defaultButton;
        QMessageBox::Icon icon;
        // In the cases, a box with Cancel closes as Cancel, Yes/No without Cancel closes as No,
        // and an Ok-only box closes as Ok.
        int32_t closedAnswer; // Escape or the window's close
    };
    const Case cases[] = {
        { MessageStyle::Ok, { B::Ok }, B::Ok, QMessageBox::NoIcon, MessageAnswer::Ok },
        { MessageStyle::OkCancel | MessageStyle::IconQuestion, { B::Ok, B::Cancel }, B::Ok, QMessageBox::Question,
            MessageAnswer::Cancel },
        { MessageStyle::YesNo | MessageStyle::IconWarning, { B::Yes, B::No }, B::Yes, QMessageBox::Warning,
            MessageAnswer::No },
        { MessageStyle::YesNoCancel | MessageStyle::IconError, { B::Yes, B::No, B::Cancel }, B::Yes,
            QMessageBox::Critical, MessageAnswer::Cancel },
        { MessageStyle::IconInformation, { B::Ok }, B::Ok, QMessageBox::Information, MessageAnswer::Ok },
    };
    // Maps each Qt button to the host's answer code, to check what a click returns.
    const std::pair<B, int32_t> answers[] = { { B::Ok, MessageAnswer::Ok }, { B::Cancel, MessageAnswer::Cancel },
        { B::Yes, MessageAnswer::Yes }, { B::No, MessageAnswer::No } };
    for (const auto& c : cases) {
        const auto box = MakeMessageBox(u"文本", u"信息:", c.style, nullptr);
        EXPECT_EQ(Buttons(*box), c.buttons) << c.style;
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton) << c.style;
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        // Nothing has been clicked on this box, so AnswerOf must report the closed answer.
        EXPECT_EQ(AnswerOf(*box, c.style), c.closedAnswer) << c.style;
        for (const auto& [button, answer] : answers) {
            // Only buttons the style shows are clicked; for YesNo, for example, Ok and Cancel are
            // skipped.
            if (!c.buttons.contains(button))
                continue;
            const auto clicked = MakeMessageBox(u"文本", u"信息:", c.style, nullptr);
            clicked->button(button)->click();
            EXPECT_EQ(AnswerOf(*clicked, c.style), answer) << c.style;
        }
    }
}

TEST(MessageBoxes, TextIsPlainWithLineFeedsAndButtonsSpeakChinese)
{
    // The tags must stay literal under PlainText, and \r\n must become a single \n in the box; the
    // caption passes through unchanged.
    const auto box = MakeMessageBox(u"<b>a</b>\r\n第二行", u"信息:", MessageStyle::Ok, nullptr);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), u"<b>a</b>\n第二行"_qs);
    EXPECT_EQ(box->windowTitle(), u"信息:"_qs);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), u"确定"_qs);
    const auto question = MakeMessageBox(u"?", u"信息:", MessageStyle::YesNoCancel, nullptr);
    // Yes carries an & mnemonic in its text; Cancel has none.
    EXPECT_EQ(question->button(QMessageBox::Yes)->text(), u"是(&Y)"_qs);
    EXPECT_EQ(question->button(QMessageBox::Cancel)->text(), u"取消"_qs);
}

// A real QtHost is used, not the recording one, so a real QMessageBox appears for WhenModal to
// inspect and answer.
TEST_F(MainWindowTest, AMessageBoxBelongsToTheMainWindowAndGivesTheButtonClicked)
{
    QtHost real;
    QWidget* owner = nullptr;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        owner = box.parentWidget();
        // Kept beside the test, to see the Chinese text and the buttons as a user would.
        box.grab().save(QCoreApplication::applicationDirPath() + u"/message-box.png"_qs);
        // Clicking No closes the modal box, which lets ShowMessage return No.
        box.button(QMessageBox::No)->click();
    });
    // OpenFailureMessage supplies the body, and the question is added after a \r\n.
    const CWString text = OpenFailureMessage(u"/文章/聚合结果") + u"\r\n是否继续？";
    EXPECT_EQ(real.ShowMessage(text, u"信息:", MessageStyle::YesNoCancel | MessageStyle::IconQuestion),
        MessageAnswer::No);
    EXPECT_EQ(owner, window.get());
}

TEST_F(MainWindowTest, TitleHintsFollowTheTitleFoundFirst)
{
    struct Step {
        const char16_t* hint;
        const char16_t* seconds;
        const char16_t* title;
    };
    // Seconds are left out for "", "0", "-3" and "abc". Other values are shown as written, for
    // example "2.5", and " 3秒" with its leading space kept.
    const Step steps[] = {
        { u"正在处理", u"", u"主窗口 - 正在处理" },
        { u"第二个", u"2.5", u"主窗口 - 等待 2.5 秒后，第二个" }, // the seconds as written
        { u"x", u"0", u"主窗口 - x" },
        { u"x", u"-3", u"主窗口 - x" },
        { u"x", u"abc", u"主窗口 - x" },
        { u"x", u" 3秒", u"主窗口 - 等待  3秒 秒后，x" },
        { u"", u"5", u"主窗口" }, // an empty hint restores the title
    };
    for (const auto& step : steps) {
        host.ShowTitleHint(step.hint, step.seconds);
        EXPECT_EQ(FromQString(window->windowTitle()), CWString(step.title)) << CWString(step.hint).ToUtf8();
    }
    // The title is taken once: a title set later gives way to it at the next hint.
    window->setWindowTitle(u"别的标题"_qs);
    host.ShowTitleHint(u"y", u"");
    EXPECT_EQ(window->windowTitle(), u"主窗口 - y"_qs);
    // A "[*]" in a hint is shown as it is, not taken for Qt's mark of changes.
    host.ShowTitleHint(u"a[*]b", u"");
    // Read from the QWindow, which holds the title Qt passes on after handling its [*]
    // placeholder; the widget's own windowTitle holds the raw text either way.
    EXPECT_EQ(window->windowHandle()->title(), u"主窗口 - a[*]b"_qs);
    // No hint in this run raised a message box.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MainWindowTest, AnEmptyTitleIsTakenToo)
{
    window->setWindowTitle(QString());
    host.ShowTitleHint(u"第一", u"");
    host.ShowTitleHint(u"第二", u"");
    // An empty captured title still leads each hint, giving " - " plus the hint, and the restore
    // writes the empty title back.
    EXPECT_EQ(window->windowTitle(), u" - 第二"_qs);
    host.ShowTitleHint(u"", u"");
    EXPECT_EQ(window->windowTitle(), QString());
}

namespace {

// Counts the writes of a window's title.
class TitleWrites : public QObject {
public:
    explicit TitleWrites(QWidget& window) { window.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only WindowTitleChange events are counted. Every event is then handed to the base
        // filter, so watching does not change what the window receives.
        count += event->type() == QEvent::WindowTitleChange ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
};

}

TEST_F(MainWindowTest, HintsFasterThanTheTimerAreWrittenOncePerTickTheLatestLast)
{
    ManualTimerBackend clock;
    ScopedTimerBackend timers(clock);
    TitleWrites writes(*window);
    // The first hint of a run shows at once; the hints of the files that
    // follow within the same tick wait, each in place of the one before.
    host.ShowTitleHint(u"(1000:1) 已聚合 0 个", u"");
    EXPECT_EQ(window->windowTitle(), u"主窗口 - (1000:1) 已聚合 0 个"_qs);
    // 999 more hints arrive before any tick. None is written; each one replaces the hint waiting
    // before it.
    for (int i = 2; i <= 1000; ++i)
        host.ShowTitleHint(u"(1000:" + CWString::FromInt(i) + u") 已聚合 0 个", u"");
    // So far only the first hint has been written.
    EXPECT_EQ(writes.count, 1);
    // One tick writes the latest waiting hint, (1000:1000), and only that one.
    clock.Advance(PacedWindowTitle::kPaceMs);
    EXPECT_EQ(window->windowTitle(), u"主窗口 - (1000:1000) 已聚合 0 个"_qs);
    EXPECT_EQ(writes.count, 2);
    // A tick with nothing new ends the pace: the next hint shows at once.
    clock.Advance(PacedWindowTitle::kPaceMs);
    // The tick that found nothing waiting stopped the timer.
    EXPECT_EQ(clock.RunningCount(), 0);
    host.ShowTitleHint(u"归类文章中", u"");
    EXPECT_EQ(window->windowTitle(), u"主窗口 - 归类文章中"_qs);
    EXPECT_EQ(writes.count, 3);
    // The restore is written at once and no waiting hint comes after it.
    host.ShowTitleHint(u"过时的", u"");
    // The empty hint restores the title at once and drops "过时的", which was waiting. The three
    // ticks that follow show nothing overwrites the restore.
    host.ShowTitleHint(u"", u"");
    clock.Advance(3 * PacedWindowTitle::kPaceMs);
    EXPECT_EQ(window->windowTitle(), u"主窗口"_qs);
}

TEST_F(MainWindowTest, AWaitingHintIsShownBeforeAMessageBoxOrADialog)
{
    ManualTimerBackend clock;
    ScopedTimerBackend timers(clock);
    QtHost real;
    real.ShowTitleHint(u"(2:1) 已聚合 0 个", u"");
    // This hint waits for a tick that never comes, because the clock is not advanced.
    real.ShowTitleHint(u"(2:2) 已聚合 1 个", u"");
    QString titleUnderTheBox;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        titleUnderTheBox = window->windowTitle();
        box.button(QMessageBox::Ok)->click();
    });
    // ShowMessage writes the waiting hint before the box opens, as the captured title shows.
    real.ShowMessage(u"已聚合 1 个！", u"信息:", MessageStyle::OkCancel | MessageStyle::IconInformation);
    EXPECT_EQ(titleUnderTheBox, u"主窗口 - (2:2) 已聚合 1 个"_qs);

    real.ShowTitleHint(u"(3:1) 已分割 0 个", u"");
    real.ShowTitleHint(u"(3:2) 已分割 2 个", u"");
    QString titleUnderTheBrowser;
    // This static hook stands in for the folder dialog and records the title at the moment the
    // dialog would open.
    QtHost::SetFolderChooser([&](const CWString&, const CWString&) {
        titleUnderTheBrowser = window->windowTitle();
        return CWString();
    });
    real.ChooseFolder(u"选择文件夹", u"");
    // Reset so later tests get the real dialog.
    QtHost::SetFolderChooser({});
    EXPECT_EQ(titleUnderTheBrowser, u"主窗口 - (3:2) 已分割 2 个"_qs);
}

TEST_F(MainWindowTest, AHintWaitingWhenTheHostOrTheWindowGoesIsDropped)
{
    ManualTimerBackend clock;
    ScopedTimerBackend timers(clock);
    {
        QtHost real;
        real.ShowTitleHint(u"第一", u"");
        real.ShowTitleHint(u"第二", u"");
    }
    clock.Advance(PacedWindowTitle::kPaceMs);
    EXPECT_EQ(window->windowTitle(), u"主窗口 - 第一"_qs);
    window->setWindowTitle(u"主窗口"_qs);
    host.ShowTitleHint(u"第三", u"");
    host.ShowTitleHint(u"第四", u"");
    // The main window is cleared while "第四" is waiting, and the tick drops that hint too.
    SetMainWindowPointer(nullptr);
    clock.Advance(2 * PacedWindowTitle::kPaceMs);
    EXPECT_EQ(window->windowTitle(), u"主窗口 - 第三"_qs);
    // Neither dropped hint left a timer running.
    EXPECT_EQ(clock.RunningCount(), 0);
}

TEST(QtHost, ATitleHintWithoutMainWindowDoesNothing)
{
    RecordingQtHost host;
    // Without a main window the hint is ignored and no message box is raised.
    host.ShowTitleHint(u"正在处理", u"");
    EXPECT_TRUE(host.messages.empty());
}

TEST(QtHost, OpensOnlyWebAddressesAndExistingFolders)
{
    TempFolder folder;
    TempFolder::WriteBytes(folder.Path(u"a.txt"), { 'a' });
    const CWString file = folder.Path(u"a.txt");
    struct Case {
        CWString address;
        bool opens;
        const char16_t* place; // named in the failure message
    };
    // Opened: http and https in any letter case, and existing folders with or without a trailing
    // slash. Refused: files, other schemes, an http address with no host, missing or relative
    // folders, and the empty string.
    const Case cases[] = {
        { u"http://example.com/a?b=1", true, nullptr },
        { u"https://example.com", true, nullptr },
        { u"HTTPS://EXAMPLE.COM/", true, nullptr },
        { folder.Path(), true, nullptr },
        { folder.Path() + u"/", true, nullptr },
        { file, false, u"我的电脑" },
        { u"/bin/sh", false, u"我的电脑" },
        { u"javascript:alert(1)", false, u"我的电脑" },
        { u"file:///etc/passwd", false, u"浏览器" },
        { u"ftp://example.com/", false, u"浏览器" },
        { u"http://", false, u"浏览器" },
        { folder.Path(u"missing"), false, u"我的电脑" },
        { u"relative/folder", false, u"我的电脑" },
        { u"", false, u"我的电脑" },
    };
    for (const auto& c : cases) {
        // A fresh host for each case, so opened and messages hold only this case's calls.
        RecordingQtHost host;
        EXPECT_EQ(host.OpenWebAddress(c.address), c.opens) << c.address.ToUtf8();
        EXPECT_EQ(host.opened.size(), c.opens ? 1u : 0u) << c.address.ToUtf8();
        if (c.opens)
            continue;
        ASSERT_EQ(host.messages.size(), 1u) << c.address.ToUtf8();
        // Refused local paths name one place in the message and refused schemes name the other, as
        // the place column gives.
        EXPECT_GE(host.messages[0].text.Find(c.place), 0) << c.address.ToUtf8();
        // Every refusal also copies the address to the clipboard.
        EXPECT_EQ(FromQString(QGuiApplication::clipboard()->text()), c.address);
    }
}

TEST(QtHost, AFolderOpensAsALocalUrlAndAFailedOpenIsReported)
{
    TempFolder folder;
    RecordingQtHost host;
    ASSERT_TRUE(host.OpenWebAddress(folder.Path()));
    // A folder is handed over as a local-file URL, not as a bare path.
    EXPECT_EQ(host.opened.at(0), QUrl::fromLocalFile(ToQString(folder.Path())));
    ASSERT_TRUE(host.OpenWebAddress(u"https://example.com/文章 一"));
    // In encoded form, non-ASCII characters and spaces reach the opener as percent-encoded UTF-8.
    EXPECT_EQ(host.opened.at(1).toEncoded(), QByteArray("https://example.com/%E6%96%87%E7%AB%A0%20%E4%B8%80"));

    // The desktop refuses: the same path as anything that may not be opened.
    host.desktopOpens = false;
    EXPECT_FALSE(host.OpenWebAddress(u"https://example.com/页"));
    ASSERT_EQ(host.messages.size(), 1u);
    // The message names the address and is split with \r\n line breaks.
    EXPECT_EQ(host.messages[0].text, CWString(u"打开失败：https://example.com/页\r\n\r\n已将该地址复制，请手动到浏览器粘贴打开！"));
    EXPECT_EQ(host.messages[0].caption, CWString(u"信息:"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://example.com/页"_qs);
}

TEST_F(MainWindowTest, SetTopmostLeavesTheWindowShown)
{
    const QWindow* handle = window->windowHandle();
    host.SetTopmost(true);
    // The handle is the same object, so changing the stay-on-top flag did not replace the native
    // window.
    EXPECT_EQ(window->windowHandle(), handle);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A repeated true is accepted before the flag is cleared.
    host.SetTopmost(true);
    host.SetTopmost(false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A hidden window stays hidden.
    window->hide();
    // SetTopmost does not show a window that is hidden.
    host.SetTopmost(true);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, KeyStateComesFromTheKeyboard)
{
    // Key events need an exposed window to be delivered.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWindow* handle = window->windowHandle();
    EXPECT_FALSE(host.IsKeyDown(kVirtualKeyControl));
    // Control is pressed with ControlModifier set, matching how Qt reports a held Control.
    QTest::keyPress(handle, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(host.IsKeyDown(kVirtualKeyControl));
    // Only the Control code reads as down while Control is held.
    EXPECT_FALSE(host.IsKeyDown(0x10)); // Shift
    EXPECT_FALSE(host.IsKeyDown('A'));
    QTest::keyRelease(handle, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(host.IsKeyDown(kVirtualKeyControl));
}

TEST(QtHost, ThePumpRunsWhatIsPending)
{
    QtHost host;
    bool ran = false;
    // The call is queued on the application, so it runs only when the event loop gets control.
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    // ProcessPendingMessages gives the event loop that control.
    host.ProcessPendingMessages();
    EXPECT_TRUE(ran);
}

TEST(QtHost, ThePumpAsksTheEventLoopAtMostOncePerInterval)
{
    int64_t now = 5'000'000;
    // The second argument is the pump's clock in microseconds, read from now, so the test sets the
    // time by hand.
    QtHost host({}, [&now] { return now; });
    int ran = 0;
    const auto post = [&ran] { QMetaObject::invokeMethod(qApp, [&ran] { ++ran; }, Qt::QueuedConnection); };
    struct Step {
        int64_t later; // microseconds since the step before
        int ranAfter;
    };
    // The first pump asks at once; within the interval a pump leaves what
    // is pending to the next one that is due, which runs all of it.
    const Step steps[] = {
        { 0, 1 },
        { QtHost::kPumpIntervalUs - 1, 1 },
        { 1, 3 },
        { 0, 3 },
        { 10 * QtHost::kPumpIntervalUs, 5 },
    };
    // Trace: the first pump runs its post (1). A pump one microsecond short of the interval leaves
    // its post waiting (1). At exactly one interval both waiting posts run (3). A second pump at
    // the same time is not due (3). Ten intervals later the two waiting posts run (5).
    for (const Step& step : steps) {
        now += step.later;
        post();
        host.ProcessPendingMessages();
        EXPECT_EQ(ran, step.ranAfter) << step.later;
    }
}

TEST(FileDialogs, FilterTextBecomesNameFilters)
{
    struct Case {
        const char16_t* filter;
        QStringList filters;
    };
    // The text alternates description|patterns, and each pair becomes "description (patterns)".
    // ';' turns into spaces, *.* into *, and an empty trailing pair is dropped. A description with
    // no patterns gives no filter at all.
    const Case cases[] = {
        { u"全部文件(*.*)|*.*", { u"全部文件(*.*) (*)"_qs } },
        { u"支持的文件|*.htm;*.html;*.txt|全部文件|*.*", { u"支持的文件 (*.htm *.html *.txt)"_qs, u"全部文件 (*)"_qs } },
        { u"文本|*.txt||", { u"文本 (*.txt)"_qs } },
        { u"只有描述", {} },
        { u"", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFiltersOf(c.filter), c.filters) << CWString(c.filter).ToUtf8();
}

TEST(FileDialogs, ChooseFileStartsAtThePathAndGivesTheChoice)
{
    TempFolder folder;
    TempFolder::WriteBytes(folder.Path(u"a.txt"), { 'a' });
    TempFolder::WriteBytes(folder.Path(u"b.txt"), { 'b' });
    QtHost host;

    QStringList startedWith;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        // Read when the dialog is shown: the starting path arrives as the preselected file.
        startedWith = dialog.selectedFiles();
        dialog.selectFile(ToQString(folder.Path(u"a.txt")));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(host.ChooseFile(u"选择文件", u"全部文件(*.*)|*.*", folder.Path(u"b.txt")), folder.Path(u"a.txt"));
    // The dialog started at b.txt, while the choice made in it, a.txt, is what ChooseFile
    // returned.
    EXPECT_EQ(startedWith, QStringList { ToQString(folder.Path(u"b.txt")) });

    WhenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    // Rejecting the dialog gives nullopt, not an empty path.
    EXPECT_EQ(host.ChooseFile(u"选择文件", u"", folder.Path()), std::nullopt);
}

TEST(FileDialogs, ChooseFilesAndChooseFolder)
{
    TempFolder folder;
    TempFolder::WriteBytes(folder.Path(u"a.txt"), { 'a' });
    std::filesystem::create_directory(folder.Native() / "子文件夹");
    QtHost host;

    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(ToQString(folder.Path(u"a.txt")));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    // The stale entry shows the list is replaced, not appended to.
    std::vector<CWString> files { u"stale" };
    EXPECT_TRUE(host.ChooseFiles(u"选择", u"支持的文件|*.htm;*.html;*.txt", folder.Path(), files));
    EXPECT_EQ(files, std::vector<CWString> { folder.Path(u"a.txt") });

    WhenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(host.ChooseFiles(u"选择", u"", folder.Path(), files));
    // A cancel clears the list as well.
    EXPECT_TRUE(files.empty());

    bool plain = false;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        // The folder choice uses Qt's own dialog, not the native one.
        plain = dialog.testOption(QFileDialog::DontUseNativeDialog);
        dialog.selectFile(ToQString(folder.Path(u"子文件夹")));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(host.ChooseFolder(u"选择文件夹", folder.Path()), folder.Path(u"子文件夹"));
    EXPECT_TRUE(plain);

    WhenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    // A cancelled folder choice gives an empty path, unlike ChooseFile's nullopt.
    EXPECT_EQ(host.ChooseFolder(u"选择文件夹", folder.Path()), CWString());
}
