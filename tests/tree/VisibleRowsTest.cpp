/*
 * Checks the visible-row list TreeBoxCore keeps, first on a small fixed tree and then on a
 * 300-level chain. Collapsing and expanding must remove or restore exactly the affected rows, and
 * expanding a hidden node must change nothing. ExpandAncestors must open each collapsed ancestor
 * while keeping the bold bit. A second fixture uses compact records, with marker bytes inside one
 * label, to test level queries, checked-item collection and locating a record from an offset
 * inside its label.
 */
#include "TreeModel.h"

#include <gtest/gtest.h>

namespace {

using namespace TreeRecord;

// a(b(c), d(e)), f with every node expanded but d.
class VisibleRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int32_t levels[] = { 0, 1, 2, 1, 2, 0 };
        const int32_t expand[] = { 2, 2, 2, 0, 2, 2 };
        // Item data equals the index, and the fourth argument is the expand byte, so d starts
        // collapsed and hides e.
        for (int32_t i = 0; i < 6; ++i)
            tree.AppendItem(u"n", 0, i, expand[i], levels[i]);
    }
    RecordingTree tree;
};

TEST_F(VisibleRowsTest, CollapseRemovesExactlyTheVisibleSubtreeAndExpandPutsItBack)
{
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 2, 3, 5 }));
    LocationHint hint;
    // Collapsing a hides b, c and d at once, and the list must still report itself current
    // afterwards.
    tree.SetExpanded(0, false, false, hint);
    EXPECT_TRUE(tree.AreVisibleRowsCurrent());
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 5 }));
    tree.SetExpanded(0, true, false, hint);
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 2, 3, 5 }));
    EXPECT_EQ(tree.FindVisibleEntry(5), 24);
    EXPECT_EQ(tree.FindVisibleEntry(4), -1);
    EXPECT_EQ(tree.GetVisibleRow(4), 1);
    EXPECT_EQ(tree.GetVisibleRow(3), 4);

    std::vector<int32_t> block;
    // For a, the block gets its visible descendants b, c and d, and their count is returned; e
    // stays out because d is collapsed.
    EXPECT_EQ(tree.BuildVisibleRows(0, hint, block), 3);
    EXPECT_EQ(block, (std::vector<int32_t> { 1, 2, 3 }));
}

TEST_F(VisibleRowsTest, ExpandingAHiddenNodeChangesNoRow)
{
    LocationHint hint;
    tree.SetExpanded(1, false, false, hint);
    tree.SetExpanded(2, false, false, hint);
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 3, 5 }));
    // c is hidden under the collapsed b, so toggling its expand byte leaves the list unchanged.
    tree.SetItem(2, nullptr, kToggleState, kKeepState, hint);
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 3, 5 }));
}

TEST_F(VisibleRowsTest, ExpandAncestorsOpensEachCollapsedOneTopDownKeepingBold)
{
    LocationHint hint;
    tree.SetItem(0, nullptr, 1, kKeepState, hint); // collapsed, bold
    // Reaching e needs a, which is collapsed and bold, and d to open, while b already is. The call
    // returns 2, a becomes 3 and d becomes 2. A second call finds nothing closed and returns 0.
    EXPECT_EQ(tree.ExpandAncestors(4), 2);
    EXPECT_EQ(tree.GetExpandState(0, hint), 3);
    EXPECT_EQ(tree.GetExpandState(3, hint), 2);
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(tree.ExpandAncestors(4), 0);
}

TEST(VisibleRowsLongChainTest, ExpandAncestorsOfAVeryDeepNode)
{
    RecordingTree tree;
    const int32_t depth = 300;
    for (int32_t i = 0; i < depth; ++i)
        tree.AppendItem(u"n", 0, i, 0, i);
    // Every chain node has expand 0, so only the root shows at first. Opening the deepest node's
    // 299 ancestors shows all 300 nodes, and each row equals its index.
    EXPECT_EQ(tree.VisibleCount(), 1);
    EXPECT_EQ(tree.ExpandAncestors(depth - 1), depth - 1);
    EXPECT_EQ(tree.FindVisibleRow(depth - 1), depth - 1);
    EXPECT_EQ(tree.VisibleCount(), depth);
}

}

namespace {

// a(b(c), d(e)), f: the owner's record queries.
class OwnerQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.SetCompactRecords(true);
        const int32_t levels[] = { 0, 1, 2, 1, 2, 0 };
        // b's label ends in the marker bytes, so its record holds a false marker.
        const char16_t* texts[] = { u"a", u"b\u0201\u0403", u"c", u"d", u"e", u"f" };
        for (int32_t i = 0; i < 6; ++i)
            tree.AppendItem(texts[i], 0, 10 * i, 0, levels[i]);
    }
    RecordingTree tree;
};

TEST_F(OwnerQueriesTest, DescendantsAtLevel)
{
    struct Case {
        int32_t level;
        int32_t start;
        std::vector<int32_t> nodes;
    };
    // Level -1 means the start's direct children, and start -1 searches the whole tree. A leaf, a
    // level not below the start, or the missing start 9 yields nothing.
    const Case cases[] = {
        { 1, -1, { 1, 3 } },
        { 2, -1, { 2, 4 } },
        { -1, 0, { 1, 3 } },
        { 2, 3, { 4 } },
        { 0, 3, {} },
        { -1, 2, {} }, // a leaf has no children
        { 0, 9, {} },
    };
    for (const Case& c : cases) {
        rg_ZhengShuShuZuLei nodes, offsets;
        EXPECT_EQ(tree.GetDescendantsAtLevel(c.level, nodes, offsets, c.start), static_cast<int32_t>(c.nodes.size()));
        EXPECT_EQ(nodes.Items(), c.nodes) << c.level << " " << c.start;
        for (int32_t i = 0; i < nodes.Count(); ++i)
            EXPECT_EQ(offsets[i], tree.OffsetTableAt(nodes[i]));
    }
}

TEST_F(OwnerQueriesTest, CheckedItemsAndLocateRecordAt)
{
    rg_ZhengShuShuZuLei nodes { 7 }, data, offsets;
    rg_WenBenShuZuLei texts { u"old" };
    // Results replace the arrays' old contents, so with nothing checked both come back empty.
    EXPECT_EQ(tree.GetCheckedItems(nodes, &texts, &data, &offsets), 0);
    EXPECT_TRUE(nodes.IsEmpty());
    EXPECT_TRUE(texts.IsEmpty());

    LocationHint hint;
    tree.SetCheckState(1, 1, false, hint);
    tree.SetCheckState(4, 1, false, hint);
    // Only check state 1 is collected, so f, with state 2, is left out.
    tree.SetCheckState(5, 2, false, hint);
    EXPECT_EQ(tree.GetCheckedItems(nodes, &texts, &data, &offsets), 2);
    EXPECT_EQ(nodes.Items(), (std::vector<int32_t> { 1, 4 }));
    EXPECT_EQ(texts[0], CWString(u"b\u0201\u0403"));
    EXPECT_EQ(data.Items(), (std::vector<int32_t> { 10, 40 }));
    EXPECT_EQ(offsets[1], tree.OffsetTableAt(4));

    // From inside b's label, whose bytes hold a false marker, to b's header.
    LocationHint location { 1, 2, 3 };
    int32_t inside = tree.OffsetTableAt(1) + 2;
    tree.LocateRecordAt(inside, location);
    tree.LocateRecord(1, hint);
    EXPECT_EQ(location.Items(), (std::vector<int32_t> { inside, hint[1], 1 }));
    LocationHint untouched { 1, 2, 3 };
    // An offset three bytes from the end lies inside the last header, so the hint keeps its old
    // values.
    tree.LocateRecordAt(tree.NodeBuffer().Size() - 3, untouched);
    EXPECT_EQ(untouched.Items(), (std::vector<int32_t> { 1, 2, 3 }));
}

}
