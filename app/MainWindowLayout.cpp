#include "app/MainWindow.h"

#include "components/BrandTexts.h"

#include "gui/ColourRef.h"
#include "gui/DpiScale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {

constexpr std::u16string_view kFont = u"微软雅黑, 11, 0, 0, 0, 0, 0";
constexpr std::u16string_view kHeadingFont = u"微软雅黑, 12, 0, 0, 0, 0, 0";
constexpr uint32_t kSystemFace = 0xFF000000;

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

QLineEdit* LineOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    return widget->findChild<QLineEdit*>();
}

std::u16string_view CueBanner(int32_t id)
{
    switch (id) {
    case ControlId::TitleFormat: return u"可以使用[主标题]和[副标题]自定义组合，留空默认";
    case ControlId::FileNameMaxLength: return u"留空或0为不限长";
    default: return {};
    }
}

bool IsCentredLabel(int32_t id)
{
    return id == ControlId::ParagraphCountDash || id == ControlId::SentenceCountTo || id == ControlId::BatchCountTo
        || id == ControlId::LineCountTo || id == ControlId::CharCountTo;
}

bool IsOnSystemFace(int32_t id)
{
    return id == ControlId::FolderPerFile || id == ControlId::CommonOutputFolder || id == ControlId::SplitTrimLines;
}

bool IsPanel(int32_t id)
{
    const ControlDef* def = DefOf(id);
    return def && def->kind == ControlKind::Panel;
}

}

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
    CWinControl& control = *Control(def.id);
    Style(def);
    CWinControl* parent = def.parent == kForm ? static_cast<CWinControl*>(this) : Control(def.parent);
    // Panels appear only where their button opens them.
    if (def.kind == ControlKind::Panel)
        control.SetVisible(false);
    control.Create(parent, ScaleByDpi(def.x), ScaleByDpi(def.y), ScaleByDpi(def.width), ScaleByDpi(def.height),
        def.id);
    SetInitialState(def);
    const std::u16string_view tooltip = TooltipOf(def.id);
    if (!tooltip.empty())
        control.SetTooltip(CWString(tooltip));
    StylePanelChild(control, def);
    BindHandler(def);
}

void rg_my_main_window::Style(const ControlDef& def)
{
    CWinControl& control = *Control(def.id);
    const CWString text(def.text);
    switch (def.kind) {
    case ControlKind::Button:
    case ControlKind::CheckMark: StyleButton(Button(def.id), def); break;
    case ControlKind::Frame: StyleFrame(*static_cast<rg_TavenorBiaoQian*>(&control), def); break;
    case ControlKind::List: StyleList(List(def.id), def); break;
    case ControlKind::EditBox: StyleEdit(EditBox(def.id), def); break;
    case ControlKind::Panel:
    case ControlKind::Banner: break;
    case ControlKind::Label:
        if (def.id == ControlId::FileFilterLabel)
            static_cast<rg_label13&>(control).SetBackColour(0xFFFFFF);
        if (def.id == ControlId::TitleFormatLabel)
            static_cast<rg_label13&>(control).SetTextColour(0xFF8800);
        [[fallthrough]];
    default:
        control.SetCaption(text);
        control.SetFont(CWString(kFont));
    }
}

void rg_my_main_window::StyleButton(rg_TavenorAnNiu1& button, const ControlDef& def)
{
    const ButtonLook look = LookOf(def.id);
    if (!look.font.empty())
        button.SetFont(CWString(look.font));
    button.SetCaption(CWString(def.text));
    if (def.kind == ControlKind::CheckMark)
        button.SetFaceAndBorderColours(0xFFFFFF);
    if (look.normalFaceAndBorder != 0xFFFFFFFF) {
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
    if (const std::optional<Option> option = OptionOf(def.id))
        button.SetNameText(CWString(InfoOf(*option).preset));
}

void rg_my_main_window::StyleFrame(rg_TavenorBiaoQian& frame, const ControlDef& def)
{
    const bool heading = def.id == ControlId::SplitHeading || def.id == ControlId::AggregateHeading;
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
    list.SetListOnly();
    list.SetItems(CWString(ListItemsOf(def.id)));
}

void rg_my_main_window::StyleEdit(rg_edit_box& box, const ControlDef& def)
{
    box.SetFont(CWString(kFont));
    box.SetText(CWString(def.text));
}

void rg_my_main_window::StylePanelChild(CWinControl& control, const ControlDef& def)
{
    if (def.kind == ControlKind::Panel)
        FillBackground(control.Widget(), PanelColour(def.id));
    if (def.kind == ControlKind::Banner)
        m_banner.SetHomePage(BrandAddress::kProductPage);
    const bool takesPanelColour = def.kind == ControlKind::CheckBox || def.kind == ControlKind::RadioBox
        || def.kind == ControlKind::Label;
    if (takesPanelColour && IsPanel(def.parent))
        FillBackground(control.Widget(), PanelColour(def.parent));
    if (IsOnSystemFace(def.id))
        FillBackground(control.Widget(), kSystemFace);
    if (def.kind == ControlKind::Label && IsCentredLabel(def.id)) {
        if (auto* label = qobject_cast<QLabel*>(control.Widget()))
            label->setAlignment(Qt::AlignCenter);
    }
    if (def.kind != ControlKind::EditBox)
        return;
    if (QLineEdit* line = LineOf(control.Widget())) {
        line->setAlignment(def.id == ControlId::TitleFormat ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        const std::u16string_view cue = CueBanner(def.id);
        if (!cue.empty())
            line->setPlaceholderText(QString::fromUtf16(cue.data(), static_cast<qsizetype>(cue.size())));
    }
}

void rg_my_main_window::SetInitialState(const ControlDef& def)
{
    switch (def.kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioBox: CheckButton(def.id).SetChecked(def.initial == 1); break;
    case ControlKind::List:
        List(def.id).SetSelectedIndex(def.initial);
        if (ShowsItemIcon(def.id))
            List(def.id).LoadItemIcon();
        break;
    default: break;
    }
}

void rg_my_main_window::BindHandler(const ControlDef& def)
{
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
    case ControlKind::List:
        List(def.id).SetSelectionChangedHandler(
            [this](rg_TavenorZuGeKuang1& sender, int32_t) { return OnInputEncodingChanged(sender); }, m_receiver);
        break;
    default: break;
    }
}
