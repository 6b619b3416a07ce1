#include "app/MainWindow.h"

#include <initializer_list>

namespace {

bool IsIn(int32_t id, std::initializer_list<int32_t> ids)
{
    for (int32_t candidate : ids) {
        if (candidate == id)
            return true;
    }
    return false;
}

}

void rg_my_main_window::Enable(int32_t id, bool enabled)
{
    const ControlDef* def = DefOf(id);
    if (def->kind == ControlKind::Button || def->kind == ControlKind::CheckMark) {
        rg_TavenorAnNiu1& button = Button(id);
        if ((button.State == ButtonState::Disabled) == !enabled)
            return;
        button.State = enabled ? ButtonState::Normal : ButtonState::Disabled;
        button.Redraw();
        return;
    }
    if (def->kind == ControlKind::List) {
        List(id).SetDisabled(!enabled);
        return;
    }
    Control(id)->SetEnabled(enabled);
}

int32_t rg_my_main_window::OnInputEncodingChanged(CWinControl& sender)
{
    if (sender.Id() != ControlId::InputEncoding)
        return 0;
    const int32_t index = List(ControlId::InputEncoding).GetSelectedIndex();
    ApplyRawInputRule(index == m_run.State().encodings.RawInputIndex);
    return 0;
}

void rg_my_main_window::ApplyRawInputRule(bool raw)
{
    for (int32_t id : { 193, 182, 194, 188, 141 })
        Enable(id, !raw);
    Enable(ControlId::OutputEncoding, !raw);
    OnRadioClick(*Control(141));
    for (int32_t id : { 200, 210, 217, 206, 207, 190, 213, 172, 191, 105 })
        Enable(id, !raw);
    for (int32_t id : { 194, 188, 190, 213, 206, 172, 191, 181 })
        OnCheckBoxClick(*Control(id));
    for (int32_t id : { 132, 224, 227, 230 })
        Enable(id, !raw);
    OnRadioClick(*Control(224));
}

int32_t rg_my_main_window::OnRadioClick(CWinControl& sender)
{
    const ControlDef* def = DefOf(sender.Id());
    if (!def || def->kind != ControlKind::RadioBox)
        return 0;
    auto checked = [this](int32_t id) { return CheckButton(id).HasWindow() && CheckButton(id).IsChecked(); };
    switch (def->parent) {
    case ControlId::Between:
        Enable(ControlId::MiddleString, IsCheckedAndUsable(141));
        Enable(ControlId::MiddleFile, IsCheckedAndUsable(140));
        break;
    case ControlId::AggregateTitles:
        Enable(ControlId::MainTitle, checked(199));
        Enable(ControlId::SubTitle, checked(199));
        Enable(197, checked(212));
        Enable(196, checked(212) || checked(199) || checked(201) || checked(217) || checked(210));
        break;
    case ControlId::SplitMode: ApplySplitModeRule(); break;
    case ControlId::SplitNaming:
        for (int32_t id : { 134, 136, 135 })
            Enable(id, checked(ControlId::SplitCustomTitle));
        break;
    default: break;
    }
    return 0;
}

void rg_my_main_window::ApplySplitModeRule()
{
    const auto checked = [this](int32_t id) { return CheckButton(id).HasWindow() && CheckButton(id).IsChecked(); };
    Enable(226, checked(234));
    Enable(225, IsCheckedAndUsable(235));
    Enable(233, checked(235));
    Enable(223, IsCheckedAndUsable(224));
    for (int32_t id : { 221, 231, 237 })
        Enable(id, IsUsable(223));
    Enable(236, IsCheckedAndUsable(227));
    Enable(229, IsUsable(236));
    Enable(ControlId::Separator, IsCheckedAndUsable(230));
    Enable(232, IsUsable(ControlId::Separator));
}

int32_t rg_my_main_window::OnCheckBoxClick(CWinControl& sender)
{
    const auto checked = [this](int32_t id) { return CheckButton(id).HasWindow() && CheckButton(id).IsChecked(); };
    ApplyPanelRule(181, ControlId::KeywordSettings);
    const int32_t id = sender.Id();
    if (IsIn(id, { 114, 109 })) {
        Enable(112, checked(114) || checked(109));
    } else if (id == 111) {
        Enable(ControlId::NumberFormat, checked(111));
    } else if (id == 172) {
        Enable(171, IsCheckedAndUsable(172));
    } else if (id == 118) {
        Enable(116, checked(118));
    } else if (id == 206) {
        for (int32_t target : { 205, 209, 208 })
            Enable(target, IsCheckedAndUsable(206));
    } else if (id == 191) {
        ApplyPanelRule(191, ControlId::NumberingSettings);
    } else if (id == 190) {
        ApplyPanelRule(190, ControlId::ExtractionSettings);
    } else if (id == 194) {
        ApplyPanelRule(194, ControlId::SentenceSettings);
    } else if (id == 188) {
        ApplyPanelRule(188, ControlId::PinyinSettings);
    } else if (id == 149) {
        Enable(150, checked(149));
        Enable(151, IsUsable(150));
        Enable(148, IsUsable(151));
    } else if (id == 213) {
        for (int32_t target : { 214, 215, 218 })
            Enable(target, IsCheckedAndUsable(213));
    }
    return 0;
}

void rg_my_main_window::ApplyPanelRule(int32_t checkBox, int32_t settingsButton)
{
    const bool usable = IsCheckedAndUsable(checkBox);
    if (!usable && Button(settingsButton).GetCaption() == CWString(u"关闭"))
        OnButtonClick(Button(settingsButton));
    Enable(settingsButton, usable);
}
