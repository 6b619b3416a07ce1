/*
 * Exercises TreeBoxCore's record store through RecordingTree, running each fixture case with full
 * and with compact headers. Records lie back to back in one byte buffer as UTF-16 label text, a
 * four-byte marker, then a HeaderSize-byte header, so n code units take 2n + 4 + H bytes. The
 * tests cover where inserts land, ReplaceChildren modes, expand and check commands, subtree
 * ranges, offset lookups, image lists, Generation and relayout calls. A second suite copies and
 * loads raw buffers, and loading must refuse bytes that parse more than one way.
 */
#include "TreeModel.h"

#include "../support/Printers.h"
#include "tree/TreeBoxCore.h"

#include <gtest/gtest.h>

namespace {

using namespace TreeRecord;

// Every store case runs on full (26-byte) and compact (18-byte) headers.
class NodeStoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ASSERT_TRUE(tree.SetCompactRecords(GetParam())); }

    int32_t H() const { return tree.HeaderSize(); }
    // A one-unit label takes 2 + 4 + 18 = 24 bytes with compact headers and 32 with full ones.
    int32_t RecordSize(int32_t textUnits) const { return 2 * textUnits + 4 + H(); }
    int32_t Insert(int32_t parent, const char16_t* text)
    {
        LocationHint hint;
        // Every Insert passes the same values 1, 2, 3 and suppresses redraw, so only parent and
        // text vary. The result is the new node's index, or -1.
        return tree.InsertItem(parent, text, 1, 2, 3, hint, Redraw::Suppressed);
    }
    // a(b(c), d), e
    void FillSample()
    {
        // Pre-order indices are a 0, b 1, c 2, d 3, e 4, with levels 0, 1, 2, 1, 0.
        Insert(-1, u"a");
        Insert(0, u"b");
        Insert(1, u"c");
        Insert(0, u"d");
        Insert(-1, u"e");
    }
    std::vector<std::u16string> Texts()
    {
        std::vector<std::u16string> texts;
        LocationHint hint;
        for (int32_t i = 0; i < tree.NodeCount(); ++i)
            texts.push_back(tree.GetItemText(i, hint).Units());
        return texts;
    }
    std::vector<int32_t> Levels()
    {
        std::vector<int32_t> levels;
        LocationHint hint;
        for (int32_t i = 0; i < tree.NodeCount(); ++i)
            levels.push_back(tree.GetItemLevel(i, hint));
        return levels;
    }

    RecordingTree tree;
};

TEST_P(NodeStoreTest, HeaderSizeFollowsLayoutAndIsFixedOnceFilled)
{
    // The two sizes differ by the eight 0xFF bytes that the full layout appends in
    // RecordBytesAreLaidOutFieldByField.
    EXPECT_EQ(H(), GetParam() ? 18 : 26);
    Insert(-1, u"x");
    // Once a record exists, switching layout is refused and the header size stays as it was.
    EXPECT_FALSE(tree.SetCompactRecords(!GetParam()));
    EXPECT_EQ(H(), GetParam() ? 18 : 26);
}

TEST_P(NodeStoreTest, RecordBytesAreLaidOutFieldByField)
{
    tree.AppendItem(u"\u4E2Dz", 7, 0x11223344, 3, 0);
    // The compact record is 26 bytes: four text bytes for two code units, the four marker bytes,
    // then an 18-byte header in which the item data appears least significant byte first.
    std::vector<uint8_t> expected = { 0x2D, 0x4E, 'z', 0, 1, 2, 3, 4, 0, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
        0x44, 0x33, 0x22, 0x11, 3, 0 };
    if (!GetParam())
        expected.insert(expected.end(), 8, 0xFF);
    EXPECT_EQ(tree.NodeBuffer().Vector(), expected);
}

TEST_P(NodeStoreTest, EmptyStoreGivesNeutralResultsThenFirstInsertStartsAtZero)
{
    LocationHint hint;
    // LocateRecord returns 0 when the index has no record. Every reader then returns a sentinel
    // instead of failing, and index -1 behaves the same way.
    EXPECT_EQ(tree.LocateRecord(0, hint), 0);
    EXPECT_EQ(tree.GetItemText(0, hint), CWString());
    EXPECT_EQ(tree.GetItemImage(0, hint), -1);
    EXPECT_EQ(tree.GetItemData(0, hint), 0);
    EXPECT_EQ(tree.GetExpandState(0, hint), 255);
    EXPECT_EQ(tree.GetItemLevel(0, hint), -1);
    EXPECT_EQ(tree.GetExpandState(-1, hint), 255);

    EXPECT_EQ(Insert(-1, u"ab"), 0);
    ASSERT_EQ(tree.LocateRecord(0, hint), 1);
    // The hint's first two entries are the record's first and last byte offsets. A two-unit label
    // spans bytes 0 to 25 with compact headers.
    EXPECT_EQ(hint.Items(), (std::vector<int32_t> { 0, RecordSize(2) - 1, 0 }));
    // Index 1 lies past the only record, so the readers fall back to -1 and 0 even though the hint
    // still points at record 0.
    EXPECT_EQ(tree.GetItemLevel(1, hint), -1);
    EXPECT_EQ(tree.GetItemData(5, hint), 0);
}

TEST_P(NodeStoreTest, EmptyTextStartsAtItsMarker)
{
    Insert(-1, u"abc");
    Insert(-1, u"");
    LocationHint hint;
    ASSERT_EQ(tree.LocateRecord(1, hint), 1);
    // The empty-label record starts right after the three-unit one, and its first byte is the
    // marker's because no text comes before it. It spans only the marker and the header.
    int32_t start = RecordSize(3);
    EXPECT_EQ(hint.Items(), (std::vector<int32_t> { start, start + 4 + H() - 1, 0 }));
    EXPECT_EQ(tree.NodeBuffer().ByteAt(start), 1); // the marker's first byte
    EXPECT_EQ(tree.GetItemText(1, hint), CWString());
    EXPECT_EQ(tree.GetItemImage(1, hint), 1);
}

TEST_P(NodeStoreTest, InsertMakesTheLastChildAndReturnsItsIndex)
{
    struct Case {
        int32_t parent;
        int32_t expectedIndex;
        std::vector<int32_t> levels;
    };
    // On a(b(c), d), e.
    const Case cases[] = {
        { 2, 3, { 0, 1, 2, 3, 1, 0 } }, // childless parent: right after its header
        { 0, 4, { 0, 1, 2, 1, 1, 0 } }, // after the last descendant
        { -1, 5, { 0, 1, 2, 1, 0, 0 } }, // top level: appended, old count
        { 9, -1, { 0, 1, 2, 1, 0 } }, // no such parent
    };
    for (const Case& c : cases) {
        tree.ClearItems();
        // AutoRedraw is set again each round because ClearItems resets it to 0, as
        // ClearItemsEmptiesAndResets shows.
        tree.AutoRedraw = 1;
        FillSample();
        EXPECT_EQ(Insert(c.parent, u"new"), c.expectedIndex) << c.parent;
        EXPECT_EQ(Levels(), c.levels) << c.parent;
        if (c.expectedIndex >= 0) {
            LocationHint hint;
            EXPECT_EQ(tree.GetItemText(c.expectedIndex, hint), CWString(u"new"));
        }
    }
}

TEST_P(NodeStoreTest, InsertUnderChildlessParentPutsRecordRightAfterItsHeader)
{
    Insert(-1, u"p");
    Insert(-1, u"q");
    // Inserting under p while q follows puts the child between them rather than at the end, so its
    // record begins at p's size.
    EXPECT_EQ(Insert(0, u"c"), 1);
    LocationHint hint;
    tree.LocateRecord(1, hint);
    EXPECT_EQ(hint[0], RecordSize(1));
}

TEST_P(NodeStoreTest, ReplaceChildrenModes)
{
    FillSample();
    TreeRecordBlock block;
    tree.BuildRecord(block, u"x", 5, 4, 2);
    tree.BuildRecord(block, u"y", 5, 4, 3);
    LocationHint hint;

    // Relayout calls are counted from zero here, so each mode's redraw can be checked on its own.
    tree.relayouts = 0;
    // Mode 2 on a childless node: inserted after it, 0 removed, no redraw or event.
    EXPECT_EQ(tree.ReplaceChildren(3, 2, block, hint), 0);
    EXPECT_EQ(Texts(), (std::vector<std::u16string> { u"a", u"b", u"c", u"d", u"x", u"y", u"e" }));
    EXPECT_EQ(tree.relayouts, 0);
    EXPECT_TRUE(tree.currentChanged.empty());

    // Mode 2 on a node with descendants replaces exactly those.
    TreeRecordBlock one;
    tree.BuildRecord(one, u"z", 5, 4, 1);
    // The five records removed are a's descendants: b, c, d, plus x and y, which the first call
    // put under d at levels 2 and 3. Only z takes their place, and this time one relayout happens.
    EXPECT_EQ(tree.ReplaceChildren(0, 2, one, hint), 5);
    EXPECT_EQ(Texts(), (std::vector<std::u16string> { u"a", u"z", u"e" }));
    EXPECT_EQ(tree.NodeCount(), 3);
    EXPECT_EQ(tree.relayouts, 1);

    // Mode 0 with an empty block deletes the node with its subtree.
    EXPECT_EQ(tree.ReplaceChildren(0, 0, TreeRecordBlock(), hint), 2);
    EXPECT_EQ(Texts(), (std::vector<std::u16string> { u"e" }));
    EXPECT_EQ(Levels(), (std::vector<int32_t> { 0 }));

    // Index 1 no longer exists and -1 is not a node, so both calls remove nothing and return 0.
    EXPECT_EQ(tree.ReplaceChildren(1, 0, one, hint), 0);
    EXPECT_EQ(tree.ReplaceChildren(-1, 0, one, hint), 0);
}

TEST_P(NodeStoreTest, ReplaceChildrenModeZeroHandsOnTheExpandByte)
{
    FillSample();
    LocationHint hint;
    // The expand command 3 is written as given, and kKeepState leaves the check state alone.
    tree.SetItem(1, nullptr, 3, kKeepState, hint, Redraw::Suppressed);
    TreeRecordBlock block;
    tree.BuildRecord(block, u"n", 0, 0, 1);
    // Mode 0 on b replaces b and its child c, two records, with the block's record. The new record
    // takes b's expand byte 3 rather than the block's own.
    EXPECT_EQ(tree.ReplaceChildren(1, 0, block, hint), 2);
    EXPECT_EQ(tree.GetExpandState(1, hint), 3);

    // Mode 2 leaves the node's own record and the block's bytes alone.
    tree.BuildRecord(block, u"m", 0, 0, 2);
    tree.ReplaceChildren(1, 2, block, hint);
    EXPECT_EQ(tree.GetExpandState(1, hint), 3);
    EXPECT_EQ(tree.GetExpandState(2, hint), 0);
}

TEST_P(NodeStoreTest, ReplaceChildrenAnnouncesTheValidatedCurrentNode)
{
    FillSample();
    // Deleting a's subtree leaves one record, so the current index 4 falls out of range. Exactly
    // one current-changed event must be fired, with the values below.
    tree.CurrentIndex = 4;
    LocationHint hint;
    tree.ReplaceChildren(0, 0, TreeRecordBlock(), hint);
    ASSERT_EQ(tree.currentChanged.size(), 1u);
    EXPECT_EQ(tree.currentChanged[0], (std::vector<int32_t> { -1, 0, 0 }));
}

TEST_P(NodeStoreTest, SetItemWritesTheStateByteOfTheRenamedNode)
{
    FillSample();
    LocationHint hint;
    const CWString longer(u"a much longer label");
    // The longer label shifts every later byte, yet the toggle must still reach node 1's own
    // expand byte (0 to 2) and its check state, leaving nodes 0 and 2 at 0. SetItem returns 1 on
    // success and 0 for the missing index 5.
    EXPECT_EQ(tree.SetItem(1, &longer, kToggleState, 1, hint, Redraw::Suppressed), 1);
    EXPECT_EQ(tree.GetItemText(1, hint), longer);
    EXPECT_EQ(tree.GetExpandState(1, hint), 2);
    LocationHint check;
    EXPECT_EQ(tree.GetCheckState(1, check), 1);
    EXPECT_EQ(tree.GetExpandState(0, hint), 0);
    EXPECT_EQ(tree.GetExpandState(2, hint), 0);
    EXPECT_EQ(Texts(), (std::vector<std::u16string> { u"a", u"a much longer label", u"c", u"d", u"e" }));
    EXPECT_EQ(tree.SetItem(5, &longer, 2, 1, hint), 0);
}

TEST_P(NodeStoreTest, ExpandTogglesKeepTheBoldBit)
{
    struct Case {
        uint8_t before;
        int32_t command; // SetItem's expand command
        uint8_t after;
    };
    // Toggling swaps 0 with 2 and 1 with 3, so the low bold bit survives. A value outside those
    // four, like 7, is left as is, and a plain command such as 9 is written as given.
    const Case cases[] = { { 0, kToggleState, 2 }, { 2, kToggleState, 0 }, { 1, kToggleState, 3 },
        { 3, kToggleState, 1 }, { 7, kToggleState, 7 }, { 0, 9, 9 } };
    Insert(-1, u"n");
    LocationHint hint;
    for (const Case& c : cases) {
        tree.SetItem(0, nullptr, c.before, kKeepState, hint, Redraw::Suppressed);
        tree.SetItem(0, nullptr, c.command, kKeepState, hint, Redraw::Suppressed);
        EXPECT_EQ(tree.GetExpandState(0, hint), c.after) << int(c.before);
    }
    const struct {
        uint8_t before;
        bool expand;
        uint8_t after;
    } setCases[] = { { 1, true, 3 }, { 3, false, 1 }, { 0, true, 2 }, { 2, false, 0 } };
    for (const auto& c : setCases) {
        tree.SetItem(0, nullptr, c.before, kKeepState, hint, Redraw::Suppressed);
        tree.SetExpanded(0, c.expand, false, hint);
        EXPECT_EQ(tree.GetExpandState(0, hint), c.after);
    }
}

TEST_P(NodeStoreTest, CheckCyclesByMode)
{
    Insert(-1, u"n");
    LocationHint hint;
    const struct {
        int32_t mode;
        std::vector<int32_t> states;
    } cases[] = { { 2, { 1, 0, 1 } }, { 0, { 1, 2, 0 } } };
    for (const auto& c : cases) {
        tree.CheckMode = c.mode;
        tree.SetCheckState(0, 0, false, hint);
        for (int32_t expected : c.states) {
            tree.SetCheckState(0, 0, true, hint);
            EXPECT_EQ(tree.GetCheckState(0, hint), expected) << c.mode;
        }
    }
    // State 3 lies outside both cycles, so advancing leaves it at 3; a missing node makes the call
    // return 0.
    tree.SetCheckState(0, 3, false, hint);
    tree.SetCheckState(0, 0, true, hint);
    EXPECT_EQ(tree.GetCheckState(0, hint), 3);
    EXPECT_EQ(tree.SetCheckState(1, 0, true, hint), 0);
}

TEST_P(NodeStoreTest, RangeCountsAndTopNodeWithImage2)
{
    FillSample();
    LocationHint hint, range;
    // Without a itself the range is b, c, d: three records starting right after a's one-unit
    // record. With a included it is four records ending at byte 4 * RecordSize(1) - 1.
    EXPECT_EQ(tree.GetSubtreeRange(0, hint, range, false), 3);
    EXPECT_EQ(range[0], RecordSize(1));
    EXPECT_EQ(range[2], 1);
    EXPECT_EQ(tree.CountRecordsInRange(range), 3);
    EXPECT_EQ(tree.GetSubtreeRange(0, hint, range, true), 4);
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 4 * RecordSize(1) - 1);
    // The leaf c gives an empty range, with end -1 and count 0, but 1 when it counts itself. The
    // missing node 5 gives -1.
    EXPECT_EQ(tree.GetSubtreeRange(2, hint, range, false), 0);
    EXPECT_EQ(range[1], -1);
    EXPECT_EQ(tree.CountRecordsInRange(range), 0);
    EXPECT_EQ(tree.GetSubtreeRange(2, hint, range, true), 1);
    EXPECT_EQ(range[1], 3 * RecordSize(1) - 1);
    EXPECT_EQ(tree.GetSubtreeRange(5, hint, range, true), -1);

    // No top-level node has image 2 until fav and fav2 are added at indices 5 and 6, and the first
    // of them is reported.
    EXPECT_EQ(tree.FindFirstTopNodeWithImage2(), -1);
    LocationHint none;
    tree.InsertItem(-1, u"fav", 2, 2, 0, none);
    tree.InsertItem(-1, u"fav2", 2, 2, 0, none);
    EXPECT_EQ(tree.FindFirstTopNodeWithImage2(), 5);
}

TEST_P(NodeStoreTest, TextAtOffsetReadsUpToTheRecordsMarker)
{
    Insert(-1, u"abc");
    Insert(-1, u"\u0201\u0403de");
    int32_t second = RecordSize(3);
    EXPECT_EQ(tree.TextAtOffset(0), CWString(u"abc"));
    // Reading starts at any offset and stops at the record's own marker, so offset 2 yields "bc".
    // The second label holds marker-like bytes yet reads whole. An offset inside a header, or -1,
    // gives empty text.
    EXPECT_EQ(tree.TextAtOffset(2), CWString(u"bc"));
    EXPECT_EQ(tree.TextAtOffset(second), CWString(u"\u0201\u0403de"));
    EXPECT_EQ(tree.TextAtOffset(second - 2), CWString()); // inside a header
    EXPECT_EQ(tree.TextAtOffset(-1), CWString());
}

TEST_P(NodeStoreTest, AddImageOfNoSizeEmptiesTheList)
{
    CByteBuffer picture;
    tree.AutoRedraw = 0;
    EXPECT_EQ(tree.AddImageObject(picture, 16, 12), 0);
    EXPECT_EQ(tree.AddImageObject(picture, 10, 24), 1);
    EXPECT_EQ(tree.ImageSize, 24);
    // Each added image returns its index and gets a value of -1. A zero size clears both lists and
    // returns -1, after which the next add starts again at index 0.
    EXPECT_EQ(tree.ImageValues.Items(), (std::vector<int32_t> { -1, -1 }));
    EXPECT_EQ(tree.AddImageObject(picture, 0, 0), -1);
    EXPECT_EQ(tree.Images.Count(), 0);
    EXPECT_EQ(tree.ImageValues.Count(), 0);
    EXPECT_EQ(tree.AddImageObject(picture, 8, 8), 0);
}

TEST_P(NodeStoreTest, ItemOperationsRelayoutOnlyWhenAllowed)
{
    LocationHint hint;
    // While AutoRedraw is on, only the Redraw::Allowed insert relayouts. Suppressed setters do
    // not, nor does anything once AutoRedraw is 0, including AppendItem.
    tree.InsertItem(-1, u"a", 0, 0, 0, hint, Redraw::Allowed);
    tree.SetItem(0, nullptr, 2, kKeepState, hint, Redraw::Suppressed);
    EXPECT_EQ(tree.relayouts, 1);
    tree.AutoRedraw = 0;
    tree.InsertItem(-1, u"b", 0, 0, 0, hint, Redraw::Allowed);
    EXPECT_EQ(tree.relayouts, 1);
    tree.AppendItem(u"c", 0, 0, 0, 0);
    EXPECT_EQ(tree.relayouts, 1);
}

TEST_P(NodeStoreTest, ClearItemsEmptiesAndResets)
{
    FillSample();
    tree.CurrentIndex = 2;
    // Generation is read before clearing, and it must still grow even though the store ends empty.
    uint64_t before = tree.Generation();
    tree.ClearItems();
    EXPECT_EQ(tree.NodeCount(), 0);
    EXPECT_EQ(tree.NodeBuffer().Size(), 0);
    EXPECT_EQ(tree.CurrentIndex, -1);
    EXPECT_EQ(tree.AutoRedraw, 0);
    EXPECT_GT(tree.Generation(), before);
    EXPECT_EQ(Insert(-1, u"again"), 0);
}

TEST_P(NodeStoreTest, GenerationMovesWithEveryWriteButTheStateBytes)
{
    FillSample();
    LocationHint hint;
    // Expand and check writes leave Generation alone. A rename, even to the same text, and an
    // append both advance it.
    uint64_t g = tree.Generation();
    tree.SetItem(1, nullptr, kToggleState, kToggleState, hint);
    tree.SetExpanded(0, true, false, hint);
    tree.SetCheckState(0, 1, false, hint);
    EXPECT_EQ(tree.Generation(), g);
    const CWString same(u"b");
    tree.SetItem(1, &same, kKeepState, kKeepState, hint);
    EXPECT_GT(tree.Generation(), g);
    g = tree.Generation();
    tree.AppendItem(u"f", 0, 0, 0, 0);
    EXPECT_GT(tree.Generation(), g);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NodeStoreTest, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "Compact" : "Full"; });

}

namespace {

TEST(NodeStoreCopyTest, CopyTakesTheIndexAndLoadingParsesOnlyWhatIsUnambiguous)
{
    RecordingTree source;
    source.SetCompactRecords(true);
    const int32_t levels[] = { 0, 1, 1, 0 };
    for (int32_t level : levels)
        source.AppendItem(u"名字", 0, level, 0, level);

    RecordingTree loaded;
    loaded.SetCompactRecords(true);
    // LoadRecords must split the buffer into exactly the given count. Count 3, or a buffer one
    // byte short, fails and keeps the four records already loaded.
    ASSERT_TRUE(loaded.LoadRecords(source.NodeBuffer(), 4));
    LocationHint hint;
    EXPECT_EQ(loaded.GetItemLevel(2, hint), 1);
    EXPECT_EQ(loaded.NextSiblingOf(1), 2);
    EXPECT_FALSE(loaded.LoadRecords(source.NodeBuffer(), 3));
    EXPECT_FALSE(loaded.LoadRecords(source.NodeBuffer().Left(source.NodeBuffer().Size() - 1), 4));
    EXPECT_EQ(loaded.NodeCount(), 4);

    const CWString tricky(u"\u0201\u0403");
    source.SetItem(1, &tricky, kKeepState, kKeepState, hint);
    // Node 1's label now consists of the marker bytes, so the buffer parses more than one way and
    // is refused, keeping the old text.
    EXPECT_FALSE(loaded.LoadRecords(source.NodeBuffer(), 4));
    EXPECT_EQ(loaded.GetItemText(1, hint), CWString(u"名字"));

    loaded.RefreshIndexTables();
    loaded.WaitForIndexTables();
    ASSERT_TRUE(loaded.IsParentTableValid());
    // CopyRecordsFrom takes the records regardless of ambiguous bytes, and it leaves the parent
    // table invalid after the copy.
    loaded.CopyRecordsFrom(source);
    EXPECT_FALSE(loaded.IsParentTableValid());
    EXPECT_EQ(loaded.GetItemText(1, hint), tricky);
    EXPECT_EQ(loaded.ParentOf(2), 0);
    // Every node was appended with expand 0, so only the two top-level nodes, 0 and 3, are
    // visible.
    EXPECT_EQ(loaded.VisibleCount(), 2);
}

// Two nodes whose bytes may also read as other records: the first node's
// label or item data holds the marker bytes where a record could end.
TEST(NodeStoreCopyTest, LoadingRefusesBytesThatReadMoreThanOneWay)
{
    // The second label ends in the marker and two zero units, where a false record could end. In
    // the third, the marker bytes begin at an odd offset inside the code units, which loading
    // accepts. Item data 0x04030201 is stored as the marker bytes 01 02 03 04.
    const struct {
        const char* name;
        std::u16string label;
        int32_t data;
        bool loads;
    } cases[] = {
        { "plain", u"A", 0, true },
        { "a label holding a false record", { u'A', 0x0201, 0x0403, 0, 0 }, 0, false },
        { "a label holding the marker across code units", { 0x0100, 0x0302, 0x0004 }, 0, true },
        { "item data holding the marker", u"A", 0x04030201, false },
    };
    for (const auto& c : cases) {
        RecordingTree source;
        source.SetCompactRecords(true);
        source.AppendItem(CWString(c.label), 0, c.data, 0, 0);
        source.AppendItem(u"B", 0, 0, 0, 0);
        RecordingTree loaded;
        loaded.SetCompactRecords(true);
        EXPECT_EQ(loaded.LoadRecords(source.NodeBuffer(), 2), c.loads) << c.name;
        LocationHint first;
        LocationHint second;
        // A refused load leaves the fresh tree empty.
        EXPECT_EQ(loaded.NodeCount(), c.loads ? 2 : 0) << c.name;
        if (!c.loads)
            continue;
        EXPECT_EQ(loaded.GetItemText(0, first), CWString(c.label)) << c.name;
        EXPECT_EQ(loaded.GetItemText(1, second), CWString(u"B")) << c.name;
    }
}

}
