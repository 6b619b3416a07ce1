#pragma once

#include "services/ControlBinding.h"
#include "services/SettingsStore.h"
#include "services/TypedSettings.h"
#include "text/TypedMaps.h"

#include <cstdint>
#include <string_view>

// Saves window controls into the current section of the settings and restores
// them, one operation per kind of control, both directions in one call: Mode
// 0 loads (the control takes the stored value, its current state being the
// default), any other Mode saves (the store takes the control's state).
//
// A control's key is a word for its kind ("编辑框", "组合框", "选择框",
// "单选框", "Tavenor选中框", "Tavenor按钮") followed by the key given, or with
// an empty key by its caption as first bound: later caption changes keep the key.
class rg_TavenorMFCZuJianPeiZhiLei : public Object<rg_TavenorMFCZuJianPeiZhiLei, rg_TavenorPeiZhiLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorMFCZuJianPeiZhiLei";

    // The text, line breaks kept.
    void BindEditBox(EditBoxBinding& box, const CWString& key);
    // The selected index (-1: none); in colour mode only the colour, under the key + ".颜色".
    void BindComboBox(ComboBoxBinding& box, const CWString& key);
    // The check state as "真"/"假"; a control without a window reads as not
    // checked and is left alone on load.
    void BindCheckBox(CheckButtonBinding& box, const CWString& key);
    void BindRadioBox(CheckButtonBinding& button, const CWString& key);
    // The check state; a change on load repaints the mark.
    void BindTavenorCheckMark(CheckMarkBinding& mark, const CWString& key);
    // The data text: with `longText` nonzero in a side file, else in the settings file.
    void BindTavenorButton(DataButtonBinding& button, const CWString& key, int32_t longText);

    bool IsEqual(const CBaseObject& other) const override;

    rg_BianZhengShuDaoWenBenXingHaXiBiao ControlKeys;
    int32_t Mode = 0;

    FRAME_FIELDS(ControlKeys, Mode)

private:
    CWString FullKey(const ControlBinding& control, std::u16string_view kindWord, const CWString& key);
    void BindCheckButton(CheckButtonBinding& button, std::u16string_view kindWord, const CWString& key);
    bool IsSaving() const { return Mode != 0; }
};
