/*
 * Routes clicks on the main window's buttons to their actions: the number help, the two start
 * buttons, the middle-file chooser, the "设置" buttons that toggle option panels, and the buttons
 * whose name text is edited in an input box. A table ties each text-editing button to its prompt
 * and caption, and a static_assert checks it against the control table. The front and back
 * paragraph buttons are not in that table; their prompt is built from their option's preset.
 * Opening a panel moves it into the aggregation-mode frame, places it beside its button and flips
 * the button's caption, which also renames the button for screen readers.
 */
#include "app/MainWindow.h"

#include "app/TextInput.h"
#include "gui/WindowHelpers.h"

#include <QWidget>

namespace {

// One row of the input-box table: the edited button, the prompt shown above the text, and the box
// caption. An empty caption is passed on as an empty CWString.
struct TextOption {
    int32_t button;
    std::u16string_view prompt;
    std::u16string_view caption;
};

constexpr std::u16string_view kTitlePrompt = u"输入一行一个标题";
// The front/back paragraph prompt is built in PromptOf as these two halves with "前面" or "后面"
// between them and the option's preset appended as the example.
constexpr std::u16string_view kDescriptionPrompt1 = u"在聚合结果的";
constexpr std::u16string_view kDescriptionPrompt2 =
    u"插入的描述段落，想要多段描述段落随机插入可以使用|隔开。在描述段落中使用 [主标题] 和 [副标题] 代表聚合标题中的两个标题。比如：\r\n\r\n";

// The buttons whose name text the input box edits, with the box's prompt and caption.
constexpr TextOption kTextOptions[] = {
    { ControlId::KeywordList,
        u"当使用关键词聚合时，会先根据关键词列表扫描本地文件并归类（这一步可能耗时很久），同属关键词的一批文件将一起聚合，"
        u"待这批文件聚合结束后，会继续下一个关键词的新一批文件一起聚合。\r\n\r\n在选择标题时，文件夹名将自动变成文章所属关键词",
        u"输入用来聚合的关键词列表" },
    { ControlId::FirstLineFormat,
        u"将标题插入到文章首行的格式，留空的话默认就是单纯的标题，自定义组合时使用 [标题] 代表文件名，比如：<h2>[标题]</h2>",
        u"" },
    { ControlId::MiddleString, u"两篇文章之间的中间字符串：", u"" },
    { ControlId::MainTitle,
        u"输入一行一个标题[主标题]和[副标题]，可以在标题格式中自定义组合。选择标题时任何两个相加标题都可以在标题格式中自定义组合：",
        u"" },
    { ControlId::SubTitle,
        u"输入一行一个标题[主标题]和[副标题]，可以在标题格式中自定义组合。选择标题时任何两个相加标题都可以在标题格式中自定义组合：",
        u"" },
    { ControlId::SplitMainTitle, u"输入一行一个标题：", u"" },
    { ControlId::SplitSubTitle, u"输入一行一个标题：", u"" },
    { ControlId::Separator,
        u"输入用于分割的内容，比如逗号，句号等，默认是对输入的分割内容视为一个整体分割点，如果需要多个符号进行分割，"
        u"请选中【多分割符】，多个符号使用|隔开",
        u"" },
};

// Evaluated at compile time. A row naming a control that is not a button, or a button without an
// option, fails the build instead of reaching Button() or the option lookup at run time.
constexpr bool TextOptionsAreButtonsWithOptions()
{
    for (const TextOption& option : kTextOptions) {
        if (!IsOfKind(option.button, ControlKind::Button) || !DefOf(option.button)->extra.option)
            return false;
    }
    return true;
}
static_assert(TextOptionsAreButtonsWithOptions(), "the input box edits the name text of a button that holds an option");

// Linear search of the small table. It returns null for ids without a row, which callers read as
// "no caption" or "not a text option".
const TextOption* TextOptionOf(int32_t id)
{
    for (const TextOption& option : kTextOptions) {
        if (option.button == id)
            return &option;
    }
    return nullptr;
}

CWString PromptOf(int32_t id)
{
    // The two paragraph buttons have no table row. Their prompt ends with the preset of their own
    // option, so the box shows an example of the expected text.
    if (id == ControlId::FrontParagraphs || id == ControlId::BackParagraphs) {
        const bool front = id == ControlId::FrontParagraphs;
        const OptionInfo& info = InfoOf(front ? Option::FrontParagraphs : Option::BackParagraphs);
        return CWString(kDescriptionPrompt1) + (front ? u"前面" : u"后面") + CWString(kDescriptionPrompt2)
            + CWString(info.preset);
    }
    const TextOption* option = TextOptionOf(id);
    // An id that is neither a paragraph button nor a table row gets an empty prompt.
    return option ? CWString(option->prompt) : CWString();
}

// Returns 0 both for ids with no control and for controls that open nothing. OnButtonClick uses
// that 0 to tell "设置" buttons from other buttons.
int32_t PanelOf(int32_t settingsButton)
{
    const ControlDef* def = DefOf(settingsButton);
    return def ? def->extra.opens : 0;
}

}

// The tests run in a fixed order: fixed ids first, then "设置" buttons, then the text-editing
// buttons. Any other id does nothing. The result is always 0.
int32_t rg_my_main_window::OnButtonClick(CWinControl& sender)
{
    const int32_t id = sender.Id();
    if (id == ControlId::NumberHelp) {
        CWString help = NumberFormatHelp();
        EditTextInBox(help, { CWString(), u"序号格式帮助", true });
    } else if (id == ControlId::StartAggregate || id == ControlId::StartSplit) {
        StartOrStop(id == ControlId::StartAggregate ? StartButton::Aggregate : StartButton::Split);
    } else if (id == ControlId::MiddleFile) {
        ChooseMiddleFile();
    } else if (PanelOf(id) != 0) {
        TogglePanel(id);
    } else if (TextOptionOf(id) || id == ControlId::FrontParagraphs || id == ControlId::BackParagraphs) {
        EditNameText(id);
    }
    return 0;
}

// Edits in the input box and writes the button's name text back only when EditTextInBox returns
// true. A cancelled box therefore leaves the text unchanged, and the return value says whether it
// changed.
bool rg_my_main_window::EditNameText(int32_t buttonId)
{
    rg_TavenorAnNiu1& button = Button(buttonId);
    const TextOption* option = TextOptionOf(buttonId);
    CWString text = button.NameText();
    // The caption comes from the table row, or is empty for the paragraph buttons. The last field
    // is false here, where the help box in OnButtonClick passes true.
    const TextInputRequest request { PromptOf(buttonId), option ? CWString(option->caption) : CWString(), false };
    if (!EditTextInBox(text, request))
        return false;
    button.SetNameText(text);
    return true;
}

void rg_my_main_window::ChooseMiddleFile()
{
    ShowOpenFileDialog(u"选择聚合后两个文件之间的中间文件", u"全部文件(*.*)|*.*", &Button(ControlId::MiddleFile));
}

// The button's caption is the panel's state. Any caption other than "设置" means the panel is open,
// so the panel is hidden and the caption restored.
void rg_my_main_window::TogglePanel(int32_t settingsButton)
{
    rg_TavenorAnNiu1& button = Button(settingsButton);
    CWinControl& panel = *Control(PanelOf(settingsButton));
    if (button.GetCaption() != CWString(u"设置")) {
        panel.SetVisible(false);
        button.SetCaption(u"设置");
        NameAfterWhatItSetsUp(settingsButton);
        return;
    }
    // The panel is moved into the aggregation-mode frame, so PlacePanel's coordinates are frame
    // coordinates. Reparenting is skipped if either widget is missing or the parent already
    // matches.
    CWinControl& frame = *Control(ControlId::AggregationMode);
    if (panel.Widget() && frame.Widget() && panel.Widget()->parentWidget() != frame.Widget())
        panel.Widget()->setParent(frame.Widget());
    PlacePanel(panel, button);
    // Raised so the panel draws over the frame's controls it overlaps.
    if (panel.Widget())
        panel.Widget()->raise();
    panel.SetVisible(true);
    if (panel.Widget())
        panel.Widget()->show();
    button.SetCaption(u"关闭");
    // The screen-reader name follows the new "关闭" caption.
    NameAfterWhatItSetsUp(settingsButton);
}

// Keeps the panel's own size and moves only its corner, using the button's rectangle. Example:
// NumberingPanel (512×50, LeftOfButtonBottomsLevel) beside NumberingSettings at left 523, top 102,
// height 22 goes to x = 523−512 = 11 and y = 102+22−50 = 74.
void rg_my_main_window::PlacePanel(CWinControl& panel, const rg_TavenorAnNiu1& button)
{
    const int32_t width = panel.GetWidth();
    const int32_t height = panel.GetHeight();
    switch (DefOf(panel.Id())->extra.place) {
    case PanelPlace::AboveButtonFromFrameLeft: panel.Move(0, button.GetTop() - height, width, height); break;
    case PanelPlace::LeftOfButtonBottomsLevel:
        panel.Move(button.GetLeft() - width, button.GetTop() + button.GetHeight() - height, width, height);
        break;
    case PanelPlace::LeftOfButtonTopsLevel:
    // None takes the tops-level placement. The table's checks give every panel a place other than
    // None.
    case PanelPlace::None: panel.Move(button.GetLeft() - width, button.GetTop(), width, height); break;
    }
}

void rg_my_main_window::StartOrStop(StartButton button)
{
    // CloseIfAsked runs only after StartOrStopRun has returned, both here and in OnDrop.
    StartOrStopRun(rg_WenBenShuZuLei(), rg_WenBenShuZuLei(), button);
    CloseIfAsked();
}

int32_t rg_my_main_window::OnDrop(StartButton target, int32_t count, int32_t index, const CWString& path)
{
    OnFilesDropped(target, count, index, path);
    CloseIfAsked();
    return 0;
}
