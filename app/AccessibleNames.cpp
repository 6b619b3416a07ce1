#include "app/MainWindow.h"

#include <algorithm>

// What a screen reader calls the controls whose caption alone does not say
// what they are. Read from the control table, never written here.

void rg_my_main_window::NameForScreenReaders(const ControlDef& def)
{
    switch (def.kind) {
    case ControlKind::EditBox: EditBox(def.id).SetAccessibleName(CWString(def.extra.accessibleName)); break;
    case ControlKind::RadioBox: NameAfterWholeCaption(def); break;
    case ControlKind::Button:
        if (def.extra.opens != 0)
            NameAfterWhatItSetsUp(def.id);
        break;
    default: break;
    }
}

void rg_my_main_window::NameAfterWholeCaption(const ControlDef& radio)
{
    if (radio.extra.captionGoesOn.front() == 0)
        return;
    CWString caption(radio.text);
    for (const int32_t id : radio.extra.captionGoesOn) {
        if (id == 0)
            continue;
        caption += u" ";
        caption += IsOfKind(id, ControlKind::EditBox) ? EditBox(id).Text() : CWString(DefOf(id)->text);
    }
    CheckButton(radio.id).SetAccessibleName(caption);
}

void rg_my_main_window::NameRadiosReadWith(int32_t editBox)
{
    for (const ControlDef& def : kControls) {
        if (std::ranges::find(def.extra.captionGoesOn, editBox) != def.extra.captionGoesOn.end())
            NameAfterWholeCaption(def);
    }
}

void rg_my_main_window::NameAfterWhatItSetsUp(int32_t settingsButton)
{
    rg_TavenorAnNiu1& button = Button(settingsButton);
    const ControlDef& box = *DefOf(CheckBoxOfSettings(settingsButton));
    // The caption follows: "设置" while the panel is closed, "关闭" while it is open.
    button.SetAccessibleName(CWString(box.text) + u" " + button.GetCaption());
}
