/*
 * Tests the parent, sibling and subtree-end tables that TreeIndexTables builds from a pre-order
 * list of node levels, and TreeTableBuilder, which builds such tables and is waited on through
 * WaitUntilIdle. RecordingTree queries must give the same answers whether its tables are stale,
 * being rebuilt or fresh. Fixed cases pin down the table contents, inserts and request coalescing.
 * RandomTreeTest applies random edits to a RecordingTree and a NaiveTree model side by side and
 * compares every query after each edit. LongScanTest checks that queries whose scans would run too
 * long build the tables on the spot.
 */
#include "TreeModel.h"

#include "tree/IndexTables.h"
#include "tree/TableBuilder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace TreeRecord;

TEST(IndexTablesTest, LevelsZeroOneOneZeroOne)
{
    TreeIndexTables tables;
    const std::vector<int32_t> levels = { 0, 1, 1, 0, 1 };
    ASSERT_TRUE(tables.Build(levels, nullptr));
    // Node 0 has children 1 and 2; node 3 is a second root with child 4.
    EXPECT_EQ(tables.parent, (std::vector<int32_t> { -1, 0, 0, -1, 3 }));
    EXPECT_EQ(tables.prevSibling, (std::vector<int32_t> { -1, -1, 1, 0, -1 }));
    // In the raw tables, 0 marks both a missing next sibling and a leaf's subtree end. Node 0's
    // subtree ends at 2 and node 3's at 4.
    EXPECT_EQ(tables.nextSibling, (std::vector<int32_t> { 3, 2, 0, 0, 0 }));
    EXPECT_EQ(tables.subtreeEnd, (std::vector<int32_t> { 2, 0, 0, 4, 0 }));
}

TEST(IndexTablesTest, LevelsBreakingPreOrderGiveNoTables)
{
    // In order, each list starts below level 0, jumps two levels, holds a negative level, or jumps
    // from 1 to 3.
    const std::vector<std::vector<int32_t>> broken = { { 1 }, { 0, 2 }, { 0, -1 }, { 0, 1, 3 } };
    for (const auto& levels : broken) {
        TreeIndexTables tables;
        EXPECT_FALSE(tables.Build(levels, nullptr));
    }
}

TEST(IndexTablesTest, SameAnswersWithTablesStaleAndFresh)
{
    RecordingTree tree;
    const int32_t levels[] = { 0, 1, 1, 0, 1 };
    for (int32_t level : levels)
        tree.AppendItem(u"n", 0, 0, 0, level);
    for (bool fresh : { false, true }) {
        if (fresh) {
            tree.RefreshIndexTables();
            tree.WaitForIndexTables();
        }
        // Appending keeps the offset table valid, but the parent table only after a refresh; the
        // first pass runs with it stale.
        ASSERT_EQ(tree.IsParentTableValid(), fresh);
        EXPECT_TRUE(tree.IsOffsetTableValid());
        EXPECT_FALSE(tree.IsSpareTableValid());
        const int32_t parents[] = { -1, 0, 0, -1, 3 };
        const int32_t prevs[] = { -1, -1, 1, 0, -1 };
        // The queries answer -1 where the raw tables hold 0.
        const int32_t nexts[] = { 3, 2, -1, -1, -1 };
        const int32_t children[] = { 1, 0, 0, 1, 0 };
        LocationHint hint;
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(tree.ParentTableAt(i), parents[i]);
            EXPECT_EQ(tree.PrevSiblingOf(i), prevs[i]);
            EXPECT_EQ(tree.NextSiblingOf(i), nexts[i]);
            EXPECT_EQ(tree.HasChildren(i, hint), children[i]);
        }
    }
}

TEST(IndexTablesTest, EmptyStoreNeverGetsTables)
{
    RecordingTree tree;
    // A refresh on an empty store returns 1 and leaves every table invalid.
    EXPECT_EQ(tree.RefreshIndexTables(), 1);
    tree.WaitForIndexTables();
    EXPECT_FALSE(tree.IsParentTableValid());
    EXPECT_FALSE(tree.IsOffsetTableValid());
    EXPECT_EQ(tree.VisibleCount(), 0);
    // A node with no visible row answers 1 here, as ExpectMatchesModel also expects.
    EXPECT_EQ(tree.GetVisibleRow(0), 1);
}

TEST(IndexTablesTest, RequestsDuringAPassCoalesceIntoTheLatest)
{
    TreeTableBuilder builder;
    auto levels = std::make_shared<std::vector<int32_t>>(200000, 0);
    // The same levels, requested 50 times with rising generations while the first pass may still
    // run.
    for (uint64_t generation = 1; generation <= 50; ++generation)
        builder.Request(levels, generation);
    builder.WaitUntilIdle();
    auto result = builder.TakeResult();
    ASSERT_NE(result, nullptr);
    // Only the newest generation survives; older requests leave no result of their own.
    EXPECT_EQ(result->generation, 50u);
    EXPECT_EQ(result->Count(), 200000);
    // A result can be taken only once.
    EXPECT_EQ(builder.TakeResult(), nullptr);
}

TEST(IndexTablesTest, InsertPatchesCurrentTablesInsteadOfDroppingThem)
{
    RecordingTree tree;
    const int32_t levels[] = { 0, 1, 2, 1, 0, 1 };
    for (int32_t level : levels)
        tree.AppendItem(u"n", 0, 0, 2, level);
    tree.RefreshIndexTables();
    tree.WaitForIndexTables();
    LocationHint hint;
    // The new child of node 1 goes after node 1's last descendant, node 2, so it lands at 3, and
    // the later nodes move up by one.
    EXPECT_EQ(tree.InsertItem(1, u"new", 0, 0, 0, hint, Redraw::Suppressed), 3);
    // The insert patches the tables, so they stay valid.
    ASSERT_TRUE(tree.IsParentTableValid());
    EXPECT_EQ(tree.ParentOf(3), 1);
    EXPECT_EQ(tree.PrevSiblingOf(3), 2);
    EXPECT_EQ(tree.NextSiblingOf(2), 3);
    EXPECT_EQ(tree.LastDescendantOf(0), 4);
    EXPECT_EQ(tree.LastDescendantOf(1), 3);
    // Old node 5, child of old node 4, is now 6 under 5.
    EXPECT_EQ(tree.ParentOf(6), 5);
    EXPECT_EQ(tree.NextSiblingOf(0), 5);
}

// Random trees and edits, every query checked against the naive model with
// the tables stale, being rebuilt and fresh.
class RandomTreeTest : public ::testing::TestWithParam<uint32_t> {
protected:
    enum class TableState { Stale, Rebuilding, Fresh };

    std::u16string RandomText()
    {
        // Units whose bytes can form the marker run, among plain letters.
        const char16_t units[] = { u'a', u'\u4E2D', 0x0201, 0x0403, 0x0100, 0x0302, 0x0504, 0x0001 };
        // Length 0 to 4; the units are drawn next.
        std::u16string text(random() % 5, u'a');
        for (char16_t& unit : text)
            unit = units[random() % std::size(units)];
        return text;
    }
    // Both bounds are inclusive.
    int32_t Pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); }

    void Fill(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            // At most one level deeper than the previous node, which keeps the levels in
            // pre-order.
            int32_t level = i == 0 ? 0 : Pick(0, model.levels.back() + 1);
            // Any expand state 0 to 3 is stored on appended items.
            uint8_t expand = static_cast<uint8_t>(Pick(0, 3));
            std::u16string text = RandomText();
            tree.AppendItem(text, 0, i, expand, level);
            model.InsertAt(i, level, expand, text);
        }
    }

    void Insert()
    {
        // Parent -1 appends a new top node at the end; otherwise the child goes after the parent's
        // last descendant, one level below it.
        int32_t parent = Pick(-1, model.Count() - 1);
        int32_t index = parent < 0 ? model.Count() : model.Last(parent) + 1;
        std::u16string text = RandomText();
        LocationHint hint;
        ASSERT_EQ(tree.InsertItem(parent, text, 0, 0, 0, hint, Redraw::Suppressed), index);
        model.InsertAt(index, parent < 0 ? 0 : model.levels[parent] + 1, 0, text);
    }

    // Same byte size, other structure: the freshness must not hang on the length.
    void ReplaceKeepingLength()
    {
        int32_t node = Pick(0, model.Count() - 1);
        int32_t last = model.Last(node);
        // A leaf has no children to replace, so it gets a rename instead.
        if (last == node)
            return Rename();
        TreeRecordBlock block;
        int32_t level = model.levels[node] + 1;
        std::vector<int32_t> levels;
        for (int32_t i = node + 1; i <= last; ++i) {
            // The first child sits exactly one level below node, and each later one at most one
            // deeper than the one before. Pre-order holds, and the subtree keeps its node count.
            level = i == node + 1 ? model.levels[node] + 1 : Pick(model.levels[node] + 1, level + 1);
            levels.push_back(level);
            // Text of the same length, so the record block keeps the old byte size, as the check
            // after the replace requires.
            std::u16string text(model.texts[i].size(), u'r');
            tree.BuildRecord(block, text, 0, 0, level);
            model.texts[i] = text;
        }
        uint32_t before = static_cast<uint32_t>(tree.NodeBuffer().Size());
        LocationHint hint;
        ASSERT_EQ(tree.ReplaceChildren(node, 2, block, hint), last - node);
        ASSERT_EQ(static_cast<uint32_t>(tree.NodeBuffer().Size()), before);
        for (int32_t i = node + 1; i <= last; ++i) {
            model.levels[i] = levels[static_cast<size_t>(i - node - 1)];
            // Replaced children come back with expand state 0.
            model.expand[i] = 0;
        }
    }

    void Delete()
    {
        int32_t node = Pick(0, model.Count() - 1);
        int32_t count = model.Last(node) - node + 1;
        LocationHint hint;
        // With 0 and an empty block, the node goes together with its whole subtree, and the call
        // returns how many went.
        ASSERT_EQ(tree.ReplaceChildren(node, 0, TreeRecordBlock(), hint), count);
        model.Erase(node, count);
    }

    void Rename()
    {
        int32_t node = Pick(0, model.Count() - 1);
        CWString text(RandomText());
        LocationHint hint;
        // kKeepState leaves the node's other two states as they were.
        tree.SetItem(node, &text, kKeepState, kKeepState, hint, Redraw::Suppressed);
        model.texts[node] = text.Units();
    }

    void Expand(bool expand)
    {
        int32_t node = Pick(0, model.Count() - 1);
        bool rowsWereCurrent = tree.AreVisibleRowsCurrent();
        LocationHint hint;
        tree.SetExpanded(node, expand, false, hint);
        // ExpandWritten gives the model the state the tree should now hold.
        model.expand[node] = ExpandWritten(model.expand[node], expand);
        // The rows are patched, never dropped, by an expansion.
        EXPECT_EQ(tree.AreVisibleRowsCurrent(), rowsWereCurrent);
    }

    void Edit()
    {
        // Fewer than 5 nodes only grow, so deletes never empty the tree.
        if (model.Count() < 5)
            return Insert();
        // Picks 5 and 6 both collapse, so collapsing is drawn twice as often as expanding.
        switch (Pick(0, 6)) {
        case 0: return Insert();
        case 1: return ReplaceKeepingLength();
        case 2: return Delete();
        case 3: return Rename();
        case 4: return Expand(true);
        default: return Expand(false);
        }
    }

    void SetTables(TableState state)
    {
        if (state == TableState::Stale)
            return;
        // Without the wait, queries may run while the tables are still being rebuilt.
        tree.RefreshIndexTables();
        if (state == TableState::Fresh) {
            tree.WaitForIndexTables();
            EXPECT_TRUE(tree.IsParentTableValid());
        }
    }

    void ExpectMatchesModel()
    {
        ASSERT_EQ(tree.NodeCount(), model.Count());
        LocationHint hint, out;
        rg_ZhengShuLei marker;
        std::vector<int32_t> rows = model.VisibleRows();
        // The visible rows must match before any single node is checked.
        ASSERT_EQ(tree.VisibleRows(), rows);
        for (int32_t i = 0; i < model.Count(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(tree.GetItemText(i, hint).Units(), model.texts[i]);
            EXPECT_EQ(tree.GetParent(i, hint, out, marker), model.Parent(i));
            EXPECT_EQ(tree.GetPrevSibling(i, hint, out, marker), model.Prev(i));
            EXPECT_EQ(tree.GetNextSibling(i, hint, out, marker), model.Next(i));
            // A node has children exactly when the next node lies in its subtree one level deeper.
            EXPECT_EQ(tree.HasChildren(i, hint), model.Last(i) > i && model.levels[i + 1] == model.levels[i] + 1);
            LocationHint range;
            // The range includes the node itself, hence the + 1 in the expected count.
            int32_t count = tree.GetSubtreeRange(i, hint, range, true);
            EXPECT_EQ(count, model.Last(i) - i + 1);
            EXPECT_EQ(tree.CountRecordsInRange(range), count);
            auto row = std::find(rows.begin(), rows.end(), i);
            int32_t expectedRow = row == rows.end() ? -1 : static_cast<int32_t>(row - rows.begin());
            EXPECT_EQ(tree.FindVisibleRow(i), expectedRow);
            // The visible row is counted from 1, and a hidden node answers 1.
            EXPECT_EQ(tree.GetVisibleRow(i), expectedRow < 0 ? 1 : expectedRow + 1);
        }
    }

    // Seeded from the parameter, so a failing seed replays the same tree and edits.
    std::mt19937 random { GetParam() };
    RecordingTree tree;
    NaiveTree model;
};

TEST_P(RandomTreeTest, EveryQueryEqualsTheModelAfterEveryEdit)
{
    // Even seeds run with compact records and odd ones without.
    tree.SetCompactRecords(GetParam() % 2 == 0);
    Fill(Pick(1, 300));
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        if (Pick(0, 1) == 0)
            tree.VisibleCount(); // rows current, so expansions patch them
        Edit();
        // Each edit is followed by a random table state, so every state meets every kind of edit.
        SetTables(static_cast<TableState>(Pick(0, 2)));
        ExpectMatchesModel();
        // Later steps would build on a tree already shown wrong.
        if (HasFatalFailure())
            return;
    }
}

// Seeds 1 to 12; the upper bound is excluded.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomTreeTest, ::testing::Range(1u, 13u));

}

namespace {

// Scans longer than the queries allow themselves make the tables be built
// there and then; the answers stay those of the model.
TEST(LongScanTest, LongScansFallBackOnFreshlyBuiltTables)
{
    RecordingTree tree;
    NaiveTree model;
    auto add = [&](int32_t level) {
        tree.AppendItem(u"n", 0, 0, 2, level);
        model.InsertAt(model.Count(), level, 2, u"n");
    };
    add(0);
    // Root 0, then 70000 children at level 1, numbered 1 to 70000.
    for (int32_t i = 0; i < 70000; ++i)
        add(1);
    // A chain 70001 to 140000 under node 70000, each node one level deeper than the one before.
    for (int32_t i = 0; i < 70000; ++i)
        add(2 + i);
    // A final level-1 child whose previous sibling, node 70000, lies 70001 nodes back.
    add(1);
    const int32_t last = model.Count() - 1;
    const int32_t probes[] = { 0, 1, 70000, 70001, 100000, last - 1, last };
    for (int32_t node : probes) {
        ASSERT_FALSE(tree.IsParentTableValid());
        EXPECT_EQ(tree.LastDescendantOf(node), model.Last(node)) << node;
        EXPECT_EQ(tree.ParentOf(node), model.Parent(node)) << node;
        EXPECT_EQ(tree.PrevSiblingOf(node), model.Prev(node)) << node;
        EXPECT_EQ(tree.NextSiblingOf(node), model.Next(node)) << node;
        // The deepest probe, last - 1, has 70001 ancestors.
        EXPECT_EQ(tree.AncestorsOf(node).size(), static_cast<size_t>(model.levels[node])) << node;
        const CWString same(u"n");
        LocationHint hint;
        // Setting the same text still leaves the tables stale, so the next probe starts without
        // them, as the check at its top asserts.
        tree.SetItem(0, &same, kKeepState, kKeepState, hint, Redraw::Suppressed); // tables stale again
    }
    // The last probe left the tables stale, so this scan over the whole tree must build them.
    EXPECT_EQ(tree.LastDescendantOf(0), last);
    EXPECT_TRUE(tree.IsParentTableValid());
}

}
