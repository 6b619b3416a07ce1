/*
 * Tests parsing of the menu definition text, where any malformed record rejects the whole menu.
 * Also tests the menu built from it: nesting by level, shortcut text, enabled state shared between
 * copies, and lookup of a command by shortcut.
 */
#include "gui/Menu.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QAction>
#include <QMenu>

namespace {

// One record of eleven fields.
CWString Record(const char16_t* level, const char16_t* caption, const char16_t* id, const char16_t* key = u"",
    const char16_t* ctrl = u"0", const char16_t* shift = u"0", const char16_t* separator = u"0",
    const char16_t* greyed = u"0")
{
    // Each record starts with a line feed. The caption appears twice, and fixed empty and 0 fields
    // sit in between, so only the level, caption, id, key, both modifier flags, separator and
    // greyed vary.
    return CWString(u"\n") + level + u"\n" + caption + u"\n" + caption + u"\n" + id + u"\n\n" + key + u"\n" + ctrl
        + u"\n" + shift + u"\n" + separator + u"\n0\n" + greyed;
}

CWString Menu(std::initializer_list<CWString> records)
{
    // The definition starts with a 1; a 2 there makes the parse fail, as the other format line
    // case checks.
    CWString text = u"1";
    for (const CWString& record : records)
        text += record;
    return text;
}

// Hands a fixed definition text to rg_CaiChanLei through GetMenuDefinition, the only member it
// overrides.
class TextMenu : public rg_CaiChanLei {
public:
    explicit TextMenu(CWString text) : m_text(std::move(text)) { }
    CWString GetMenuDefinition() const override { return m_text; }

private:
    CWString m_text;
};

}

TEST(MenuDefinition, BrokenRecordsFailTheWholeMenu)
{
    const CWString top = Record(u"0", u"顶级菜单", u"9000");
    struct Case {
        const char* name;
        CWString text;
        bool parses;
    };
    // The cases mark the limits: flags must be 0 or 1, ids run from 1 to 65535, and key names
    // match only in their exact case. A separator may have an empty caption and id 0, which other
    // records may not.
    const Case cases[] = {
        { "valid", Menu({ top, Record(u"1", u"读入", u"60002", u"F5") }), true },
        { "separator without caption or id", Menu({ top, Record(u"1", u"", u"0", u"", u"0", u"0", u"1") }), true },
        { "flag 2", Menu({ top, Record(u"1", u"读入", u"60002", u"", u"2") }), false },
        { "separator flag 2", Menu({ top, Record(u"1", u"", u"0", u"", u"0", u"0", u"2") }), false },
        { "negative level", Menu({ top, Record(u"-1", u"读入", u"60002") }), false },
        { "empty caption", Menu({ top, Record(u"1", u"", u"60002") }), false },
        { "id 0", Menu({ top, Record(u"1", u"读入", u"0") }), false },
        { "id 65536", Menu({ top, Record(u"1", u"读入", u"65536") }), false },
        { "id 65535", Menu({ top, Record(u"1", u"读入", u"65535") }), true },
        { "unknown key name", Menu({ top, Record(u"1", u"读入", u"60002", u"F99") }), false },
        { "lower-case key name", Menu({ top, Record(u"1", u"读入", u"60002", u"del") }), false },
        { "record cut short", Menu({ top }) + u"\n1\n读入", false },
        { "other format line", CWString(u"2") + top, false },
        { "empty text", u"", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMenuDefinition(c.text).has_value(), c.parses) << c.name;
}

TEST(MenuDefinition, LevelsNestAndShortcutsReadAsText)
{
    // Level 1 records nest under the level 0 record before them, and the level 2 record nests
    // under 复制路径. ShortcutText puts Ctrl before Shift before the key name.
    const auto items = ParseMenuDefinition(Menu({ Record(u"0", u"顶级菜单", u"9000"),
        Record(u"1", u"读入", u"60002", u"F5", u"1", u"1"), Record(u"1", u"复制路径", u"60009", u"C", u"1"),
        Record(u"2", u"子项", u"60020", u"Del", u"0", u"1"), Record(u"1", u"删除", u"60006", u"Del"),
        Record(u"0", u"第二", u"9100") }));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    const std::vector<MenuItem>& popup = (*items)[0].children;
    ASSERT_EQ(popup.size(), 3u);
    EXPECT_EQ(popup[0].record.ShortcutText(), CWString(u"Ctrl+Shift+F5"));
    EXPECT_EQ(popup[1].record.ShortcutText(), CWString(u"Ctrl+C"));
    EXPECT_EQ(popup[1].children[0].record.ShortcutText(), CWString(u"Shift+Del"));
    EXPECT_EQ(popup[2].record.DisplayText(), CWString(u"删除\tDel"));
    EXPECT_EQ(popup[2].record.virtualKey, 0x2E);
}

TEST(Menu, BuiltOnceFromTheDefinitionAndSharedByCopies)
{
    TextMenu menu(Menu({ Record(u"0", u"顶级菜单", u"9000"), Record(u"1", u"撤销(&U)", u"9001"),
        Record(u"1", u"", u"0", u"", u"0", u"0", u"1"), Record(u"1", u"复制名称", u"60008", u"C", u"1", u"1"),
        Record(u"1", u"全选(&A)", u"9006", u"", u"0", u"0", u"0", u"1") }));
    // The four level 1 records become the popup's actions. Captions keep their ampersands, and the
    // shortcut is appended after a tab.
    ASSERT_TRUE(menu.EnsureMenu());
    QMenu* popup = menu.PopupMenu();
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> actions = popup->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("撤销(&U)"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("复制名称\tCtrl+Shift+C"));
    EXPECT_FALSE(menu.IsItemEnabled(9006)) << "greyed";
    menu.EnableItem(9006, true);
    menu.EnableItem(9001, false);
    // The copy shares the built menu with the original: it sees the enabling just done and returns
    // the same popup pointer.
    TextMenu copy = menu;
    EXPECT_TRUE(copy.IsItemEnabled(9006));
    EXPECT_FALSE(copy.IsItemEnabled(9001));
    EXPECT_EQ(copy.PopupMenu(), popup);
    EXPECT_EQ(menu.CommandForShortcut('C', true, true), 60008);
    // The record asks for both Ctrl and Shift, so Ctrl alone matches no command and gives 0.
    EXPECT_EQ(menu.CommandForShortcut('C', true, false), 0);

    TextMenu broken(u"1\n0");
    EXPECT_FALSE(broken.EnsureMenu());
    EXPECT_EQ(broken.PopupMenu(), nullptr);
}
