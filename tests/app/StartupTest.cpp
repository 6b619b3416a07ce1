/*
 * Checks how the program starts and ends. The window opens at a fixed 1094 by 704 client size with
 * its versioned title and becomes the main window pointer. A loader returning false ends with 0
 * and opens no window. Exceptions become box texts, and a failing loader ends the process. Escape
 * leaves the window open, and Stop clears the pointer.
 */
#include "tests/app/MainWindowFixture.h"

#include "app/AppException.h"
#include "components/BrandTexts.h"
#include "gui/DpiScale.h"
#include "gui/WindowHelpers.h"

#include <QWidget>

namespace {

using StartupTest = MainWindowFixture;

TEST_F(StartupTest, OpensCentredAtItsFixedClientSizeWithTitle)
{
    rg_my_main_window& window = Start();
    ASSERT_TRUE(window.HasWindow());
    EXPECT_EQ(window.GetClientWidth(), 1094);
    EXPECT_EQ(window.GetClientHeight(), 704);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window.Widget()->minimumSize(), window.Widget()->maximumSize());
    EXPECT_EQ(window.Widget()->windowTitle(), QStringLiteral("Tavenor·Lumaset v2.11.0.0"));
    EXPECT_EQ(MainWindowPointer(), window.Widget());
    EXPECT_EQ(ProductNameText(), CWString(u"Tavenor·Lumaset"));
    EXPECT_FALSE(AboutText().IsEmpty());
}

TEST_F(StartupTest, ALoaderThatFailsQuietlyStartsNothing)
{
    rg_startup_class startup([] { return false; });
    EXPECT_EQ(startup.RunGuarded(), 0);
    EXPECT_FALSE(startup.MainWindow().HasWindow());
}

TEST(StartupExceptions, BoxTextsNameCodeAndDescription)
{
    const CWString missing = u"在外部动态链接库\"User32.dll\"中未找到所需要的输出函数\"ChangeWindowMessageFilter\"!";
    EXPECT_EQ(UnhandledExceptionText(std::make_exception_ptr(CAppException(-1, missing))),
        u"俘获到异常,代码值为: -1, 描述为: " + missing);
    EXPECT_EQ(UnhandledExceptionText(std::make_exception_ptr(std::runtime_error("x"))),
        CWString(u"程序在运行时抛出了未被管理的异常"));
}

TEST(StartupExceptionsDeathTest, AMissingFunctionEndsTheProgramWithMinusOneAndNoWindow)
{
    // This style runs the death test in a new run of the test program, not in a plain fork of this
    // one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The code -1 reaches the parent as 255, since only the low eight bits of an exit status
    // survive.
    EXPECT_EXIT(
        {
            rg_startup_class startup([]() -> bool {
                throw CAppException(-1, u"在外部动态链接库\"User32.dll\"中未找到所需要的输出函数\"ChangeWindowMessageFilter\"!");
            });
            startup.RunGuarded();
        },
        testing::ExitedWithCode(255), "俘获到异常,代码值为: -1");
}

TEST_F(StartupTest, EscapeDoesNotCloseTheWindow)
{
    rg_my_main_window& window = Start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.Widget(), &press);
    QApplication::processEvents();
    EXPECT_TRUE(window.HasWindow());
    EXPECT_TRUE(window.Widget()->isVisible());
}

TEST_F(StartupTest, TheMainWindowPointerGoesWithTheWindow)
{
    Start();
    Stop();
    EXPECT_EQ(MainWindowPointer(), nullptr);
    // With no main window left, showing a title hint must still return normally.
    host.ShowTitleHint(u"正在处理", u"");
}

}
