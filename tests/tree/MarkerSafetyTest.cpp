/*
 * Builds a compact-record tree whose labels and headers hold the byte sequence 01 02 03 04 in
 * several false positions. Alongside it, a NaiveTree model holds the same levels, texts and expand
 * bytes. After each read or write, the fixture walks every node and compares text, level, parent,
 * siblings, child presence and offset lookups against the model. Any operation that stops at a
 * false marker shows up as a mismatch.
 */
#include "TreeModel.h"

#include "../support/Printers.h"

#include <gtest/gtest.h>

namespace {

using namespace TreeRecord;

// Labels that hold the marker bytes 01 02 03 04: inside one label, across
// two code units, and across a compact header's state bytes (bold, check 2)
// and the next label. Every operation must still reach the intended node.
class MarkerSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout must be chosen before the first AppendItem, since SetCompactRecords is
        // refused once the store holds records.
        tree.SetCompactRecords(true);
        const std::u16string texts[] = { u"root", u"\u0201\u0403", u"x\u0100\u0302\u0504y", u"bold", u"\u0403tail",
            u"\u0201\u0403\u0201\u0403", u"last" };
        const int32_t levels[] = { 0, 1, 1, 1, 1, 2, 0 };
        for (size_t i = 0; i < std::size(texts); ++i) {
            tree.AppendItem(texts[i], static_cast<int32_t>(i), 100 + static_cast<int32_t>(i), 0, levels[i]);
            model.InsertAt(model.Count(), levels[i], 0, texts[i]);
        }
        LocationHint hint;
        // Node 3 bold with check state 2: its last header bytes are 01 02,
        // and node 4's label starts with 03 04.
        tree.SetItem(3, nullptr, 1, 2, hint, Redraw::Suppressed);
        // The model tracks only the expand byte: node 3 now holds 1, and its check state 2 lives
        // only in the tree.
        model.expand[3] = 1;
    }

    void ExpectMatchesModel()
    {
        ASSERT_EQ(tree.NodeCount(), model.Count());
        LocationHint hint, out;
        rg_ZhengShuLei marker;
        for (int32_t i = 0; i < model.Count(); ++i) {
            EXPECT_EQ(tree.GetItemText(i, hint).Units(), model.texts[i]) << i;
            EXPECT_EQ(tree.GetItemLevel(i, hint), model.levels[i]) << i;
            EXPECT_EQ(tree.GetParent(i, hint, out, marker), model.Parent(i)) << i;
            EXPECT_EQ(tree.GetPrevSibling(i, hint, out, marker), model.Prev(i)) << i;
            EXPECT_EQ(tree.GetNextSibling(i, hint, out, marker), model.Next(i)) << i;
            // A node has children exactly when its last descendant, as NaiveTree::Last finds it,
            // lies past the node itself.
            EXPECT_EQ(tree.HasChildren(i, hint), model.Last(i) > i ? 1 : 0) << i;
            LocationHint self;
            tree.LocateRecord(i, self);
            // Each record's start offset must map back to its own index and text, even when
            // earlier labels hold marker bytes.
            EXPECT_EQ(tree.IndexFromOffset(self[0], -1, false), i);
            EXPECT_EQ(tree.TextAtOffset(self[0]).Units(), model.texts[i]);
        }
    }

    RecordingTree tree;
    NaiveTree model;
};

TEST_F(MarkerSafetyTest, TheBufferReallyHoldsFalseMarkers)
{
    const uint8_t marker[] = { 1, 2, 3, 4 };
    int32_t found = 0;
    for (int32_t at = tree.NodeBuffer().Find(marker); at >= 0; at = tree.NodeBuffer().Find(marker, at + 1))
        ++found;
    // Every record holds one real marker, so a count above NodeCount + 3 shows that several
    // matches are false ones.
    EXPECT_GT(found, tree.NodeCount() + 3);
}

TEST_F(MarkerSafetyTest, ReadersAndNavigationHitTheIntendedNode)
{
    ExpectMatchesModel();
    LocationHint hint;
    EXPECT_EQ(tree.GetItemData(4, hint), 104);
    EXPECT_EQ(tree.GetExpandState(3, hint), 1);
    EXPECT_EQ(tree.GetCheckState(3, hint), 2);
    // The same checks run again once the index tables are rebuilt and the parent table reports
    // valid.
    tree.RefreshIndexTables();
    tree.WaitForIndexTables();
    ASSERT_TRUE(tree.IsParentTableValid());
    ExpectMatchesModel();
}

TEST_F(MarkerSafetyTest, WritersChangeOnlyTheIntendedNode)
{
    LocationHint hint;
    const CWString renamed(u"\u0403\u0201\u0403");
    tree.SetItem(4, &renamed, kToggleState, 1, hint, Redraw::Suppressed);
    model.texts[4] = renamed.Units();
    // Toggling expand byte 0 gives 2, as in ExpandTogglesKeepTheBoldBit. The check state 1 must
    // land on node 4, not on node 3 next to it.
    model.expand[4] = 2;
    ExpectMatchesModel();
    EXPECT_EQ(tree.GetCheckState(4, hint), 1);
    EXPECT_EQ(tree.GetCheckState(3, hint), 2);

    TreeRecordBlock block;
    tree.BuildRecord(block, u"\u0100\u0302\u0504", 0, 0, 2);
    // Mode 2 on node 4 replaces its single child, node 5, and returns the one record removed; only
    // that text changes in the model.
    EXPECT_EQ(tree.ReplaceChildren(4, 2, block, hint), 1);
    model.texts[5] = u"\u0100\u0302\u0504";
    ExpectMatchesModel();

    // Mode 0 with an empty block deletes node 1, a leaf, so one record goes.
    EXPECT_EQ(tree.ReplaceChildren(1, 0, TreeRecordBlock(), hint), 1);
    model.Erase(1, 1);
    ExpectMatchesModel();
    // Node 2 is now the former node 3, a leaf, so the new child lands right after it at index 3,
    // at level 2.
    EXPECT_EQ(tree.InsertItem(2, u"\u0201\u0403", 0, 0, 0, hint), 3);
    model.InsertAt(3, 2, 0, u"\u0201\u0403");
    ExpectMatchesModel();
}

}
