#include "app/MainWindow.h"

#include "platform/EndSignals.h"
#include "platform/Host.h"
#include "services/ControlBinder.h"
#include "services/SettingsStore.h"

#include <map>
#include <vector>

SettingsSaveResult rg_my_main_window::BindSettings(int32_t mode)
{
    rg_TavenorMFCZuJianPeiZhiLei& store = SettingsStore();
    store.Mode = mode;
    for (const OptionInfo& info : AllOptions()) {
        // The pinyin ratio starts from its preset at every start.
        if (info.section.empty())
            continue;
        if (store.CurrentSection != CWString(info.section))
            store.CurrentSection = CWString(info.section);
        BindOption(info);
    }
    if (mode != 0)
        return store.TrySave(CWString());
    KeepOneRadioPerGroup();
    ApplyRulesAfterLoad();
    // The numbers that a radio box's name reads were loaded without an edit.
    for (const ControlDef& def : kControls)
        NameAfterWholeCaption(def);
    return {};
}

// Settings that could not be saved are gone at the next start: the user
// learns which file and why before the window goes. When an end signal
// ends the program nobody reads a box (it would be answered as Esc at
// once): the error stream, which a session log keeps, says it instead.
void rg_my_main_window::TellIfNotSaved(const SettingsSaveResult& result)
{
    if (result.Saved())
        return;
    if (EndSignalArrived()) {
        WriteErrorLine(u"lumaset: " + result.OneLine());
        return;
    }
    ShowMessageBox(result.BoxText(), u"信息:", MessageStyle::IconInformation);
}

void rg_my_main_window::BindOption(const OptionInfo& info)
{
    rg_TavenorMFCZuJianPeiZhiLei& store = SettingsStore();
    // The key is always the table's: a caption that a run changes never moves it.
    const CWString key(info.key);
    const int32_t id = ControlOf(info.option);
    switch (info.kind) {
    case OptionKind::RadioBox: store.BindRadioBox(CheckButton(id), key); break;
    case OptionKind::CheckBox: store.BindCheckBox(CheckButton(id), key); break;
    case OptionKind::EditBox: store.BindEditBox(EditBox(id), key); break;
    case OptionKind::ComboBox: store.BindComboBox(List(id), key); break;
    case OptionKind::CheckMark: store.BindTavenorCheckMark(CheckMark(id), key); break;
    case OptionKind::Button: store.BindTavenorButton(Button(id), key, 0); break;
    case OptionKind::LongTextButton: store.BindTavenorButton(Button(id), key, 1); break;
    }
}

// A file from an older version or edited by hand may check two boxes of a
// group, or none: the first box the file checks wins, else the default.
void rg_my_main_window::KeepOneRadioPerGroup()
{
    std::map<int32_t, std::vector<int32_t>> groups;
    for (const OptionControl& entry : OptionControls()) {
        const ControlDef* def = DefOf(entry.id);
        if (def->kind == ControlKind::RadioBox)
            groups[def->parent].push_back(entry.id);
    }
    for (const auto& [parent, members] : groups) {
        int32_t chosen = 0;
        for (int32_t id : members) {
            if (chosen == 0 && CheckButton(id).IsChecked())
                chosen = id;
        }
        for (int32_t id : members) {
            if (chosen == 0 && DefOf(id)->initial == 1)
                chosen = id;
        }
        for (int32_t id : members)
            CheckButton(id).SetChecked(id == chosen);
    }
}

void rg_my_main_window::ApplyRulesAfterLoad()
{
    OnInputEncodingChanged(List(ControlId::InputEncoding));
    OnRadioClick(*Control(ControlId::TitleFileName));
    OnRadioClick(*Control(ControlId::PartNameNumbered));
    OnCheckBoxClick(*Control(ControlId::RebuildParagraphs));
    OnCheckBoxClick(*Control(ControlId::PinyinUseFormat));
    OnRadioClick(*Control(ControlId::TitleFolderShortName));
    OnCheckBoxClick(*Control(ControlId::DeleteLineHeads));
    OnCheckBoxClick(*Control(ControlId::UseNumberFormat));
}
