/*
 * Builds the main window's table from control id to control object and answers the engine's reads
 * of the option controls through it. The constructor walks kControls once and gives each
 * definition the next unused member of the array for its kind. The typed accessors cast whatever
 * the table holds for an id. On creation, the window events register the drop targets, bind the
 * settings and stack the frames. On closing, they wait for an active run to stop before saving.
 */
#include "app/MainWindow.h"

#include "gui/DpiScale.h"
#include "gui/SvgImageCache.h"
#include "gui/WindowHelpers.h"

#include <QWidget>

namespace {

// Maps kFirstControlId to index 0 of m_byId, the next id to 1, and so on; Control checks the range
// before using it.
constexpr size_t Slot(int32_t id)
{
    return static_cast<size_t>(id - kFirstControlId);
}

// An id with no definition is reported as a Panel, a kind that neither IsUsable nor IsChecked
// treats specially.
ControlKind KindOf(int32_t id)
{
    const ControlDef* def = DefOf(id);
    return def ? def->kind : ControlKind::Panel;
}

}

rg_my_main_window::rg_my_main_window()
{
    CWinControl::SetCaption(u"Tavenor·Lumaset v2.11.0.0");
    SetBorderStyle(FormBorder::Fixed);
    // Both drop targets share OnDrop and differ only in the start button they pass; the handler
    // forwards count, index and path and ignores the other arguments.
    m_aggregateDrops.FilesDropped.Bind(m_receiver, 0,
        [this](rg_TavenorWenJianTuoFangLei&, int32_t, int32_t count, int32_t index, const CWString& path,
            const CWString&) { return OnDrop(StartButton::Aggregate, count, index, path); });
    m_splitDrops.FilesDropped.Bind(m_receiver, 0,
        [this](rg_TavenorWenJianTuoFangLei&, int32_t, int32_t count, int32_t index, const CWString& path,
            const CWString&) { return OnDrop(StartButton::Split, count, index, path); });

    // One counter per ControlKind, indexed by the kind's numeric value, so every kind must be
    // below 10; for example, the third CheckBox definition gets m_checkBoxes[2].
    std::array<size_t, 10> used {};
    for (const ControlDef& def : kControls) {
        const size_t n = used[static_cast<size_t>(def.kind)]++;
        CWinControl* control = nullptr;
        switch (def.kind) {
        case ControlKind::Panel: control = &m_panels[n]; break;
        case ControlKind::Frame: control = &m_frames[n]; break;
        case ControlKind::Button: control = &m_buttons[n]; break;
        case ControlKind::CheckMark: control = &m_marks[n]; break;
        case ControlKind::List: control = &m_lists[n]; break;
        // Every Banner definition maps to the single m_banner, whatever its counter.
        case ControlKind::Banner: control = &m_banner; break;
        case ControlKind::CheckBox: control = &m_checkBoxes[n]; break;
        case ControlKind::RadioBox: control = &m_radioBoxes[n]; break;
        case ControlKind::EditBox: control = &m_editBoxes[n]; break;
        case ControlKind::Label: control = &m_labels[n]; break;
        }
        m_byId[Slot(def.id)] = control;
    }
}

// Clears the pointer only while it still names this window's widget, so a pointer set by another
// window is left alone.
rg_my_main_window::~rg_my_main_window()
{
    // Title hints and boxes that come after the window went must not reach it.
    if (HasWindow() && MainWindowPointer() == Widget())
        SetMainWindowPointer(nullptr);
}

int32_t rg_my_main_window::DefaultWidth() const
{
    return ScaleByDpi(kClientWidth);
}

int32_t rg_my_main_window::DefaultHeight() const
{
    return ScaleByDpi(kClientHeight);
}

CWinControl* rg_my_main_window::Control(int32_t id) const
{
    // Ids outside the defined range give null instead of indexing past m_byId.
    if (id < kFirstControlId || id > kLastControlId)
        return nullptr;
    return m_byId[Slot(id)];
}

rg_TavenorAnNiu1& rg_my_main_window::Button(int32_t id) const
{
    // These accessors cast and dereference without checking the kind, so the id must exist and be
    // of the matching kind.
    return *static_cast<rg_TavenorAnNiu1*>(Control(id));
}

CheckButtonBase& rg_my_main_window::CheckButton(int32_t id) const
{
    return *static_cast<CheckButtonBase*>(Control(id));
}

rg_edit_box& rg_my_main_window::EditBox(int32_t id) const
{
    return *static_cast<rg_edit_box*>(Control(id));
}

rg_TavenorZuGeKuang1& rg_my_main_window::List(int32_t id) const
{
    return *static_cast<rg_TavenorZuGeKuang1*>(Control(id));
}

rg_TavenorXuanZhongKuang1& rg_my_main_window::CheckMark(int32_t id) const
{
    return *static_cast<rg_TavenorXuanZhongKuang1*>(Control(id));
}

bool rg_my_main_window::IsUsable(int32_t id) const
{
    // Each kind is read the way Enable writes it: buttons and check marks by their own State,
    // lists by their disabled flag, and the rest by the widget's enabled state.
    switch (KindOf(id)) {
    case ControlKind::Button:
    case ControlKind::CheckMark: return Button(id).State != ButtonState::Disabled;
    case ControlKind::List: return !List(id).IsDisabled();
    default: return Control(id)->IsEnabled();
    }
}

bool rg_my_main_window::IsCheckedAndUsable(int32_t id) const
{
    const CheckButtonBase& box = CheckButton(id);
    // A box whose window does not exist yet reads as false before its check state is consulted.
    return box.HasWindow() && box.IsChecked() && box.IsEnabled();
}

// --- window events ---

int32_t rg_my_main_window::OnCreated()
{
    // Set first, so that title hints and boxes opened from here on reach this window; the
    // destructor clears it.
    SetMainWindowPointer(Widget());
    m_banner.SetRightLimitControl(&List(ControlId::InputEncoding));
    // Argument 0 here; 1 is passed where settings are saved, on closing and in SaveSettings.
    BindSettings(0);
    m_aggregateDrops.RegisterWindow(Button(ControlId::StartAggregate));
    m_splitDrops.RegisterWindow(Button(ControlId::StartSplit));
    EditBox(ControlId::NumberFormat).SetTooltip(NumberFormatHelp());
    LowerFrames();
    return 0;
}

void rg_my_main_window::LowerFrames()
{
    // A frame's drawing surface covers the whole frame: it goes below the
    // controls placed in the frame.
    for (int32_t id : { ControlId::AggregationMode, ControlId::AggregateTitles, ControlId::Between,
             ControlId::AggregateOther, ControlId::SplitMode, ControlId::SplitNaming, ControlId::SplitOther }) {
        // Frames are read as rg_TavenorBiaoQian; a frame whose display has no widget yet is
        // skipped.
        if (QWidget* surface = static_cast<rg_TavenorBiaoQian*>(Control(id))->Display().Widget())
            surface->lower();
    }
    // The custom-title radio box reaches under the main-title button beside
    // it; the button keeps its icon and its clicks there.
    if (QWidget* widget = Button(ControlId::SplitMainTitle).Widget())
        widget->raise();
}

int32_t rg_my_main_window::OnResized()
{
    m_banner.SetWidth(GetClientWidth());
    return 0;
}

int32_t rg_my_main_window::OnClosing()
{
    // The run reads the controls until its current file is done: the window
    // closes once it has stopped, without its summary.
    if (m_run.ActiveRun()) {
        // Returning 1 refuses this close; the flag lets CloseIfAsked close the window once the run
        // has ended.
        m_closeWhenStopped = true;
        m_run.StopWithoutSummary();
        return 1;
    }
    // The result of the settings save is reported before the image cache is written.
    TellIfNotSaved(BindSettings(1));
    SaveSvgImageCache();
    return 0;
}

void rg_my_main_window::CloseIfAsked()
{
    // Does nothing unless a close was refused for a run that has since ended; the flag is cleared
    // first, so the OnClosing that Close triggers saves normally.
    if (!m_closeWhenStopped || m_run.ActiveRun())
        return;
    m_closeWhenStopped = false;
    Close();
}

CWString rg_my_main_window::NumberFormatHelp()
{
    // Shown as the tooltip of the NumberFormat edit box; its lines are separated by CRLF.
    return u"[数字]. \r\n[数字]、\r\n([数字])\r\n【[数字]】\r\n"
           u"还可以引用[中文数字]、[点号数字]最多20个、[括号数字]最多20个、[括号中文数字]最多10个、[圆圈数字]最多10、"
           u"[罗马数字]最多12个，超出范围则回归首序号循环。\r\n\r\n"
           u"⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛\r\n⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇\r\n㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩\r\n①②③④⑤⑥⑦⑧⑨⑩\r\n"
           u"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ";
}

// --- the option controls, as the engine reads them ---

bool rg_my_main_window::IsChecked(Option option) const
{
    const int32_t id = ControlOf(option);
    if (KindOf(id) == ControlKind::CheckMark)
        return CheckMark(id).rg_TavenorAnNiu1::IsChecked();
    return CheckButton(id).IsChecked();
}

CWString rg_my_main_window::Text(Option option) const
{
    return EditBox(ControlOf(option)).Text();
}

int32_t rg_my_main_window::SelectedIndex(Option option) const
{
    return List(ControlOf(option)).GetSelectedIndex();
}

CWString rg_my_main_window::DataText(Option option) const
{
    // The button's name text, kept apart from the caption that Caption and SetCaption read and
    // write.
    return Button(ControlOf(option)).NameText();
}

void rg_my_main_window::SetDataText(Option option, const CWString& text)
{
    Button(ControlOf(option)).SetNameText(text);
}

CWString rg_my_main_window::Caption(Option option) const
{
    return Button(ControlOf(option)).GetCaption();
}

void rg_my_main_window::SetCaption(Option option, const CWString& caption)
{
    Button(ControlOf(option)).SetCaption(caption);
}

void rg_my_main_window::SaveSettings()
{
    // A run's own save says nothing: what it could not write is written, or
    // told, when the window closes.
    (void)BindSettings(1);
}
