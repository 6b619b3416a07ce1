/*
 * Drives the modal box opened by ShowInputBox from inside its own wait. Show queues a zero-delay
 * timer that finds the showing box and runs the test's During callback on it, then lets
 * ShowInputBox return its answer. Click, Type and CloseFromTitleBar stand in for the user's mouse,
 * keys and title-bar close box. The tests cover information and input modes and the discard
 * question asked through the fixture's host. They also cover which line breaks count as a change,
 * paste and drops, layout under a long prompt, and how a showing ends when its owner goes or the
 * application quits.
 */
#include "components/InputBox.h"
#include "gui/QtText.h"
#include "gui/WindowHelpers.h"
#include "tests/components/ComponentFixture.h"
#include "tests/support/Printers.h"
#include "text/TextFunctions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <string>

namespace {

using During = std::function<void(rg_TavenorShuRuKuangLei&)>;

}

// Each test opens the box and acts from inside its wait, where the user's
// clicks and keys would land.
class InputBox : public ComponentFixture {
protected:
    // Returns ShowInputBox's answer. The singleShot(0) callback can only run once ShowInputBox is
    // waiting in its event loop, so during acts on the live box. Afterwards ran proves the
    // callback found a box, no box may still be showing, and DeleteClosedWindows frees the closed
    // one so the next Show starts fresh.
    int32_t Show(const CWString& content, const CWString& prompt, const CWString& caption, CWString* result,
        const During& during)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            rg_TavenorShuRuKuangLei* box = ShowingInputBox();
            // ASSERT_NE returns only from the lambda: with no box showing, during is skipped, ran
            // stays false and the EXPECT_TRUE after ShowInputBox reports it.
            ASSERT_NE(box, nullptr);
            ran = true;
            during(*box);
        });
        const int32_t answer = ShowInputBox(content, prompt, caption, result);
        EXPECT_TRUE(ran);
        EXPECT_EQ(ShowingInputBox(), nullptr);
        DeleteClosedWindows();
        return answer;
    }

    // The press alone may close the box and take the button's window with it, as the Close button
    // does. So the release is sent only while the button still has a window.
    static void Click(rg_TavenorAnNiu1& button)
    {
        QWidget* surface = button.Display().Widget();
        SendMouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
        if (button.HasWindow())
            SendMouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    }

    // The caret is moved to the end first so typed keys append to the shown text. Each newline is
    // sent as a Return key and every other character as its own key click; for example "\n3" adds
    // a third line holding 3.
    static void Type(rg_TavenorShuRuKuangLei& box, const QString& keys)
    {
        auto* edit = static_cast<QPlainTextEdit*>(box.EditingArea().Widget());
        edit->moveCursor(QTextCursor::End);
        for (QChar key : keys)
            key == u'\n' ? QTest::keyClick(edit, Qt::Key_Return) : QTest::keyClicks(edit, QString(key));
    }

    // The title bar's close box.
    static void CloseFromTitleBar(rg_TavenorShuRuKuangLei& box) { box.Widget()->close(); }
};

TEST_F(InputBox, InformationModeShowsGreyReadOnlyTextWithOnlyClose)
{
    // A null result pointer opens the box in information mode. The empty caption becomes 信息：, the
    // area is read-only with a grey base, and only Close shows.
    const int32_t answer = Show(u"关于本程序", u"", u"", nullptr, [](rg_TavenorShuRuKuangLei& box) {
        EXPECT_EQ(box.GetCaption(), CWString(u"信息："));
        EXPECT_TRUE(box.EditingArea().IsReadOnly());
        EXPECT_EQ(box.EditingArea().Widget()->palette().color(QPalette::Base), QColor(0xEC, 0xEC, 0xEC));
        EXPECT_EQ(box.Button(InputBoxButton::Close).GetCaption(), CWString(u"关闭"));
        EXPECT_FALSE(box.Button(InputBoxButton::Ok).IsVisible());
        EXPECT_FALSE(box.ButtonArea().IsVisible());
        EXPECT_EQ(box.EditingArea().GetText(), CWString(u"关于本程序"));
        // Read-only content closes from the title bar without any question, so answer is 0 and
        // host.messages stays empty.
        CloseFromTitleBar(box);
    });
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(InputBox, InputModeEditsWithCancelAndOk)
{
    CWString keywords(u"关键词一\r\n关键词二");
    int32_t answer = Show(keywords, u"每行一个关键词", u"", &keywords, [](rg_TavenorShuRuKuangLei& box) {
        EXPECT_EQ(box.GetCaption(), CWString(u"输入："));
        EXPECT_FALSE(box.EditingArea().IsReadOnly());
        EXPECT_EQ(box.EditingArea().Widget()->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(box.Button(InputBoxButton::Close).GetCaption(), CWString(u"取消"));
        EXPECT_TRUE(box.Button(InputBoxButton::Ok).IsVisible());
        EXPECT_FALSE(box.Button(InputBoxButton::ImportContents).IsVisible());
        EXPECT_FALSE(box.Button(InputBoxButton::ImportPaths).IsVisible());
        // An edit followed by Close (取消) answers 0, asks nothing and leaves the caller's string as
        // it was.
        Type(box, QStringLiteral("xyz"));
        Click(box.Button(InputBoxButton::Close));
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(keywords, CWString(u"关键词一\r\n关键词二"));
    EXPECT_TRUE(host.messages.empty());

    // A non-empty caption replaces the default 输入：. Ok writes the edit back with CR LF breaks, so
    // the Return typed here becomes \r\n before 3, and answers 1.
    answer = Show(keywords, u"", u"关键词", &keywords, [](rg_TavenorShuRuKuangLei& box) {
        EXPECT_EQ(box.GetCaption(), CWString(u"关键词"));
        Type(box, QStringLiteral("\n3"));
        Click(box.Button(InputBoxButton::Ok));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(keywords, CWString(u"关键词一\r\n关键词二\r\n3"));

    CWString untouched(u"不变");
    // Ok without an edit still answers 1 and gives the text back unchanged.
    answer = Show(untouched, u"", u"", &untouched, [](rg_TavenorShuRuKuangLei& box) {
        Click(box.Button(InputBoxButton::Ok));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(untouched, CWString(u"不变"));
}

TEST_F(InputBox, ClosingAfterAnEditAsksAndCancelKeepsTheBoxOpen)
{
    CWString text(u"原文");
    // host.answers are used in order. Cancel to the first question keeps the box open after the
    // first close; Ok to the second lets the second close discard the edit. That makes two
    // messages, an answer of 0 and the text still 原文.
    host.answers = { MessageAnswer::Cancel, MessageAnswer::Ok };
    const int32_t answer = Show(text, u"", u"", &text, [](rg_TavenorShuRuKuangLei& box) {
        Type(box, QStringLiteral("g"));
        CloseFromTitleBar(box);
        EXPECT_TRUE(box.HasWindow());
        CloseFromTitleBar(box);
        EXPECT_FALSE(box.HasWindow());
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(text, CWString(u"原文"));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, CWString(u"内容已经修改，确认要放弃？"));
    EXPECT_EQ(host.messages[0].caption, CWString(u"信息:"));
    EXPECT_EQ(host.messages[0].style, 0x3001u);
}

TEST_F(InputBox, TextAsItWasOpenedClosesWithoutAQuestion)
{
    // Edited back by hand, or never edited though its line breaks are not CR LF.
    for (const bool touched : { true, false }) {
        // The cases are CR LF, mixed lone LF and CR, U+2028, and empty text. None counts as a
        // change, whether left alone or typed on and erased again, so no question is asked and the
        // caller's string comes back exactly as given.
        for (const char16_t* content : { u"一行\r\n二行", u"一行\n二行\r三行", u"一行\u2028二行", u"" }) {
            CWString text(content);
            Show(text, u"", u"", &text, [touched](rg_TavenorShuRuKuangLei& box) {
                if (touched) {
                    Type(box, QStringLiteral("a"));
                    // Typing a and then Backspace leaves the same text, which must not count as an
                    // edit.
                    QTest::keyClick(box.EditingArea().Widget(), Qt::Key_Backspace);
                }
                CloseFromTitleBar(box);
            });
            EXPECT_TRUE(host.messages.empty()) << CWString(content).ToUtf8() << (touched ? " touched" : "");
            EXPECT_EQ(text, CWString(content));
        }
    }
}

TEST_F(InputBox, OnlyTheCloseBoxAsksAndOnlyAfterAChange)
{
    struct Case {
        const char16_t* content;
        bool edited;
        bool closeBox;
        bool asks;
    };
    // Only rows with both an edit and the close box ask a question; the Close (取消) button drops an
    // edit silently. The single Ok answer lets an asking row's close go ahead.
    const Case cases[] = {
        { u"一行\r\n二行", false, true, false },
        { u"一行\n二行", false, true, false },
        { u"一行\r\n二行", true, true, true },
        { u"一行\n二行", true, true, true },
        { u"一行\r\n二行", true, false, false },
        { u"一行\n二行", true, false, false },
        { u"一行\n二行", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CWString(c.content).ToUtf8() + (c.edited ? " edited" : "") + (c.closeBox ? " close box" : " 取消"));
        // Messages and answers are reset for each row so counts don't carry over from the previous
        // one.
        host.messages.clear();
        host.answers = { MessageAnswer::Ok };
        CWString text(c.content);
        const int32_t answer = Show(text, u"", u"", &text, [&c](rg_TavenorShuRuKuangLei& box) {
            if (c.edited)
                Type(box, QStringLiteral("x"));
            c.closeBox ? CloseFromTitleBar(box) : Click(box.Button(InputBoxButton::Close));
        });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(text, CWString(c.content));
        EXPECT_EQ(host.messages.size(), c.asks ? 1u : 0u);
        // The box keeps what it showed for a reopening with the text kept.
        EXPECT_EQ(InputBoxStateOf().text.EndsWith(u"x"), c.edited);
    }
}

TEST_F(InputBox, RestoreClearAndPasteReplaceTheWholeText)
{
    CWString text(u"开始的文字");
    // The clipboard holds a lone LF, which Paste must hand over as CR LF.
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板\n第二行"));
    const int32_t answer = Show(text, u"", u"", &text, [](rg_TavenorShuRuKuangLei& box) {
        rg_TavenorChaoJiBianJiKuang1& area = box.EditingArea();
        // Restore brings back the opening text, Clear empties the area, and Paste replaces the
        // whole text rather than inserting at the caret: the typed yy is gone afterwards.
        Type(box, QStringLiteral("xx"));
        Click(box.Button(InputBoxButton::Restore));
        EXPECT_EQ(area.GetText(), CWString(u"开始的文字"));
        Click(box.Button(InputBoxButton::Clear));
        EXPECT_EQ(area.GetText(), CWString());
        Type(box, QStringLiteral("yy"));
        Click(box.Button(InputBoxButton::Paste));
        EXPECT_EQ(area.GetText(), CWString(u"剪贴板\r\n第二行"));
        Click(box.Button(InputBoxButton::Ok));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(text, CWString(u"剪贴板\r\n第二行"));
}

TEST_F(InputBox, DroppedFilesBecomeLinesOfWholePaths)
{
    const std::u16string longName(300, u'长');
    // Three paths, one with a 300-character name and one with a space in it, are dropped together.
    const CWString paths[] = { temp.Path(u"甲.txt"), temp.Path(longName + u".txt"), temp.Path(u"子 文件夹") };
    CWString text(u"旧的内容");
    // The paths replace the old text as CR LF separated lines in drop order, and the mime text
    // 不应插入 is never inserted.
    Show(text, u"", u"", &text, [&](rg_TavenorShuRuKuangLei& box) {
        QMimeData data;
        QList<QUrl> urls;
        for (const CWString& path : paths)
            urls.push_back(QUrl::fromLocalFile(ToQString(path)));
        data.setUrls(urls);
        data.setText(QStringLiteral("不应插入"));
        // Drags are delivered to the viewport, the widget of a QPlainTextEdit that receives them.
        QWidget* target = static_cast<QPlainTextEdit*>(box.EditingArea().Widget())->viewport();
        // A drop goes where the drag entered.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        Click(box.Button(InputBoxButton::Ok));
    });
    EXPECT_EQ(text, paths[0] + u"\r\n" + paths[1] + u"\r\n" + paths[2]);
}

TEST_F(InputBox, OneShowingAtATime)
{
    CWString text(u"第一次");
    int32_t nested = -1;
    // A second ShowInputBox while one is showing returns 0 without waiting and leaves its text
    // untouched. The outer box then closes normally.
    Show(text, u"", u"", &text, [&](rg_TavenorShuRuKuangLei& box) {
        CWString other(u"第二次");
        nested = ShowInputBox(other, u"", u"", &other);
        EXPECT_EQ(other, CWString(u"第二次"));
        Click(box.Button(InputBoxButton::Close));
    });
    EXPECT_EQ(nested, 0);
}

TEST_F(InputBox, MinusOneIsOrdinaryContent)
{
    CWString text(u"上次的帮助文字");
    // An information showing first, then content -1 is shown and given back like any other text,
    // with answer 1.
    Show(text, u"", u"", nullptr, [](rg_TavenorShuRuKuangLei& box) { CloseFromTitleBar(box); });
    CWString option(u"-1");
    const int32_t answer = Show(option, u"", u"", &option, [](rg_TavenorShuRuKuangLei& box) {
        EXPECT_EQ(box.EditingArea().GetText(), CWString(u"-1"));
        Click(box.Button(InputBoxButton::Ok));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(option, CWString(u"-1"));
}

TEST_F(InputBox, KeepingTheTextReopensWithTheLastOne)
{
    CWString text(u"上次的文字");
    Show(text, u"", u"", &text, [](rg_TavenorShuRuKuangLei& box) {
        Type(box, QStringLiteral("!"));
        Click(box.Button(InputBoxButton::Ok));
    });
    CWString ignored(u"不显示");
    // This timer finds the reopened box. KeepText shows the last text, 上次的文字! after the Ok above,
    // instead of the passed-in content, and Destroy ends the showing with answer 0.
    QTimer::singleShot(0, [] {
        EXPECT_EQ(ShowingInputBox()->EditingArea().GetText(), CWString(u"上次的文字!"));
        ShowingInputBox()->Destroy();
    });
    EXPECT_EQ(ShowInputBox(ignored, u"", u"", &ignored, InputBoxOpening::KeepText), 0);
    DeleteClosedWindows();
}

TEST_F(InputBox, LongPromptGrowsByWholeLinesAndShortensTheEditingArea)
{
    struct Layout {
        int32_t promptHeight = 0;
        int32_t editTop = 0;
        int32_t editHeight = 0;
        int32_t cellHeight = 0;
    };
    // Opens an empty box with the given prompt, resizes it to 600 by 500 and records its layout.
    // Shrinking it to 8 by 40 then checks that the editing area's height never goes below 0.
    auto layoutFor = [&](const CWString& prompt) {
        Layout layout;
        CWString text;
        Show(text, prompt, u"", &text, [&](rg_TavenorShuRuKuangLei& box) {
            box.Move(box.GetLeft(), box.GetTop(), 600, 500);
            layout = { box.PromptBox().GetHeight(), box.EditingArea().GetTop(), box.EditingArea().GetHeight(),
                box.CellMetrics().Height };
            // The prompt's height is that of its text wrapped to the window width less 12 at the
            // box's cell metrics. Its width is 590, and the Close button's right edge sits 5
            // pixels inside the window.
            EXPECT_EQ(layout.promptHeight, MeasureWrappedTextHeight(prompt, 600 - 12, &box.CellMetrics()));
            EXPECT_EQ(box.PromptBox().GetWidth(), 590);
            EXPECT_EQ(box.Button(InputBoxButton::Close).GetLeft(), 600 - 5 - box.Button(InputBoxButton::Close).GetWidth());
            // A narrow window squeezes everything but keeps working.
            box.Move(box.GetLeft(), box.GetTop(), 8, 40);
            EXPECT_GE(box.EditingArea().GetHeight(), 0);
            Click(box.Button(InputBoxButton::Close));
        });
        return layout;
    };
    const Layout shortPrompt = layoutFor(u"一行提示");
    const Layout longPrompt = layoutFor(CWString(std::u16string(400, u'长')));
    ASSERT_GT(shortPrompt.cellHeight, 0);
    // A one-line prompt is one cell high, and the 400-character prompt wraps to a whole number of
    // cells. Whatever it grows by moves the editing area's top down and shortens the area by
    // exactly that amount.
    EXPECT_EQ(shortPrompt.promptHeight, shortPrompt.cellHeight);
    EXPECT_GT(longPrompt.promptHeight, shortPrompt.promptHeight);
    EXPECT_EQ(longPrompt.promptHeight % longPrompt.cellHeight, 0);
    const int32_t growth = longPrompt.promptHeight - shortPrompt.promptHeight;
    EXPECT_EQ(longPrompt.editTop - shortPrompt.editTop, growth);
    EXPECT_EQ(shortPrompt.editHeight - longPrompt.editHeight, growth);
}

TEST_F(InputBox, ClosingTheOwnerEndsTheShowing)
{
    CWinForm owner;
    owner.CreateMainWindow(0, 0, 400, 300);
    // With a main window set, the box is parented to it. Destroying the owner mid-showing ends the
    // showing with answer 0 and drops the typed x.
    SetMainWindowPointer(owner.Widget());
    CWString text(u"内容");
    const int32_t answer = Show(text, u"", u"", &text, [&](rg_TavenorShuRuKuangLei& box) {
        EXPECT_EQ(box.Widget()->parentWidget(), owner.Widget());
        Type(box, QStringLiteral("x"));
        owner.Destroy();
    });
    // Cleared so later tests don't parent boxes to the destroyed window.
    SetMainWindowPointer(nullptr);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(text, CWString(u"内容"));
}

TEST_F(InputBox, QuittingTheApplicationEndsTheShowing)
{
    int32_t answer = -1;
    CWString text(u"内容");
    // ShowInputBox runs inside exec. The inner timer fires once the box's wait is running and
    // calls exit(0), which must end that wait with answer 0 and leave no box showing.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        answer = ShowInputBox(text, u"", u"", &text);
    });
    QCoreApplication::exec();
    DeleteClosedWindows();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(ShowingInputBox(), nullptr);
    // The next showing waits as usual.
    EXPECT_EQ(Show(text, u"", u"", &text, [](rg_TavenorShuRuKuangLei& box) { Click(box.Button(InputBoxButton::Ok)); }), 1);
}

