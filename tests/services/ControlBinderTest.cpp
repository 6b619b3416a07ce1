/*
 * Checks rg_TavenorMFCZuJianPeiZhiLei, which binds controls to a settings file. With Mode kSave,
 * each Bind call writes the control's value under a key made of a kind prefix plus the caption or
 * an explicit key. With Mode kLoad, it reads that key back into the control. Fake controls
 * implement each binding interface and count the calls the binder makes. Every test works on a
 * temporary settings file in one section, and Stored reads values back with a marker for absent
 * keys.
 */
#include "services/ControlBinder.h"

#include "tests/support/TempFolder.h"

#include <vector>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Counts SetText calls so a test can see the binder set the text even when it is unchanged.
class FakeEditBox : public EditBoxBinding {
public:
    FakeEditBox(CWString caption, CWString text) : caption(std::move(caption)), text(std::move(text)) { }
    CWString KeyCaption() const override { return caption; }
    CWString Text() const override { return text; }
    void SetText(const CWString& value) override
    {
        text = value;
        ++setCount;
    }

    CWString caption;
    CWString text;
    int setCount = 0;
};

class FakeComboBox : public ComboBoxBinding {
public:
    FakeComboBox(CWString caption, int32_t items) : caption(std::move(caption)), items(items) { }
    CWString KeyCaption() const override { return caption; }
    int32_t ColourMode() const override { return colourMode; }
    // Reports -1 for any selection outside 0 to items-1, so selected 9 with 6 items reads as no
    // selection.
    int32_t GetSelectedIndex() const override { return selected >= 0 && selected < items ? selected : -1; }
    void SetSelectedIndex(int32_t index) override { selected = index; }
    int32_t GetColourValue() const override { return colour; }
    void SetColourValue(int32_t value) override { colour = value; }

    CWString caption;
    int32_t items = 0;
    int32_t colourMode = 0;
    int32_t selected = -1;
    int32_t colour = 0;
};

// A check box, or a radio button of an exclusive group: checking one clears the others.
class FakeCheckButton : public CheckButtonBinding {
public:
    explicit FakeCheckButton(CWString caption, bool checked = false) : caption(std::move(caption)), checked(checked) { }
    CWString KeyCaption() const override { return caption; }
    bool HasWindow() const override { return hasWindow; }
    bool IsChecked() const override { return checked; }
    void SetChecked(bool value) override
    {
        // Clearing the whole group before setting this button keeps at most one member checked, so
        // the order of the binder's SetChecked calls decides the result.
        if (value && group) {
            for (FakeCheckButton* other : *group)
                other->checked = false;
        }
        checked = value;
    }

    CWString caption;
    bool checked = false;
    bool hasWindow = true;
    std::vector<FakeCheckButton*>* group = nullptr;
};

class FakeCheckMark : public CheckMarkBinding {
public:
    explicit FakeCheckMark(CWString caption) : caption(std::move(caption)) { }
    CWString KeyCaption() const override { return caption; }
    bool IsChecked() const override { return checked; }
    void SetChecked(bool value) override { checked = value; }
    void Redraw() override { ++redraws; }

    CWString caption;
    bool checked = false;
    int redraws = 0;
};

class FakeDataButton : public DataButtonBinding {
public:
    FakeDataButton(CWString caption, CWString data) : caption(std::move(caption)), data(std::move(data)) { }
    CWString KeyCaption() const override { return caption; }
    CWString DataText() const override { return data; }
    void SetDataText(const CWString& text) override { data = text; }

    CWString caption;
    CWString data;
};

// Values of the binder's Mode field: 1 writes controls to the store, and 0 reads the store into
// controls.
constexpr int32_t kSave = 1;
constexpr int32_t kLoad = 0;

class ControlBinder : public ::testing::Test {
protected:
    void SetUp() override { Open(binder); }

    void Open(rg_TavenorMFCZuJianPeiZhiLei& store)
    {
        // Every store opened here reads the same file and uses the same section, so a second
        // binder sees what the first one saved.
        store.Load(path, 2);
        store.CurrentSection = u"主界面.聚合设置v2";
    }

    // The <missing> default tells an absent key apart from a stored empty string.
    CWString Stored(const CWString& key) { return binder.ReadValue(binder.CurrentSection, key, u"<missing>"); }

    TempFolder temp;
    CWString path = temp.Path(u"软件配置.ini");
    rg_TavenorMFCZuJianPeiZhiLei binder;
};

}

// One control of every kind, as an option panel holds them, bound without keys.
struct Panel {
    // Empty keys make each key come from the caption; the last argument 1 on longButton sends its
    // text to a side file instead of the settings file.
    void Bind(rg_TavenorMFCZuJianPeiZhiLei& binder)
    {
        binder.BindEditBox(edit, u"");
        binder.BindComboBox(combo, u"");
        binder.BindCheckBox(check, u"");
        binder.BindRadioBox(radio, u"");
        binder.BindTavenorCheckMark(mark, u"");
        binder.BindTavenorButton(button, u"", 0);
        binder.BindTavenorButton(longButton, u"", 1);
    }

    FakeEditBox edit { u"篇数1", u"" };
    FakeComboBox combo { u"摘取位置", 4 };
    FakeCheckButton check { u"随机文件顺序" };
    FakeCheckButton radio { u"文件夹内全部聚合" };
    FakeCheckMark mark { u"删除原文件" };
    FakeDataButton button { u"主标题", u"" };
    FakeDataButton longButton { u"副标题", u"" };
};

TEST_F(ControlBinder, EveryControlKindRoundTripsThroughTheSettingsFile)
{
    Panel saved;
    saved.edit.text = u"3\r\n4";
    saved.combo.selected = 2;
    saved.check.checked = true;
    saved.radio.checked = true;
    saved.mark.checked = true;
    saved.button.data = u"标题一\r\n标题二";
    saved.longButton.data = u"副一\r\n副二";
    binder.Mode = kSave;
    saved.Bind(binder);
    // Save writes the collected values to the file and returns 1.
    EXPECT_EQ(binder.Save(u""), 1);

    // Line breaks become 0x1E in the stored text, so 3\r\n4 is saved as 3, 0x1E, 4.
    EXPECT_EQ(Stored(u"编辑框篇数1"), CWString(u"3\x1E" u"4"));
    EXPECT_EQ(Stored(u"组合框摘取位置"), CWString(u"2"));
    // Each key is a kind prefix plus the caption, and a checked box stores 真.
    EXPECT_EQ(Stored(u"选择框随机文件顺序"), CWString(u"真"));
    EXPECT_EQ(Stored(u"单选框文件夹内全部聚合"), CWString(u"真"));
    EXPECT_EQ(Stored(u"Tavenor选中框删除原文件"), CWString(u"真"));
    EXPECT_EQ(Stored(u"Tavenor按钮主标题"), CWString(u"标题一\x1E标题二"));
    EXPECT_EQ(Stored(u"Tavenor按钮副标题"), CWString(u"<missing>")) << "a long text stays out of the settings file";
    // The side file sits in an ini folder beside the settings file, is named [section]key, and
    // keeps the text's bytes with their CRLF line breaks.
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"ini/[主界面.聚合设置v2]Tavenor按钮副标题")),
        CByteBuffer::FromTextChars(u"副一\r\n副二").Vector());

    rg_TavenorMFCZuJianPeiZhiLei restored;
    Open(restored);
    Panel loaded;
    restored.Mode = kLoad;
    loaded.Bind(restored);
    EXPECT_EQ(loaded.edit.text, saved.edit.text);
    EXPECT_EQ(loaded.combo.selected, 2);
    EXPECT_TRUE(loaded.check.checked);
    EXPECT_TRUE(loaded.radio.checked);
    EXPECT_TRUE(loaded.mark.checked);
    // One redraw, because the mark went from unchecked to checked.
    EXPECT_EQ(loaded.mark.redraws, 1);
    EXPECT_EQ(loaded.button.data, saved.button.data);
    EXPECT_EQ(loaded.longButton.data, saved.longButton.data);
}

TEST_F(ControlBinder, KeyComesFromTheCaptionOfTheFirstBinding)
{
    FakeCheckButton check(u"随机文件顺序", true);
    binder.Mode = kSave;
    binder.BindCheckBox(check, u"");
    // The key was fixed at the first binding, so the second bind writes 假 under the earlier
    // caption's key.
    check.caption = u"另一个标题";
    check.checked = false;
    binder.BindCheckBox(check, u"");
    EXPECT_EQ(Stored(u"选择框随机文件顺序"), CWString(u"假"));
    EXPECT_EQ(Stored(u"选择框另一个标题"), CWString(u"<missing>"));

    // The same explicit key under two kinds of control: two values.
    FakeEditBox edit(u"", u"text");
    // Edit box and check box get different prefixes, so the shared key 替换格式 holds two separate
    // values.
    binder.BindEditBox(edit, u"替换格式");
    binder.BindCheckBox(check, u"替换格式");
    EXPECT_EQ(Stored(u"编辑框替换格式"), CWString(u"text"));
    EXPECT_EQ(Stored(u"选择框替换格式"), CWString(u"假"));
}

TEST_F(ControlBinder, MissingKeysLeaveTheControlsAsTheyAre)
{
    FakeEditBox edit(u"篇数1", u"3");
    FakeComboBox combo(u"大小单位", 4);
    combo.selected = 1;
    FakeCheckButton check(u"矫正换行", true);
    FakeCheckMark mark(u"遍历子目录");
    mark.checked = true;
    FakeDataButton button(u"主标题", u"preset");
    binder.Mode = kLoad;
    binder.BindEditBox(edit, u"");
    binder.BindComboBox(combo, u"");
    binder.BindCheckBox(check, u"");
    binder.BindTavenorCheckMark(mark, u"");
    binder.BindTavenorButton(button, u"", 1);
    EXPECT_EQ(edit.text, CWString(u"3"));
    // With no key stored, the edit box still gets one SetText call with its own text.
    EXPECT_EQ(edit.setCount, 1) << "the text is set again even when unchanged";
    EXPECT_EQ(combo.selected, 1);
    EXPECT_TRUE(check.checked);
    EXPECT_TRUE(mark.checked);
    EXPECT_EQ(mark.redraws, 0);
    EXPECT_EQ(button.data, CWString(u"preset"));
    EXPECT_EQ(binder.Save(u""), 1);
    // Save after a load that changed nothing creates no file.
    EXPECT_FALSE(fs::exists(temp.Native() / "软件配置.ini")) << "loading changes nothing";
}

TEST_F(ControlBinder, RadioBoxesAreRestoredExactly)
{
    std::vector<FakeCheckButton*> group;
    FakeCheckButton first(u"按份数", true);
    FakeCheckButton second(u"按大小");
    group = { &first, &second };
    first.group = second.group = &group;
    // WriteBool stores under the full key, prefix included.
    binder.WriteBool(u"单选框按份数", false);
    binder.WriteBool(u"单选框按大小", true);
    binder.Mode = kLoad;
    // First round: first gets false, then second.SetChecked(true) clears first, so each ends as
    // stored. Second round: first.SetChecked(true) clears both before setting first, and second
    // then gets false.
    binder.BindRadioBox(first, u"");
    binder.BindRadioBox(second, u"");
    EXPECT_FALSE(first.checked);
    EXPECT_TRUE(second.checked);

    binder.WriteBool(u"单选框按份数", true);
    binder.WriteBool(u"单选框按大小", false);
    binder.BindRadioBox(first, u"");
    binder.BindRadioBox(second, u"");
    EXPECT_TRUE(first.checked);
    EXPECT_FALSE(second.checked);
}

TEST_F(ControlBinder, CheckButtonWithoutWindowReadsAsUncheckedAndIsNotChanged)
{
    FakeCheckButton check(u"删首尾空", true);
    check.hasWindow = false;
    binder.Mode = kSave;
    // Without a window the box reads as unchecked, so 假 is saved although checked is true.
    binder.BindCheckBox(check, u"");
    EXPECT_EQ(Stored(u"选择框删首尾空"), CWString(u"假"));
    binder.WriteBool(u"选择框删首尾空", false);
    binder.Mode = kLoad;
    // Loading skips a box without a window, which leaves it checked despite the stored 假.
    binder.BindCheckBox(check, u"");
    EXPECT_TRUE(check.checked);
}

TEST_F(ControlBinder, ComboBoxStoresItsIndexOrOnlyItsColour)
{
    FakeComboBox combo(u"输入编码", 6);
    binder.Mode = kSave;
    binder.BindComboBox(combo, u"");
    EXPECT_EQ(Stored(u"组合框输入编码"), CWString(u"-1")) << "no selection";
    combo.selected = 9;
    binder.BindComboBox(combo, u"");
    EXPECT_EQ(Stored(u"组合框输入编码"), CWString(u"-1")) << "a selection past the items";

    binder.Mode = kLoad;
    combo.selected = 3;
    // The stored -1 is applied as it is, clearing the selection of 3.
    binder.BindComboBox(combo, u"");
    EXPECT_EQ(combo.GetSelectedIndex(), -1);

    FakeComboBox colours(u"颜色", 8);
    colours.colourMode = 1;
    colours.colour = 0x336699;
    binder.Mode = kSave;
    binder.BindComboBox(colours, u"");
    // In colour mode only the colour is stored, as a decimal number (0x336699 is 3368601), under a
    // key with .颜色 appended; the index key is not written.
    EXPECT_EQ(Stored(u"组合框颜色.颜色"), CWString(u"3368601"));
    EXPECT_EQ(Stored(u"组合框颜色"), CWString(u"<missing>"));
    colours.colour = 0;
    binder.Mode = kLoad;
    binder.BindComboBox(colours, u"");
    EXPECT_EQ(colours.colour, 0x336699);
}

TEST_F(ControlBinder, CheckMarkRepaintsOnlyWhenItsStateChanges)
{
    FakeCheckMark mark(u"删除原文件");
    binder.WriteBool(u"Tavenor选中框删除原文件", false);
    binder.Mode = kLoad;
    // The stored false equals the current state, so there is no redraw.
    binder.BindTavenorCheckMark(mark, u"");
    EXPECT_EQ(mark.redraws, 0);
    binder.WriteBool(u"Tavenor选中框删除原文件", true);
    binder.BindTavenorCheckMark(mark, u"");
    EXPECT_TRUE(mark.checked);
    EXPECT_EQ(mark.redraws, 1);
}

TEST_F(ControlBinder, LongTextSideFileIsCreatedOnlyByAChangedText)
{
    CWString sideFile = temp.Path(u"ini/[主界面.聚合设置v2]Tavenor按钮聚合的关键词");
    FakeDataButton button(u"聚合的关键词", u"默认");
    binder.Mode = kLoad;
    binder.BindTavenorButton(button, u"", 1);
    binder.Mode = kSave;
    // Saving the text that the load left untouched writes no side file; only after the text
    // changes is the side file written, with its CRLF kept.
    binder.BindTavenorButton(button, u"", 1);
    EXPECT_FALSE(fs::exists(NativePath(sideFile)));
    button.data = u"关键词一\r\n关键词二";
    binder.BindTavenorButton(button, u"", 1);
    EXPECT_EQ(TempFolder::ReadBytes(sideFile), CByteBuffer::FromTextChars(u"关键词一\r\n关键词二").Vector());
}

TEST(SettingsStoreFrame, IsOneBinderOverTheTypedStore)
{
    // SettingsStore returns one shared instance.
    EXPECT_EQ(&SettingsStore(), &SettingsStore());
    rg_TavenorMFCZuJianPeiZhiLei binder;
    // The class info names report the binder and its typed-store base, and IsKindOf places the
    // binder under both base classes.
    EXPECT_EQ(binder.GetClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorMFCZuJianPeiZhiLei");
    EXPECT_EQ(rg_TavenorPeiZhiJiLei::ClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorPeiZhiJiLei");
    EXPECT_TRUE(binder.IsKindOf<rg_TavenorPeiZhiLei>());
    EXPECT_TRUE(binder.IsKindOf<rg_TavenorPeiZhiJiLei>());
    EXPECT_EQ(binder.Mode, 0);

    FakeCheckButton check(u"caption");
    binder.Mode = kSave;
    binder.BindCheckBox(check, u"");
    // Clone copies the file bytes, the one control key recorded by the bind, and Mode; IsEqual
    // compares Mode too, so setting it to 0 on the copy makes them differ.
    auto copy = binder.Clone();
    auto& copied = static_cast<rg_TavenorMFCZuJianPeiZhiLei&>(*copy);
    EXPECT_EQ(copied.IniBytes, binder.IniBytes);
    EXPECT_EQ(copied.ControlKeys.Count(), 1);
    EXPECT_TRUE(binder.IsEqual(copied));
    copied.Mode = 0;
    EXPECT_FALSE(binder.IsEqual(copied));
}
