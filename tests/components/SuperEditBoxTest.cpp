/*
 * Checks rg_TavenorChaoJiBianJiKuang1's menu and text handling on a box placed on the fixture's
 * form. The tests cover the menu's definition string, which of its six items are enabled for the
 * box's state when it opens, and where it pops up. Choosing an item arrives as a Command carrying
 * its id and must perform one edit. The tests also check that CR LF and no-break spaces survive
 * typing and that lone LF and CR show as CR LF.
 */
#include "components/SuperEditBox.h"
#include "gui/DpiScale.h"
#include "gui/QtText.h"
#include "tests/components/ComponentFixture.h"
#include "tests/support/Printers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <array>
#include <map>

namespace {

struct MenuRow {
    const char16_t* level;
    const char16_t* caption;
    const char16_t* name;
    const char16_t* id;
    const char16_t* separator;
};

// The nine records of the menu, every field not listed empty or "0".
CWString ExpectedDefinition()
{
    // Each record becomes eleven newline-separated fields: level, caption, name, id, two empty
    // fields, two 0s, the separator flag and two more 0s.
    const std::array<MenuRow, 9> rows { {
        { u"0", u"顶级菜单", u"顶级菜单", u"9000", u"0" },
        { u"1", u"撤销(&U)", u"撤销", u"9001", u"0" },
        { u"1", u"", u"", u"0", u"1" },
        { u"1", u"剪切(&C)", u"剪切", u"9002", u"0" },
        { u"1", u"复制(&O)", u"复制", u"9003", u"0" },
        { u"1", u"粘贴(&P)", u"粘贴", u"9004", u"0" },
        { u"1", u"删除(&D)", u"删除", u"9005", u"0" },
        { u"1", u"", u"", u"0", u"1" },
        { u"1", u"全选(&A)", u"全选", u"9006", u"0" },
    } };
    // The string begins with 1, and every field, the first included, follows a newline.
    std::u16string text = u"1";
    for (const MenuRow& row : rows) {
        for (const char16_t* field : { row.level, row.caption, row.name, row.id, u"", u"", u"0", u"0", row.separator,
                 u"0", u"0" })
            text += std::u16string(u"\n") + field;
    }
    return CWString(text);
}

// Ids of the six choosable items in menu order, matching the definition's records; separators have
// id 0 and are left out.
constexpr std::array<int32_t, 6> kItems { 9001, 9002, 9003, 9004, 9005, 9006 };

}

class SuperEditBox : public ComponentFixture {
protected:
    SuperEditBox()
    {
        box.Create(&form, 10, 10, 300, 200, 110);
        // Cleared so each test starts with no clipboard text and only its own setText affects
        // paste.
        QGuiApplication::clipboard()->clear();
    }

    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(box.Widget()); }

    std::map<int32_t, bool> EnabledItems()
    {
        // UpdateMenuItems sets the flags from the box's current state before they are read.
        box.UpdateMenuItems();
        std::map<int32_t, bool> enabled;
        for (int32_t id : kItems)
            enabled[id] = box.Menu().IsItemEnabled(id);
        return enabled;
    }

    // A chosen item reaches the box as the command of its menu.
    void Choose(int32_t commandId) { box.Command.Fire(box, commandId); }

    rg_TavenorChaoJiBianJiKuang1 box;
};

TEST_F(SuperEditBox, MenuDefinitionIsTheNineRecords)
{
    EXPECT_EQ(rg_ChaoJiBianJiKuangYouJianCaiChanLei().GetMenuDefinition(), ExpectedDefinition());
    EXPECT_TRUE(ParseMenuDefinition(ExpectedDefinition()).has_value());
}

TEST_F(SuperEditBox, ItemsFollowTheStateOfTheBoxAtEveryOpening)
{
    struct Case {
        const char* name;
        int32_t selectFrom;
        int32_t selectTo;
        bool readOnly;
        const char16_t* clipboard;
        std::array<bool, 6> enabled; // undo, cut, copy, paste, delete, select all
    };
    // Here cut and delete need a selection in a writable box, copy only a selection, and paste a
    // writable box and clipboard text. Undo stays off after SetText, and select all is on in every
    // row.
    const Case cases[] = {
        { "nothing selected", 2, 2, false, u"粘贴的", { false, false, false, true, false, true } },
        { "a selection", 0, 3, false, u"粘贴的", { false, true, true, true, true, true } },
        { "read-only with a selection", 0, 3, true, u"粘贴的", { false, false, true, false, false, true } },
        { "empty clipboard", 0, 3, false, nullptr, { false, true, true, false, true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetReadOnly(c.readOnly);
        box.SetText(u"第一行\r\n第二行");
        box.SetSelection(c.selectFrom, c.selectTo);
        c.clipboard ? QGuiApplication::clipboard()->setText(QString::fromStdU16String(c.clipboard))
                    : QGuiApplication::clipboard()->clear();
        const std::map<int32_t, bool> enabled = EnabledItems();
        for (size_t i = 0; i < kItems.size(); ++i)
            EXPECT_EQ(enabled.at(kItems[i]), c.enabled[i]) << kItems[i];
    }
}

TEST_F(SuperEditBox, UndoIsOfferedAfterAnEdit)
{
    box.SetText(u"abc");
    // A typed key makes undo available, and choosing 9001 brings back abc.
    QTest::keyClick(Edit(), Qt::Key_X);
    EXPECT_TRUE(EnabledItems().at(9001));
    Choose(9001);
    EXPECT_EQ(box.GetText(), CWString(u"abc"));
}

TEST_F(SuperEditBox, PopupCornerIsThreePixelsBesideTheCursor)
{
    for (double factor : { 1.0, 2.0 }) {
        ScopedDpiScaleFactor scale(factor);
        // A cursor at 120, 90 gives 123, 93 at both scale factors.
        input.SetCursor({ 120, 90 });
        EXPECT_EQ(box.MenuCorner(), (ScreenPoint { 123, 93 }));
    }
}

TEST_F(SuperEditBox, OneChoiceIsOneEditCommand)
{
    struct Case {
        int32_t command;
        const char16_t* before;
        int32_t selectFrom;
        int32_t selectTo;
        const char16_t* after;
        const char16_t* clipboard;
    };
    // Selections count characters. Cut of 1 to 2 removes 乙 and puts it on the clipboard, and copy
    // leaves the text as it was. Paste at 2 inserts 丁\n戊 as 丁\r\n戊. Delete removes 甲 and leaves
    // the clipboard unchanged.
    const Case cases[] = {
        { 9002, u"甲乙丙", 1, 2, u"甲丙", u"乙" },
        { 9003, u"甲乙丙", 1, 3, u"甲乙丙", u"乙丙" },
        { 9004, u"甲乙", 2, 2, u"甲乙丁\r\n戊", u"丁\n戊" },
        { 9005, u"甲乙丙", 0, 1, u"乙丙", u"丁\n戊" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QGuiApplication::clipboard()->setText(QStringLiteral("丁\n戊"));
        box.SetText(c.before);
        box.SetSelection(c.selectFrom, c.selectTo);
        Choose(c.command);
        EXPECT_EQ(box.GetText(), CWString(c.after));
        EXPECT_EQ(FromQString(QGuiApplication::clipboard()->text()), CWString(c.clipboard));
    }
    box.SetText(u"一\r\n二");
    // Select all over 一\r\n二 ends at 3, so the CR LF counts as a single position.
    Choose(9006);
    EXPECT_EQ(box.SelectionStart(), 0);
    EXPECT_EQ(box.SelectionEnd(), 3);
}

TEST_F(SuperEditBox, KeepsCrLfAndNoBreakSpacesThroughAnEdit)
{
    // Typing d at the end keeps the U+00A0 and the CR LF in GetText. TextAsShown turns each lone
    // LF or CR into CR LF.
    box.SetText(u"a\u00A0b\r\nc");
    Edit()->moveCursor(QTextCursor::End);
    QTest::keyClick(Edit(), Qt::Key_D);
    EXPECT_EQ(box.GetText(), CWString(u"a\u00A0b\r\ncd"));
    box.SetText(u"x\ny\rz");
    EXPECT_EQ(box.TextAsShown(), CWString(u"x\r\ny\r\nz"));
}
