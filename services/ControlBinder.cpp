/*
 * Binds controls to settings keys for saving and restoring. FullKey builds each key, caching the
 * caption-based ones by control address in ControlKeys. Each Bind method then writes or reads
 * depending on Mode. On a load the control's present state is the default, so a key that was never
 * stored leaves the control as it is.
 */
#include "services/ControlBinder.h"

#include <cstdint>

bool rg_TavenorMFCZuJianPeiZhiLei::IsEqual(const CBaseObject& other) const
{
    // Which controls were bound is no part of the settings.
    return rg_TavenorPeiZhiLei::IsEqual(other) && Mode == static_cast<const rg_TavenorMFCZuJianPeiZhiLei&>(other).Mode;
}

CWString rg_TavenorMFCZuJianPeiZhiLei::FullKey(const ControlBinding& control, std::u16string_view kindWord,
    const CWString& key)
{
    // A given key is joined to the kind word each time and never cached.
    if (!key.IsEmpty())
        return CWString(kindWord) + key;
    // With no key given, the control's address picks its cache slot. Example: a check box
    // captioned "自动保存" gets "选择框自动保存" once, and keeps it after the caption changes.
    CWString& cached = ControlKeys.At(static_cast<int64_t>(reinterpret_cast<intptr_t>(&control)));
    if (cached.IsEmpty())
        cached = CWString(kindWord) + control.KeyCaption();
    return cached;
}

void rg_TavenorMFCZuJianPeiZhiLei::BindEditBox(EditBoxBinding& box, const CWString& key)
{
    CWString fullKey = FullKey(box, u"编辑框", key);
    if (IsSaving())
        WriteText(fullKey, box.Text());
    else
        box.SetText(ReadText(fullKey, box.Text()));
}

void rg_TavenorMFCZuJianPeiZhiLei::BindComboBox(ComboBoxBinding& box, const CWString& key)
{
    CWString fullKey = FullKey(box, u"组合框", key);
    // In colour mode only the colour is stored, under the key plus ".颜色", for example "组合框背景.颜色".
    // The selected index is neither saved nor restored.
    if (box.ColourMode() > 0) {
        CWString colourKey = fullKey + u".颜色";
        if (IsSaving())
            WriteInt(colourKey, box.GetColourValue());
        else
            box.SetColourValue(ReadInt(colourKey, box.GetColourValue()));
        return;
    }
    if (IsSaving())
        WriteInt(fullKey, box.GetSelectedIndex());
    else
        box.SetSelectedIndex(ReadInt(fullKey, box.GetSelectedIndex()));
}

void rg_TavenorMFCZuJianPeiZhiLei::BindCheckButton(CheckButtonBinding& button, std::u16string_view kindWord,
    const CWString& key)
{
    CWString fullKey = FullKey(button, kindWord, key);
    // A button without a window is saved as unchecked, and on load it reads with that default.
    bool checked = button.HasWindow() && button.IsChecked();
    if (IsSaving()) {
        WriteBool(fullKey, checked);
        return;
    }
    bool stored = ReadBool(fullKey, checked);
    if (button.HasWindow())
        button.SetChecked(stored);
}

void rg_TavenorMFCZuJianPeiZhiLei::BindCheckBox(CheckButtonBinding& box, const CWString& key)
{
    BindCheckButton(box, u"选择框", key);
}

void rg_TavenorMFCZuJianPeiZhiLei::BindRadioBox(CheckButtonBinding& button, const CWString& key)
{
    BindCheckButton(button, u"单选框", key);
}

void rg_TavenorMFCZuJianPeiZhiLei::BindTavenorCheckMark(CheckMarkBinding& mark, const CWString& key)
{
    CWString fullKey = FullKey(mark, u"Tavenor选中框", key);
    bool checked = mark.IsChecked();
    if (IsSaving()) {
        WriteBool(fullKey, checked);
        return;
    }
    bool stored = ReadBool(fullKey, checked);
    // SetChecked paints nothing, so a changed state needs an explicit Redraw. An unchanged one
    // skips the repaint.
    if (stored != checked) {
        mark.SetChecked(stored);
        mark.Redraw();
    }
}

void rg_TavenorMFCZuJianPeiZhiLei::BindTavenorButton(DataButtonBinding& button, const CWString& key, int32_t longText)
{
    CWString fullKey = FullKey(button, u"Tavenor按钮", key);
    if (IsSaving()) {
        if (longText != 0)
            WriteLongText(fullKey, button.DataText());
        else
            WriteText(fullKey, button.DataText());
        return;
    }
    // Loading must use the same longText as saving, because the long and plain forms read from
    // different places.
    button.SetDataText(longText != 0 ? ReadLongText(fullKey, button.DataText()) : ReadText(fullKey, button.DataText()));
}
