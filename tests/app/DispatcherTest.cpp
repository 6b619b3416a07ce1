/*
 * Drives the main window's button handling. Settings buttons open and close option panels, text
 * buttons edit their stored text through the scripted input box, the number format help is shown
 * read only, and the middle file comes from the file dialog. Tests send real mouse clicks with
 * ClickControl or call OnButtonClick directly. The fixture's inputCalls show what the input box
 * was asked, and inputAnswers scripts its replies.
 */
#include "tests/app/MainWindowFixture.h"

#include <QWidget>

namespace {

using DispatcherTest = MainWindowFixture;

// One row per settings button: the check box that enables it, the button, the panel it opens, and
// the panel's expected top-left corner inside the AggregationMode frame.
struct PanelCase {
    int32_t checkBox;
    int32_t button;
    int32_t panel;
    int32_t x;
    int32_t y;
};

TEST_F(DispatcherTest, SettingsButtonsOpenTheirPanelsBesideThemselvesAndCloseThemAgain)
{
    const PanelCase cases[] = {
        { 181, 180, 101, 0, 78 },
        { 191, 177, 106, 11, 74 },
        { 194, 183, 144, 16, 54 },
        { 188, 179, 115, 17, 78 },
        { 190, 178, 122, 12, 30 },
    };
    rg_my_main_window& window = Start();
    const QWidget* frame = window.Control(ControlId::AggregationMode)->Widget();
    for (const PanelCase& row : cases) {
        SCOPED_TRACE(row.panel);
        // The check box is clicked before the button because a disabled settings button opens
        // nothing, as the next test shows.
        ClickControl(row.checkBox);
        ClickControl(row.button);
        const CWinControl& panel = *window.Control(row.panel);
        ASSERT_TRUE(panel.IsVisible());
        // The panel must be a child of the AggregationMode frame, placed at the row's x and y
        // within it.
        EXPECT_EQ(panel.Widget()->parentWidget(), frame);
        EXPECT_TRUE(panel.Widget()->isVisible());
        EXPECT_EQ(panel.Widget()->pos(), QPoint(row.x, row.y));
        // The caption reads 关闭 while the panel is open and returns to 设置 after the second click.
        EXPECT_EQ(window.Button(row.button).GetCaption(), CWString(u"关闭"));
        ClickControl(row.button);
        EXPECT_FALSE(panel.IsVisible());
        EXPECT_EQ(window.Button(row.button).GetCaption(), CWString(u"设置"));
    }
}

TEST_F(DispatcherTest, ADisabledSettingsButtonOpensNothing)
{
    rg_my_main_window& window = Start();
    // KeywordSettings is clicked without first checking its option. It is still unusable at start,
    // so KeywordPanel must stay hidden.
    ClickControl(ControlId::KeywordSettings);
    EXPECT_FALSE(window.Control(ControlId::KeywordPanel)->IsVisible());
}

// promptStart only has to be a prefix of the input box prompt. An empty caption means the request
// must carry an empty caption.
struct TextCase {
    int32_t button;
    std::u16string_view promptStart;
    std::u16string_view caption;
};

TEST_F(DispatcherTest, TextButtonsEditTheirNameTextInTheInputBox)
{
    const TextCase cases[] = {
        { 102, u"当使用关键词聚合时", u"输入用来聚合的关键词列表" },
        { 208, u"将标题插入到文章首行的格式", u"" },
        { 138, u"两篇文章之间的中间字符串：", u"" },
        { 198, u"输入一行一个标题[主标题]和[副标题]", u"" },
        { 204, u"输入一行一个标题[主标题]和[副标题]", u"" },
        { 134, u"输入一行一个标题：", u"" },
        { 136, u"输入一行一个标题：", u"" },
        { 220, u"输入用于分割的内容", u"" },
        { 214, u"在聚合结果的前面插入的描述段落", u"" },
        { 215, u"在聚合结果的后面插入的描述段落", u"" },
    };
    rg_my_main_window& window = Start();
    // Each button gets two clicks. The first has no scripted answer, so the box returns false and
    // the text must stay unchanged. The second answers with text holding a CRLF line break, which
    // must be stored as given.
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.button);
        rg_TavenorAnNiu1& button = window.Button(row.button);
        const CWString before = button.NameText();
        inputCalls.clear();
        window.OnButtonClick(button);
        ASSERT_EQ(inputCalls.size(), 1u);
        // The input box is opened with the button's current text.
        EXPECT_EQ(inputCalls[0].text, before);
        EXPECT_TRUE(inputCalls[0].request.prompt.StartsWith(row.promptStart));
        EXPECT_EQ(inputCalls[0].request.caption, CWString(row.caption));
        EXPECT_FALSE(inputCalls[0].request.readOnly);
        EXPECT_EQ(button.NameText(), before);
        inputAnswers = { u"第一行\r\n第二行" };
        window.OnButtonClick(button);
        EXPECT_EQ(button.NameText(), CWString(u"第一行\r\n第二行"));
    }
    // After the loop, the last call belongs to the final row, whose prompt must end with the
    // BackParagraphs preset.
    EXPECT_TRUE(inputCalls.back().request.prompt.EndsWith(InfoOf(Option::BackParagraphs).preset));
}

TEST_F(DispatcherTest, TheHelpButtonShowsTheNumberFormatsReadOnly)
{
    rg_my_main_window& window = Start();
    // The help text is pinned at length 201, so any edit to it must update this count. The edit
    // box tooltip and the input box must show the very same text.
    EXPECT_EQ(rg_my_main_window::NumberFormatHelp().Length(), 201);
    EXPECT_EQ(window.EditBox(ControlId::NumberFormat).Tooltip(), rg_my_main_window::NumberFormatHelp());
    window.OnButtonClick(window.Button(ControlId::NumberHelp));
    ASSERT_EQ(inputCalls.size(), 1u);
    EXPECT_EQ(inputCalls[0].text, rg_my_main_window::NumberFormatHelp());
    EXPECT_EQ(inputCalls[0].request.caption, CWString(u"序号格式帮助"));
    // The request has no prompt, only the caption and the text, and readOnly is set so the user
    // cannot change the text.
    EXPECT_TRUE(inputCalls[0].request.prompt.IsEmpty());
    EXPECT_TRUE(inputCalls[0].request.readOnly);
}

TEST_F(DispatcherTest, TheMiddleFileComesFromTheFileDialog)
{
    rg_my_main_window& window = Start();
    // host.chosenFile holds the file dialog's answers. A path is given first, then std::nullopt
    // for a cancelled dialog, which must leave the earlier path in place.
    host.chosenFile.push_back(temp.Path(u"中间.txt"));
    window.OnButtonClick(window.Button(ControlId::MiddleFile));
    EXPECT_EQ(window.Button(ControlId::MiddleFile).NameText(), temp.Path(u"中间.txt"));
    host.chosenFile.push_back(std::nullopt);
    window.OnButtonClick(window.Button(ControlId::MiddleFile));
    EXPECT_EQ(window.Button(ControlId::MiddleFile).NameText(), temp.Path(u"中间.txt"));
}

}
