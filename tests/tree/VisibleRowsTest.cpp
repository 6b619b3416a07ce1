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
        for (int32_t i = 0; i < 6; ++i)
            tree.AppendItem(u"n", 0, i, expand[i], levels[i]);
    }
    RecordingTree tree;
};

TEST_F(VisibleRowsTest, CollapseRemovesExactlyTheVisibleSubtreeAndExpandPutsItBack)
{
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 2, 3, 5 }));
    LocationHint hint;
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
    EXPECT_EQ(tree.BuildVisibleRows(0, hint, block), 3);
    EXPECT_EQ(block, (std::vector<int32_t> { 1, 2, 3 }));
}

TEST_F(VisibleRowsTest, ExpandingAHiddenNodeChangesNoRow)
{
    LocationHint hint;
    tree.SetExpanded(1, false, false, hint);
    tree.SetExpanded(2, false, false, hint);
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 3, 5 }));
    tree.SetItem(2, nullptr, kToggleState, kKeepState, hint);
    EXPECT_EQ(tree.VisibleRows(), (std::vector<int32_t> { 0, 1, 3, 5 }));
}

TEST_F(VisibleRowsTest, ExpandAncestorsOpensEachCollapsedOneTopDownKeepingBold)
{
    LocationHint hint;
    tree.SetItem(0, nullptr, 1, kKeepState, hint); // collapsed, bold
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
    EXPECT_EQ(tree.VisibleCount(), 1);
    EXPECT_EQ(tree.ExpandAncestors(depth - 1), depth - 1);
    EXPECT_EQ(tree.FindVisibleRow(depth - 1), depth - 1);
    EXPECT_EQ(tree.VisibleCount(), depth);
}

}
