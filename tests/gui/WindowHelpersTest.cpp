/*
 * Checks the window helpers against plain Qt widgets: the text a widget shows, its rectangle on
 * the screen or within its parent, a main-window pointer that must not outlive its widget, and the
 * open-file dialog. The dialog runs through a HeadlessHost, which records each request and returns
 * a preset choice. A CWinControl acts as the path holder; while it has a window, its name text
 * seeds the dialog and takes the result.
 */
#include "gui/QtText.h"
#include "gui/WinControl.h"
#include "gui/WindowHelpers.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/Printers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

TEST(WindowHelpers, WindowTextIsWhatTheWindowShows)
{
    QLineEdit edit(u"编辑框\t文本"_qs);
    QLabel label(u"标签"_qs);
    QPushButton button(u"按钮"_qs);
    QPlainTextEdit plain(u"第一行\n第二行"_qs);
    QWidget window;
    window.setWindowTitle(u"窗口标题"_qs);
    // Each widget kind gives its own visible text, a plain window gives its title, and null gives
    // an empty string.
    EXPECT_EQ(GetWindowTextOf(&edit), CWString(u"编辑框\t文本"));
    EXPECT_EQ(GetWindowTextOf(&label), CWString(u"标签"));
    EXPECT_EQ(GetWindowTextOf(&button), CWString(u"按钮"));
    EXPECT_EQ(GetWindowTextOf(&plain), CWString(u"第一行\n第二行"));
    EXPECT_EQ(GetWindowTextOf(&window), CWString(u"窗口标题"));
    EXPECT_EQ(GetWindowTextOf(nullptr), CWString());
}

TEST(WindowHelpers, RectanglesOnTheScreenAndRelativeToTheParent)
{
    QWidget window;
    window.setGeometry(100, 50, 300, 200);
    auto* child = new QWidget(&window);
    child->setGeometry(10, 20, 30, 40);
    auto* grandchild = new QWidget(child);
    grandchild->setGeometry(2, 3, 4, 5);
    window.show();

    // Whole uses the frame geometry, which includes the decoration the platform adds, so it is
    // read after show instead of being written out as numbers.
    const QRect frame = window.frameGeometry();
    struct Case {
        const QWidget* widget;
        WindowArea area;
        RectOrigin origin;
        rg_JuXingLei rect;
    };
    // Each rectangle is left, top, right, bottom, with right = left + width. The child at (10,
    // 20), sized 30 x 40, inside the window at (100, 50) is 110, 70, 140, 110 on the screen.
    const Case cases[] = {
        { &window, WindowArea::Client, RectOrigin::Screen, { 100, 50, 400, 250 } },
        { &window, WindowArea::Whole, RectOrigin::Screen,
            { frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height() } },
        // Without a parent, relative means the screen.
        { &window, WindowArea::Client, RectOrigin::Parent, { 100, 50, 400, 250 } },
        { child, WindowArea::Client, RectOrigin::Screen, { 110, 70, 140, 110 } },
        { child, WindowArea::Client, RectOrigin::Parent, { 10, 20, 40, 60 } },
        { grandchild, WindowArea::Client, RectOrigin::Parent, { 2, 3, 6, 8 } },
        { grandchild, WindowArea::Whole, RectOrigin::Screen, { 112, 73, 116, 78 } },
        { nullptr, WindowArea::Whole, RectOrigin::Screen, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        // A child window has no frame, so its Whole screen rectangle equals its client one. A null
        // widget gives an all-zero rectangle.
        const rg_JuXingLei rect = GetWindowRectOf(c.widget, c.area, c.origin);
        EXPECT_EQ(rect, c.rect) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

TEST(WindowHelpers, TheMainWindowPointerForgetsAWindowThatIsGone)
{
    auto window = std::make_unique<QWidget>();
    SetMainWindowPointer(window.get());
    EXPECT_EQ(MainWindowPointer(), window.get());
    // Once the widget is deleted, the stored pointer reads as null rather than pointing at freed
    // memory.
    window.reset();
    EXPECT_EQ(MainWindowPointer(), nullptr);
}

TEST(WindowHelpers, TheOpenFileDialogRemembersItsChoiceInThePathHolder)
{
    HeadlessHost host;
    // ScopedHost installs the host for this scope, so the dialog is answered by it and not by a
    // real window.
    ScopedHost installed(host);
    CWinControl holder;
    holder.SetNameText(u"/文章/旧.txt");
    ASSERT_TRUE(holder.Create(nullptr, 0, 0, 50, 20));

    host.chosenFile = { CWString(u"/文章/新.txt"), std::nullopt };
    // The choice is returned and written into the holder, and the first dialog opened at the
    // holder's old text.
    EXPECT_EQ(ShowOpenFileDialog(u"选择文件", u"全部文件(*.*)|*.*", &holder), CWString(u"/文章/新.txt"));
    EXPECT_EQ(holder.NameText(), CWString(u"/文章/新.txt"));
    // A cancel gives back where it started and changes nothing.
    EXPECT_EQ(ShowOpenFileDialog(u"选择文件", u"", &holder), CWString(u"/文章/新.txt"));
    EXPECT_EQ(holder.NameText(), CWString(u"/文章/新.txt"));
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].initialFolder, CWString(u"/文章/旧.txt"));
    EXPECT_EQ(host.dialogs[0].title, CWString(u"选择文件"));
    EXPECT_EQ(host.dialogs[0].filter, CWString(u"全部文件(*.*)|*.*"));
    // The second dialog starts from the path that the first one stored.
    EXPECT_EQ(host.dialogs[1].initialFolder, CWString(u"/文章/新.txt"));
    holder.Destroy();
}

TEST(WindowHelpers, APathHolderWithoutWindowRemembersNothing)
{
    HeadlessHost host;
    ScopedHost installed(host);
    CWinControl holder;
    holder.SetNameText(u"/文章/旧.txt");
    host.chosenFile = { CWString(u"/文章/新.txt"), std::nullopt };
    EXPECT_EQ(ShowOpenFileDialog(u"选择文件", u"", &holder), CWString(u"/文章/新.txt"));
    // Without a window, the holder neither seeds the dialog, whose initial folder is empty, nor
    // takes the choice, though the choice is still returned.
    EXPECT_EQ(holder.NameText(), CWString(u"/文章/旧.txt"));
    EXPECT_EQ(host.dialogs.at(0).initialFolder, CWString());
    // With no holder at all, the result is empty.
    EXPECT_EQ(ShowOpenFileDialog(u"选择文件", u"", nullptr), CWString());
}
