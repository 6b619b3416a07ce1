/*
 * Builds every control of the main window from the kControls table. CreateComponents binds the
 * window's own events, then walks the table in order. For each entry, CreateControl finds the
 * preallocated control by id, styles it by kind, and creates it under the form or under another
 * control at DPI-scaled geometry. It then sets the initial check or selection, adds the tooltip,
 * applies panel colours and edit-box alignment, binds the kind's shared handler, and names the
 * control for screen readers.
 */
#include "app/MainWindow.h"

#include "components/BrandTexts.h"

#include "gui/ColourRef.h"
#include "gui/DpiScale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {

// Font specs handed to SetFont; heading frames take the larger size, 12 against 11.
constexpr std::u16string_view kFont = u"微软雅黑, 11, 0, 0, 0, 0, 0";
constexpr std::u16string_view kHeadingFont = u"微软雅黑, 12, 0, 0, 0, 0, 0";

// Sets both the Window and Button palette roles to one colour and turns on auto-fill so the widget
// paints it; kSystemFace takes the system button-face colour as it is now. A null widget is left
// alone.
void FillBackground(QWidget* widget, uint32_t colour)
{
    if (!widget)
        return;
    const QColor fill = colour == kSystemFace ? ColourFromRef(SystemButtonFaceColour()) : ColourFromRef(colour);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::Button, fill);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// An edit box's widget may be the QLineEdit itself or a container holding one; returns the first
// descendant line edit, or null if there is none.
QLineEdit* LineOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    return widget->findChild<QLineEdit*>();
}

// False also for ids that DefOf has no definition for.
bool IsPanel(int32_t id)
{
    const ControlDef* def = DefOf(id);
    return def && def->kind == ControlKind::Panel;
}

}

// The window's event handlers are bound before any control is made; controls are then created in
// the order kControls lists them.
void rg_my_main_window::CreateComponents()
{
    Created.Bind(m_receiver, 0, [this](CWinControl&, int32_t) { return OnCreated(); });
    Resized.Bind(m_receiver, 0, [this](CWinControl&, int32_t) { return OnResized(); });
    Closing.Bind(m_receiver, 0, [this](CWinForm&, int32_t) { return OnClosing(); });
    for (const ControlDef& def : kControls)
        CreateControl(def);
}

void rg_my_main_window::CreateControl(const ControlDef& def)
{
    // Every id in kControls must map to a control, since the pointer is dereferenced unchecked.
    CWinControl& control = *Control(def.id);
    Style(def);
    // The kForm parent stands for the window itself; any other parent id is looked up as a
    // control.
    CWinControl* parent = def.parent == kForm ? static_cast<CWinControl*>(this) : Control(def.parent);
    // Panels appear only where their button opens them.
    if (def.kind == ControlKind::Panel)
        control.SetVisible(false);
    // Table geometry is unscaled, so all four values go through ScaleByDpi.
    control.Create(parent, ScaleByDpi(def.x), ScaleByDpi(def.y), ScaleByDpi(def.width), ScaleByDpi(def.height),
        def.id);
    SetInitialState(def);
    // An empty tooltip sets none.
    if (!def.extra.tooltip.empty())
        control.SetTooltip(CWString(def.extra.tooltip));
    StylePanelChild(control, def);
    BindHandler(def);
    NameForScreenReaders(def);
}

void rg_my_main_window::Style(const ControlDef& def)
{
    CWinControl& control = *Control(def.id);
    const CWString text(def.text);
    // Button and CheckMark both go through StyleButton via Button(id). Panel and Banner get
    // neither caption nor font. Label sets its colours and falls through, so labels and every
    // unlisted kind, such as check and radio boxes, get the caption and the standard font.
    switch (def.kind) {
    case ControlKind::Button:
    case ControlKind::CheckMark: StyleButton(Button(def.id), def); break;
    case ControlKind::Frame: StyleFrame(*static_cast<rg_TavenorBiaoQian*>(&control), def); break;
    case ControlKind::List: StyleList(List(def.id), def); break;
    case ControlKind::EditBox: StyleEdit(EditBox(def.id), def); break;
    case ControlKind::Panel:
    case ControlKind::Banner: break;
    case ControlKind::Label:
        // kNoColour keeps the label's own colour.
        if (def.extra.background != kNoColour)
            static_cast<rg_label13&>(control).SetBackColour(def.extra.background);
        if (def.extra.textColour != kNoColour)
            static_cast<rg_label13&>(control).SetTextColour(def.extra.textColour);
        [[fallthrough]];
    default:
        control.SetCaption(text);
        control.SetFont(CWString(kFont));
    }
}

void rg_my_main_window::StyleButton(rg_TavenorAnNiu1& button, const ControlDef& def)
{
    // Each look field has a value meaning "keep the default": kNoColour for the colours, negative
    // margin or gap, non-positive icon size or icon, and zero transparency.
    const ButtonLook& look = def.extra.button;
    if (!look.font.empty())
        button.SetFont(CWString(look.font));
    button.SetCaption(CWString(def.text));
    // Check marks start white, and a set normalFaceAndBorder then overrides that, so the order
    // matters.
    if (def.kind == ControlKind::CheckMark)
        button.SetFaceAndBorderColours(0xFFFFFF);
    if (look.normalFaceAndBorder != kNoColour) {
        button.SetFaceColour(look.normalFaceAndBorder);
        button.SetBorderColour(look.normalFaceAndBorder);
    }
    if (look.margin >= 0)
        button.SetMargin(look.margin);
    if (look.gap >= 0)
        button.SetIconTextGap(look.gap);
    if (look.iconSize > 0)
        button.SetIconSize(look.iconSize);
    if (look.icon > 0)
        button.SetIcon(look.icon);
    if (look.transparent != 0)
        button.SetTransparentColour(look.transparent);
    // A button bound to an option shows that option's preset as its name text.
    if (def.extra.option)
        button.SetNameText(CWString(InfoOf(*def.extra.option).preset));
    button.SetAccessibleName(CWString(def.extra.accessibleName));
}

void rg_my_main_window::StyleFrame(rg_TavenorBiaoQian& frame, const ControlDef& def)
{
    // Heading frames get only font, text and colour; the bar width, guide line and top-line
    // settings apply only to other frames.
    const bool heading = def.extra.heading;
    frame.SetFont(CWString(heading ? kHeadingFont : kFont));
    frame.SetText(CWString(def.text));
    frame.SetColour(heading ? 0xFF0090 : 0x8050FF);
    if (heading)
        return;
    frame.SetBarWidth(1);
    frame.SetGuideLine(0);
    frame.SetTopLineShort(false);
}

void rg_my_main_window::StyleList(rg_TavenorZuGeKuang1& list, const ControlDef& def)
{
    list.SetFont(CWString(kFont));
    list.SetCaption(CWString(def.text));
    list.SetAccessibleName(CWString(def.extra.accessibleName));
    // The list's items all come from one string.
    list.SetListOnly();
    list.SetItems(CWString(def.extra.items));
}

void rg_my_main_window::StyleEdit(rg_edit_box& box, const ControlDef& def)
{
    box.SetFont(CWString(kFont));
    box.SetText(CWString(def.text));
}

void rg_my_main_window::StylePanelChild(CWinControl& control, const ControlDef& def)
{
    if (def.kind == ControlKind::Panel)
        FillBackground(control.Widget(), def.extra.background);
    if (def.kind == ControlKind::Banner)
        m_banner.SetHomePage(BrandAddress::kProductPage);
    const bool takesPanelColour = def.kind == ControlKind::CheckBox || def.kind == ControlKind::RadioBox
        || def.kind == ControlKind::Label;
    // Check boxes, radio boxes and labels inside a panel take the panel's background. A check
    // box's own background is applied afterwards, so it wins over the panel's.
    if (takesPanelColour && IsPanel(def.parent))
        FillBackground(control.Widget(), DefOf(def.parent)->extra.background);
    // A label's own background is its own drawing's (see Style).
    if (def.kind == ControlKind::CheckBox && def.extra.background != kNoColour)
        FillBackground(control.Widget(), def.extra.background);
    if (def.kind == ControlKind::Label && def.extra.align == TextAlign::Centre) {
        if (auto* label = qobject_cast<QLabel*>(control.Widget()))
            label->setAlignment(Qt::AlignCenter);
    }
    // Only edit boxes go on. The Left alignment gives left and vertically centred text; any other
    // alignment centres it. A placeholder cue is set only when non-empty.
    if (def.kind != ControlKind::EditBox)
        return;
    if (QLineEdit* line = LineOf(control.Widget())) {
        line->setAlignment(def.extra.align == TextAlign::Left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        const std::u16string_view cue = def.extra.cue;
        if (!cue.empty())
            line->setPlaceholderText(QString::fromUtf16(cue.data(), static_cast<qsizetype>(cue.size())));
    }
}

void rg_my_main_window::SetInitialState(const ControlDef& def)
{
    switch (def.kind) {
    case ControlKind::CheckBox:
    // Checked only when initial is exactly 1; any other value leaves the box unchecked. For lists,
    // initial is used directly as the selected index.
    case ControlKind::RadioBox: CheckButton(def.id).SetChecked(def.initial == 1); break;
    case ControlKind::List:
        List(def.id).SetSelectedIndex(def.initial);
        if (def.extra.itemIcon)
            List(def.id).LoadItemIcon();
        break;
    default: break;
    }
}

void rg_my_main_window::BindHandler(const ControlDef& def)
{
    // All check boxes share OnCheckBoxClick, all radio boxes OnRadioClick, and buttons and check
    // marks OnButtonClick, each telling controls apart by the sender. Every edit-box change
    // renames the radio boxes that read its number. Every list, whichever it is, reports to
    // OnInputEncodingChanged.
    switch (def.kind) {
    case ControlKind::CheckBox:
        CheckButton(def.id).Clicked.Bind(m_receiver, 0,
            [this](CWinControl& sender, int32_t) { return OnCheckBoxClick(sender); });
        break;
    case ControlKind::RadioBox:
        CheckButton(def.id).Clicked.Bind(m_receiver, 0,
            [this](CWinControl& sender, int32_t) { return OnRadioClick(sender); });
        break;
    case ControlKind::Button:
    case ControlKind::CheckMark:
        Button(def.id).SetClickedHandler(
            [this](rg_TavenorAnNiu1& sender, int32_t) { return OnButtonClick(sender); }, m_receiver, 0);
        break;
    case ControlKind::EditBox:
        EditBox(def.id).ContentChanged.Bind(m_receiver, 0, [this](CWinControl& sender, int32_t) {
            NameRadiosReadWith(sender.Id());
            return 0;
        });
        break;
    case ControlKind::List:
        List(def.id).SetSelectionChangedHandler(
            [this](rg_TavenorZuGeKuang1& sender, int32_t) { return OnInputEncodingChanged(sender); }, m_receiver);
        break;
    default: break;
    }
}
