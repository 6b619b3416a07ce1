/*
 * Tests how ComboItemList turns item text into rows and how ComboSelection keeps its selection,
 * steps with the wheel and maps colour values onto items. Rows flattens a list into Row values,
 * which compare with operator== and print through PrintTo, so EXPECT_EQ can check a whole list and
 * show every field when it fails. The parsing table covers two forms: the pair form, where text
 * and value alternate on LF-separated pieces, and the line form, where CR LF ends an item and '|'
 * splits its fields. Several tests call Load or SetItems more than once on the same object,
 * because the separator and the requested index outlast a reload.
 */
#include "components/ComboItems.h"
#include "components/ComboSelection.h"
#include "platform/ObjectStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One item's four members, copied so expected lists can be written as brace initialisers; items
// parsed from text default to value 0, icon 0 and extra -1.
struct Row {
    std::u16string text;
    int32_t value;
    int32_t icon;
    int32_t extra;
};

// Copies the items in list order, taking the text as raw UTF-16 units so it compares directly with
// the u"" literals in the tables.
std::vector<Row> Rows(const ComboItemList& list)
{
    std::vector<Row> rows;
    for (const rg_TavenorXiangMu& item : list.Items())
        rows.push_back({ item.text.Units(), item.value, item.iconIndex, item.extra });
    return rows;
}

// Declared in the same anonymous namespace as Row, so argument-dependent lookup finds it when
// EXPECT_EQ compares two std::vector<Row>.
bool operator==(const Row& a, const Row& b)
{
    return a.text == b.text && a.value == b.value && a.icon == b.icon && a.extra == b.extra;
}

// gtest looks up PrintTo to print a Row in failure messages; the text goes out as UTF-8.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << "{" << CWString(row.text).ToUtf8() << ", " << row.value << ", " << row.icon << ", " << row.extra << "}";
}

struct ItemTextCase {
    const char* name;
    std::u16string text;
    std::vector<Row> rows;
};

TEST(ComboItemText, EveryFormGivesItsItems)
{
    // Traced examples: "A\n0\nB" takes pieces two at a time, so the unpaired "B" is dropped.
    // "a|1\r\nb|2\r\n" yields three rows, because in the line form the final CR LF opens an empty
    // last item. "{124}" turns into a literal '|' after the fields are split. "99999999999" clamps
    // to 2147483647 in each field. The {参数分隔符} marker is honoured only on the first line; the
    // separator "##" it sets makes "q##7" split and leaves "r|8" whole.
    const std::vector<ItemTextCase> cases = {
        { "pairs", u"A\n0\nB\n0", { { u"A", 0, 0, -1 }, { u"B", 0, 0, -1 } } },
        { "unpaired last piece dropped", u"A\n0\nB", { { u"A", 0, 0, -1 } } },
        { "final LF has no partner", u"A\n0\n", { { u"A", 0, 0, -1 } } },
        { "CR ends a piece in the pair form", u"A\r0\nB\r7", { { u"A", 0, 0, -1 }, { u"B", 7, 0, -1 } } },
        { "main window's list", u"开头位置\n0\n中间位置\n0\n尾部位置\n0\n随机位置\n0",
            { { u"开头位置", 0, 0, -1 }, { u"中间位置", 0, 0, -1 }, { u"尾部位置", 0, 0, -1 }, { u"随机位置", 0, 0, -1 } } },
        { "lines with a final CR LF", u"a|1\r\nb|2\r\n", { { u"a", 1, 0, -1 }, { u"b", 2, 0, -1 }, { u"", 0, 0, -1 } } },
        { "lone LF inside a line form", u"x\ny|1\r\nz", { { u"x\ny", 1, 0, -1 }, { u"z", 0, 0, -1 } } },
        { "{124} shows the bar", u"x{124}y|5", { { u"x|y", 5, 0, -1 } } },
        { "four fields, the rest dropped", u"a|1|2|3|4|5", { { u"a", 1, 2, 3 } } },
        { "one field", u"a", { { u"a", 0, 0, -1 } } },
        { "empty trailing fields", u"a|||", { { u"a", 0, 0, -1 } } },
        { "leading blank before digits", u"a| 12", { { u"a", 12, 0, -1 } } },
        { "letters read as 0", u"a|x", { { u"a", 0, 0, -1 } } },
        { "negative numbers", u"a|-3|-1|-9", { { u"a", -3, -1, -9 } } },
        { "saturates high", u"a|99999999999|99999999999|99999999999",
            { { u"a", 2147483647, 2147483647, 2147483647 } } },
        { "saturates low", u"a|-99999999999", { { u"a", -2147483647 - 1, 0, -1 } } },
        { "separator line", u"{参数分隔符}##\r\nq##7\r\nr|8", { { u"q", 7, 0, -1 }, { u"r|8", 0, 0, -1 } } },
        { "separator marker only first", u"a\r\n{参数分隔符}##", { { u"a", 0, 0, -1 }, { u"{参数分隔符}##", 0, 0, -1 } } },
        { "empty text", u"", {} },
        { "blank line", u"\r\n", { { u"", 0, 0, -1 }, { u"", 0, 0, -1 } } },
    };
    // A fresh list for each case, so a separator set by one case cannot carry into the next.
    for (const ItemTextCase& c : cases) {
        ComboItemList list;
        list.Load(CWString(c.text));
        EXPECT_EQ(Rows(list), c.rows) << c.name;
    }
}

// The separator set by a marker line stays in force for later Load calls that have no marker of
// their own.
TEST(ComboItemText, TheSeparatorStaysForTheNextText)
{
    ComboItemList list;
    list.Load(u"{参数分隔符}##\r\nq##7");
    // "##" is still the separator, so this gives "s" with value 4, and "|x" stays part of that
    // field, which reads as 4.
    list.Load(u"s##4|x");
    EXPECT_EQ(Rows(list), (std::vector<Row> { { u"s", 4, 0, -1 } }));
    // A marker with nothing after it makes the separator empty, and the text holds no item.
    list.Load(u"{参数分隔符}");
    EXPECT_EQ(list.Count(), 0);
    list.Load(u"a|b");
    EXPECT_EQ(Rows(list), (std::vector<Row> { { u"a|b", 0, 0, -1 } })) << "an empty separator keeps the line whole";
    // The pair "P" and "1" is joined with the empty separator into the one line "P1", which then
    // has no fields to split.
    list.Load(u"P\n1");
    EXPECT_EQ(Rows(list), (std::vector<Row> { { u"P1", 0, 0, -1 } })) << "pairs join with the separator in force";
}

// numbering = 1 puts "index+1." before each item's text. The "[-]" row is left unnumbered, but it
// still takes index 1, so "b" becomes "3.b". Its "{124}" turns into '|' after the prefix is added.
TEST(ComboItemText, NumberingSkipsSeparatorRowsButCountsThem)
{
    ComboItemList list;
    list.numbering = 1;
    list.Load(u"a\r\n[-]\r\nb{124}");
    EXPECT_EQ(Rows(list), (std::vector<Row> { { u"1.a", 0, 0, -1 }, { u"[-]", 0, 0, -1 }, { u"3.b|", 0, 0, -1 } }));
    EXPECT_TRUE(list.At(1).IsSeparatorRow());
}

// With defaultIcon set to 0, a missing or empty icon field gives -1 instead of 0; an explicit "1"
// is kept.
TEST(ComboItemText, WithoutTheDefaultIconAnEmptyIconFieldIsNoIcon)
{
    ComboItemList list;
    list.defaultIcon = 0;
    list.Load(u"a\r\nb||1");
    EXPECT_EQ(Rows(list), (std::vector<Row> { { u"a", 0, -1, -1 }, { u"b", 0, 1, -1 } }));
}

// Round trip through an object stream: Rewind is needed before reading back. IsEqual includes
// extra, as changing it to 78 shows. Reset gives the default-constructed item, whose extra is 0,
// unlike the -1 that parsing gives.
TEST(ComboItemRecord, FrameCoversAllFourMembers)
{
    rg_TavenorXiangMu item(u"文本", -5, 2, 77);
    CObjectStream stream;
    item.SaveToStream(stream);
    rg_TavenorXiangMu loaded;
    stream.Rewind();
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(loaded.IsEqual(item));
    loaded.extra = 78;
    EXPECT_FALSE(loaded.IsEqual(item));
    loaded.Reset();
    EXPECT_TRUE(loaded.IsEqual(rg_TavenorXiangMu()));
    EXPECT_EQ(loaded.extra, 0);
}

// ---- selection ----

TEST(ComboSelection, TheSelectionIsKeptAcrossReloadsWhileItExists)
{
    // An index in range survives a reload. Here 2 still fits five items and now selects "3". A
    // reload to two items drops the selection to -1. Growing the list again does not restore it.
    ComboSelection box;
    box.SetItems(u"a\r\nb\r\nc");
    box.SetSelectedIndex(2);
    box.SetItems(u"1\r\n2\r\n3\r\n4\r\n5");
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    EXPECT_EQ(box.SelectedText(), CWString(u"3"));
    box.SetItems(u"x\r\ny");
    EXPECT_EQ(box.GetSelectedIndex(), -1);
    EXPECT_TRUE(box.SelectedText().IsEmpty());
    box.SetItems(u"1\r\n2\r\n3");
    EXPECT_EQ(box.GetSelectedIndex(), -1) << "an index asked for while the list was short is not carried over";
}

// SetSelectedIndex with an index past the end selects nothing, but RequestedIndex still reports 7.
// Empty text gives zero items.
TEST(ComboSelection, AnIndexOutOfRangeSelectsNothingButIsRemembered)
{
    ComboSelection box;
    box.SetItems(u"A\r\nB\r\nC");
    box.SetSelectedIndex(7);
    EXPECT_EQ(box.GetSelectedIndex(), -1);
    EXPECT_EQ(box.RequestedIndex(), 7);
    EXPECT_TRUE(box.SelectedText().IsEmpty());
    box.SetItems(u"");
    EXPECT_EQ(box.Items().Count(), 0);
}

// With three items, TowardUser steps forward and wraps from 2 to 0. AwayFromUser steps back and
// wraps from 0 to 2. From no selection (-1), the first goes to 0 and the second goes to the last
// item.
TEST(ComboSelection, TheWheelStepsWithWrapAround)
{
    struct Case {
        int32_t selected;
        WheelTurn turn;
        int32_t expected;
    };
    const Case cases[] = {
        { 1, WheelTurn::TowardUser, 2 },
        { 2, WheelTurn::TowardUser, 0 },
        { -1, WheelTurn::AwayFromUser, 2 },
        { 0, WheelTurn::AwayFromUser, 2 },
        { -1, WheelTurn::TowardUser, 0 },
    };
    ComboSelection box;
    box.SetItems(u"A\r\nB\r\nC");
    for (const Case& c : cases) {
        box.SetSelectedIndex(c.selected);
        EXPECT_EQ(box.WheelTarget(c.turn), c.expected) << c.selected;
    }
    // On an empty list WheelTarget has no value, rather than any index.
    box.SetItems(u"");
    EXPECT_FALSE(box.WheelTarget(WheelTurn::TowardUser).has_value());
}

// ---- colour values ----

TEST(ComboColourValue, OutsideColourModeOnlyTheCustomColourChanges)
{
    // Outside colour mode, SetColourValue returns false and keeps the selection at 2. The 255
    // lands in the first item's value, which GetColourValue reports once index 0 is selected. With
    // nothing selected it reports 0.
    ComboSelection box;
    box.SetItems(u"自定义|0\r\n红|255\r\n蓝|16711680");
    EXPECT_EQ(box.GetColourValue(), 0) << "nothing selected";
    box.SetSelectedIndex(2);
    EXPECT_FALSE(box.SetColourValue(255));
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    EXPECT_EQ(box.GetColourValue(), 16711680);
    box.SetSelectedIndex(0);
    EXPECT_EQ(box.GetColourValue(), 255);
}

// In colour mode the search starts at index 1. 0xFF0000 is found at both 1 and 3, and 1 wins. A
// colour found nowhere, such as 0x123456, selects index 0 and stores the colour there. The last
// case, 0, also falls back to index 0, which by then holds 0x123456 and is overwritten with 0.
TEST(ComboColourValue, InColourModeTheFirstItemFromOneWithTheColourIsSelected)
{
    struct Case {
        int32_t colour;
        int32_t selected;
        int32_t reported;
    };
    const Case cases[] = {
        { 0xFF0000, 1, 0xFF0000 },
        { 0x00FF00, 2, 0x00FF00 },
        { 0x123456, 0, 0x123456 },
        { 0, 0, 0 },
    };
    ComboSelection box;
    box.colourMode = 1;
    box.SetItems(u"自定义|16711680\r\n蓝|16711680\r\n绿|65280\r\n又蓝|16711680");
    box.SetSelectedIndex(3);
    for (const Case& c : cases) {
        EXPECT_TRUE(box.SetColourValue(c.colour));
        EXPECT_EQ(box.GetSelectedIndex(), c.selected) << c.colour;
        EXPECT_EQ(box.GetColourValue(), c.reported) << c.colour;
        EXPECT_EQ(box.RequestedIndex(), 3) << "the requested index is left alone";
    }
    // With no items, a colour selects nothing and the reported value is 0.
    box.SetItems(u"");
    box.SetColourValue(5);
    EXPECT_EQ(box.GetSelectedIndex(), -1);
    EXPECT_EQ(box.GetColourValue(), 0);
}

}
