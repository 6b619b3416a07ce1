/*
 * Stresses the index tables' background builders on a wide tree. Edits land between
 * RefreshIndexTables calls while older passes may still run, and queries must keep matching the
 * current records. Trees are also destroyed right after refreshes are requested.
 */
#include "TreeModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void FillWide(TreeBoxCore& tree, int32_t count)
{
    // One root with expand byte 2, then count - 1 level-1 children whose item data is their index.
    tree.AppendItem(u"root", 0, 0, 2, 0);
    for (int32_t i = 1; i < count; ++i)
        tree.AppendItem(u"child", 0, i, 0, 1);
}

// Edits between refreshes, while passes of older generations still run:
// only a table of the current generation is ever used.
TEST(TableThreadsTest, EditsWhileBuildersRun)
{
    RecordingTree tree;
    FillWide(tree, 100000);
    LocationHint hint;
    for (int32_t step = 0; step < 60; ++step) {
        tree.RefreshIndexTables();
        if (step % 3 == 0) {
            TreeRecordBlock block;
            tree.BuildRecord(block, u"moved", 0, 0, 1);
            // Mode 0 swaps one child for a level-1 record and keeps the count; otherwise a new
            // last child of the root is inserted. Either way, the last node's parent is 0 and the
            // root's subtree ends there.
            tree.ReplaceChildren(1 + step, 0, block, hint);
        } else {
            tree.InsertItem(0, u"late", 0, 0, 0, hint, Redraw::Suppressed);
        }
        ASSERT_EQ(tree.ParentOf(tree.NodeCount() - 1), 0);
        ASSERT_EQ(tree.LastDescendantOf(0), tree.NodeCount() - 1);
    }
    tree.RefreshIndexTables();
    tree.WaitForIndexTables();
    EXPECT_TRUE(tree.IsSiblingTableValid());
    EXPECT_EQ(tree.PrevSiblingOf(tree.NodeCount() - 1), tree.NodeCount() - 2);
}

TEST(TableThreadsTest, DestructionWhileBuildersRun)
{
    for (int32_t round = 0; round < 8; ++round) {
        auto tree = std::make_unique<RecordingTree>();
        FillWide(*tree, 30000 + round);
        tree->RefreshIndexTables();
        tree->AppendItem(u"one more", 0, 0, 0, 1);
        tree->RefreshIndexTables();
        // The test requires only that destruction completes while two refreshes are pending.
        tree.reset();
    }
}

}
