#include "components/InputBox.h"

#include "platform/Host.h"
#include "gui/ColourRef.h"
#include "gui/DpiScale.h"
#include "gui/NestedLoop.h"
#include "gui/QtText.h"
#include "gui/WindowHelpers.h"
#include "text/LineBreaks.h"
#include "text/TextFunctions.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr char16_t kButtonFont[] = u"微软雅黑, 16, 0, 0, 0, 0, 0";
constexpr char16_t kPromptFont[] = u"微软雅黑, 12, 0, 0, 0, 0, 0";
constexpr char16_t kMeasuringFont[] = u"微软雅黑, 13, 0, 0, 0, 0, 0";
constexpr char16_t kEditingFont[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";
constexpr char16_t kDiscardQuestion[] = u"内容已经修改，确认要放弃？";
constexpr char16_t kInfoCaption[] = u"信息:";
// OK and Cancel, no icon, modal for the task.
constexpr uint32_t kDiscardStyle = 0x3001;
constexpr uint32_t kPromptColour = 0x008000;
constexpr uint32_t kShownBack = 0xECECEC;
constexpr uint32_t kEditedBack = 0xFFFFFF;
// Any full-width ideograph gives the width and height of a CJK character.
constexpr char16_t kWideSample[] = u"汉";
constexpr char16_t kTallSample[] = u"字";
// Layout margins in device pixels: the window's own measure, not the DPI's.
constexpr int32_t kMargin = 5;

rg_TavenorShuRuKuangLei*& ShowingSlot()
{
    static rg_TavenorShuRuKuangLei* showing = nullptr;
    return showing;
}

CWString DefaultCaption(rg_TavenorShuRuKuangLei::Mode mode)
{
    return mode == rg_TavenorShuRuKuangLei::Mode::Input ? CWString(u"输入：") : CWString(u"信息：");
}

// Waits until the window is gone, without costing time while nothing happens.
// A wait that ends with the window still there was ended by the application
// quitting: the window then goes too.
void WaitUntilGone(rg_TavenorShuRuKuangLei& form)
{
    QEventLoop loop;
    CEventTarget waiter;
    form.Destroyed.Bind(waiter, 0, [&loop](CWinControl&, int32_t) {
        loop.quit();
        return 0;
    });
    QObject::connect(form.Widget(), &QObject::destroyed, &loop, &QEventLoop::quit);
    if (form.HasWindow()) {
        const NestedLoopScope nested;
        loop.exec();
    }
    if (form.HasWindow()) {
        InputBoxStateOf().resultFlag = 0;
        form.Destroy();
    }
}

// Whether the editing area gives the text back as it is: every line break
// CR LF, and none of the separators that Qt reads as line breaks. Spares
// reading a large text back out of the window when nothing would change.
bool ComesBackUnchanged(const CWString& text)
{
    const std::u16string_view units = text.Units();
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit == u'\r' && (i + 1 == units.size() || units[i + 1] != u'\n'))
            return false;
        if (unit == u'\n' && (i == 0 || units[i - 1] != u'\r'))
            return false;
        if (unit == u'\u2028' || unit == u'\u2029')
            return false;
    }
    return true;
}

// Keeps the showing registered for as long as it runs.
class ShowingScope {
public:
    explicit ShowingScope(rg_TavenorShuRuKuangLei& form) { ShowingSlot() = &form; }
    ~ShowingScope() { ShowingSlot() = nullptr; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;
};

}

InputBoxState& InputBoxStateOf()
{
    static InputBoxState state;
    return state;
}

rg_TavenorShuRuKuangLei* ShowingInputBox()
{
    return ShowingSlot();
}

int32_t ShowInputBox(const CWString& content, const CWString& prompt, const CWString& caption, CWString* result,
    InputBoxOpening opening)
{
    if (ShowingSlot() != nullptr || QCoreApplication::instance() == nullptr)
        return 0;
    InputBoxState& state = InputBoxStateOf();
    state.resultFlag = 0;
    if (opening == InputBoxOpening::Content)
        state.text = content;
    const auto mode = result != nullptr ? rg_TavenorShuRuKuangLei::Mode::Input
                                        : rg_TavenorShuRuKuangLei::Mode::Information;
    rg_TavenorShuRuKuangLei form(state, mode, prompt);
    ShowingScope showing(form);
    form.SetCaption(caption.IsEmpty() ? DefaultCaption(mode) : caption);
    form.CreatePopupOf(MainWindowPointer(), kDefaultControlSize, kDefaultControlSize, kDefaultControlSize,
        kDefaultControlSize);
    if (!form.HasWindow())
        return 0;
    form.SetVisible(true);
    form.Widget()->activateWindow();
    WaitUntilGone(form);
    if (state.resultFlag == 1 && result != nullptr)
        *result = state.resultText;
    return state.resultFlag;
}

rg_TavenorShuRuKuangLei::rg_TavenorShuRuKuangLei(InputBoxState& state, Mode mode, const CWString& prompt)
    : m_state(state)
    , m_mode(mode)
{
    SetBorderStyle(FormBorder::Sizable);
    SetAlwaysOnTop(true);
    m_promptBox.SetText(prompt);
    m_editingArea.SetText(state.text);
    ApplyMode();
    BindFormEvents();
}

// The text goes back to the process-wide state, for a showing that keeps it:
// moved, since the window is gone and a copy of a large text holds up the close.
rg_TavenorShuRuKuangLei::~rg_TavenorShuRuKuangLei()
{
    m_state.text = m_editingArea.TakeText();
}

int32_t rg_TavenorShuRuKuangLei::DefaultWidth() const
{
    return ScaleByDpi(884);
}

int32_t rg_TavenorShuRuKuangLei::DefaultHeight() const
{
    return ScaleByDpi(610);
}

rg_TavenorAnNiu1& rg_TavenorShuRuKuangLei::Button(InputBoxButton which)
{
    switch (which) {
    case InputBoxButton::Restore: return m_restoreButton;
    case InputBoxButton::Clear: return m_clearButton;
    case InputBoxButton::Paste: return m_pasteButton;
    case InputBoxButton::ImportContents: return m_importContentsButton;
    case InputBoxButton::ImportPaths: return m_importPathsButton;
    case InputBoxButton::Ok: return m_okButton;
    case InputBoxButton::Close: break;
    }
    return m_closeButton;
}

// The import buttons keep their place in the row but are never shown.
void rg_TavenorShuRuKuangLei::ApplyMode()
{
    const bool input = m_mode == Mode::Input;
    m_importContentsButton.SetVisible(false);
    m_importPathsButton.SetVisible(false);
    m_okButton.SetVisible(input);
    m_buttonArea.SetVisible(input);
    m_editingArea.SetBackColour(input ? kEditedBack : kShownBack);
    m_editingArea.SetReadOnly(!input);
}

void rg_TavenorShuRuKuangLei::BindFormEvents()
{
    Created.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        OnCreated();
        return 0;
    });
    Resized.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        OnResized();
        return 0;
    });
    Closing.Bind(m_target, 0, [this](CWinForm&, int32_t) { return OnClosing(); });
    m_editingArea.FilesDropped.Bind(m_target, 0,
        [this](CWinControl&, int32_t, const std::vector<CWString>& paths) {
            OnFilesDropped(paths);
            return 0;
        });
}

void rg_TavenorShuRuKuangLei::CreateComponents()
{
    m_buttonArea.Create(this, ScaleByDpi(10), ScaleByDpi(339), ScaleByDpi(595), ScaleByDpi(51), 101);
    CreateButtons();
    CreateTextBoxes();
}

void rg_TavenorShuRuKuangLei::CreateButtons()
{
    struct ButtonPlace {
        rg_TavenorAnNiu1* button;
        CWinControl* parent;
        int32_t id;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t iconSize;
        int32_t icon;
        const char16_t* caption;
    };
    const bool input = m_mode == Mode::Input;
    const ButtonPlace places[] = {
        { &m_restoreButton, &m_buttonArea, 102, 0, 0, 96, 32, 511, u"恢复" },
        { &m_clearButton, &m_buttonArea, 103, 101, 0, 96, 28, 512, u"清空" },
        { &m_pasteButton, &m_buttonArea, 104, 202, 0, 96, 28, 513, u"粘贴" },
        { &m_importContentsButton, &m_buttonArea, 105, 303, 0, 136, 28, 514, u"导入内容" },
        { &m_importPathsButton, &m_buttonArea, 106, 445, 0, 136, 28, 515, u"导入路径" },
        { &m_okButton, this, 107, 611, 339, 96, 28, 516, u"确定" },
        { &m_closeButton, this, 111, 714, 339, 96, 28, 517, input ? u"取消" : u"关闭" },
    };
    for (const ButtonPlace& place : places) {
        rg_TavenorAnNiu1& button = *place.button;
        button.SetFont(kButtonFont);
        button.Create(place.parent, ScaleByDpi(place.x), ScaleByDpi(place.y), ScaleByDpi(place.width), ScaleByDpi(45),
            place.id);
        button.SetCaption(place.caption);
        button.SetIconSize(place.iconSize);
        button.SetIcon(place.icon);
        button.Clicked.Bind(m_target, place.id, [this](rg_TavenorAnNiu1& sender, int32_t) {
            OnButtonClicked(sender);
            return 0;
        });
    }
}

void rg_TavenorShuRuKuangLei::CreateTextBoxes()
{
    m_promptBox.SetMultiline(true);
    m_promptBox.SetReadOnly(true);
    m_promptBox.SetFont(kPromptFont);
    m_promptBox.SetBackColor(SystemButtonFaceColour());
    m_promptBox.Create(this, ScaleByDpi(5), ScaleByDpi(6), ScaleByDpi(464), ScaleByDpi(40), 108);
    StylePromptBox();
    m_measuringBoard.SetVisible(false);
    m_measuringBoard.SetFont(kMeasuringFont);
    m_measuringBoard.Create(this, ScaleByDpi(493), ScaleByDpi(86), ScaleByDpi(136), ScaleByDpi(32), 109);
    m_editingArea.SetFont(kEditingFont);
    m_editingArea.SetAcceptFiles(true);
    m_editingArea.Create(this, ScaleByDpi(5), ScaleByDpi(62), ScaleByDpi(480), ScaleByDpi(184), 110);
}

// The prompt reads as part of the window: no frame, no scroll bars, green text.
void rg_TavenorShuRuKuangLei::StylePromptBox()
{
    auto* box = qobject_cast<QPlainTextEdit*>(m_promptBox.Widget());
    if (box == nullptr)
        return;
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, ColourFromRef(kPromptColour));
    box->setPalette(palette);
}

void rg_TavenorShuRuKuangLei::OnCreated()
{
    MeasureCell();
    // The area ends where the row of five buttons ends, shown or not.
    m_buttonArea.Move(m_buttonArea.GetLeft(), m_buttonArea.GetTop(),
        m_importPathsButton.GetLeft() + m_importPathsButton.GetWidth(), m_importPathsButton.GetHeight());
    // The restore button and the closing question compare with the text as
    // the editing area gives it back, so an unedited text never counts as changed.
    const CWString& shown = m_editingArea.GetText();
    if (m_mode == Mode::Information)
        m_state.openingText = CWString();
    else
        m_state.openingText = ComesBackUnchanged(shown) ? shown : m_editingArea.TextAsShown();
    m_editingArea.SetFocus();
}

void rg_TavenorShuRuKuangLei::MeasureCell()
{
    const TextExtent wide = m_measuringBoard.MeasureText(kWideSample);
    const TextExtent narrow = m_measuringBoard.MeasureText(u"A");
    const TextExtent tall = m_measuringBoard.MeasureText(kTallSample);
    // A CJK character takes two half-width columns and "A" one.
    const int32_t width = CeilToInt((wide.width + narrow.width) / 3.0, 0);
    m_state.cellMetrics.SetCellSize(std::max(width, 1), tall.height + 1);
}

void rg_TavenorShuRuKuangLei::OnResized()
{
    const int32_t clientWidth = GetClientWidth();
    const int32_t clientHeight = GetClientHeight();
    const int32_t promptHeight = MeasureWrappedTextHeight(m_promptBox.Text(), clientWidth - 12, &m_state.cellMetrics);
    const int32_t width = std::max(clientWidth - 2 * kMargin, 0);
    m_promptBox.Move(kMargin, kMargin, width, promptHeight);
    const int32_t editTop = m_promptBox.GetTop() + m_promptBox.GetHeight() + kMargin;
    const int32_t editHeight = clientHeight - 15 - m_promptBox.GetTop() - m_promptBox.GetHeight()
        - m_buttonArea.GetHeight();
    m_editingArea.Move(kMargin, editTop, width, std::max(editHeight, 0));
    const int32_t areaTop = m_editingArea.GetTop() + m_editingArea.GetHeight() + kMargin;
    m_buttonArea.Move(kMargin, areaTop, m_buttonArea.GetWidth(), m_buttonArea.GetHeight());
    const int32_t closeLeft = clientWidth - kMargin - m_closeButton.GetWidth();
    const int32_t buttonTop = areaTop + m_buttonArea.GetHeight() / 2 - m_closeButton.GetHeight() / 2;
    m_closeButton.Move(closeLeft, buttonTop, m_closeButton.GetWidth(), m_closeButton.GetHeight());
    m_okButton.Move(closeLeft - kMargin - m_okButton.GetWidth(), buttonTop, m_okButton.GetWidth(),
        m_okButton.GetHeight());
}

int32_t rg_TavenorShuRuKuangLei::OnClosing()
{
    if (m_editingArea.IsReadOnly() || IsUnchanged())
        return 0;
    // Owned by the box, or the box, always on top, would hide the question.
    ScopedDialogOwner owner(Widget());
    const int32_t answer = ShowMessageBox(kDiscardQuestion, kInfoCaption, kDiscardStyle);
    return answer == MessageAnswer::Cancel ? 1 : 0;
}

// The text as the window gives it back equals the opening text unless the
// user changed it; a text never touched still has its line breaks as it was
// given, and differs in length from the opening text when those are not all
// CR LF. So the text is read through once at most.
bool rg_TavenorShuRuKuangLei::IsUnchanged() const
{
    const CWString& text = m_editingArea.GetText();
    if (text == m_state.openingText)
        return true;
    return m_state.text.Length() != m_state.openingText.Length() && text == m_state.text;
}

// Whole paths, one a line, in place of the text.
void rg_TavenorShuRuKuangLei::OnFilesDropped(const std::vector<CWString>& paths)
{
    rg_WenBenShuZuLei lines;
    for (const CWString& path : paths)
        lines.Add(path);
    CWString joiner = u"\r\n";
    m_editingArea.SetText(JoinTextsAsParagraphs(lines, joiner, 1, 0));
}

void rg_TavenorShuRuKuangLei::OnButtonClicked(const rg_TavenorAnNiu1& sender)
{
    if (&sender == &m_okButton) {
        m_state.resultFlag = 1;
        m_state.resultText = m_editingArea.GetText();
        Destroy();
    } else if (&sender == &m_closeButton) {
        Destroy();
    } else if (&sender == &m_pasteButton) {
        CWString text = FromQString(QGuiApplication::clipboard()->text());
        NormalizeLineBreaks(text);
        m_editingArea.SetText(text);
    } else if (&sender == &m_clearButton) {
        m_editingArea.SetText(CWString());
    } else if (&sender == &m_restoreButton) {
        m_editingArea.SetText(m_state.openingText);
    }
}
