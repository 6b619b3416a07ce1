/*
 * Tests ComboGeometry, the pure layout arithmetic behind the combo box. It takes a ComboMeasures
 * snapshot of sizes, item count and whether and where the list is open. From it, it answers where
 * the list goes and how high it is, how many rows show and whether a scroll bar is needed, and
 * what a point hits. It also gives where the face, arrows, text window, list background and scroll
 * bar sit, and which scroll position brings a row into view. No widgets are involved, so each
 * expected value is worked by hand from the constants below.
 */
#include "components/ComboGeometry.h"

#include <gtest/gtest.h>

namespace {

// A face 30 high and 200 wide, margin 5 and text 19 high: rows of 24.
constexpr int32_t kFace = 30;
constexpr int32_t kMargin = 5;
// Row height is text height plus margin: 19 + 5 = 24.
constexpr int32_t kRow = 24;

// The canvas and client are as high as the face, plus the list only when it is open.
ComboMeasures Measures(int32_t itemCount, ListPlacement list = {}, bool open = false)
{
    ComboMeasures measures;
    measures.canvasWidth = 200;
    measures.clientWidth = 200;
    measures.faceHeight = kFace;
    measures.margin = kMargin;
    measures.textHeight = 19;
    measures.itemCount = itemCount;
    measures.listOpen = open;
    measures.list = list;
    measures.canvasHeight = kFace + (open ? list.height : 0);
    measures.clientHeight = measures.canvasHeight;
    return measures;
}

TEST(ComboGeometry, TheListOpensWhereThereIsRoom)
{
    struct Case {
        const char* name;
        int32_t items, top, parentHeight;
        ListPlacement list;
    };
    // 20 items: full height 5 + 20 x 24 = 485.
    const Case cases[] = {
        { "fits below with the face", 20, 10, 525, { 485, ListSide::Below } },
        { "one pixel short below: cut to the room", 20, 10, 524, { 484, ListSide::Below } },
        { "more room below than above: below, cut", 20, 100, 400, { 270, ListSide::Below } },
        { "as much room below as above: above", 20, 185, 400, { 185, ListSide::Above } },
        { "above, cut to the room over the face", 20, 300, 400, { 300, ListSide::Above } },
        { "above at full height when it fits", 3, 300, 320, { 77, ListSide::Above } },
        { "no items: a margin high", 0, 10, 400, { 5, ListSide::Below } },
        { "a parent without height leaves no room", 20, 0, 0, { 0, ListSide::Above } },
        { "a face reaching over its parent's top gets no list", 20, -10, 10, { 0, ListSide::Above } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComboGeometry(Measures(c.items)).PlaceList(c.top, c.parentHeight), c.list) << c.name;
}

TEST(ComboGeometry, VisibleRowsAndTheScrollBarFollowThePlacedHeight)
{
    struct Case {
        const char* name;
        int32_t items, listHeight;
        int32_t visible;
        bool scrollBar;
    };
    // Visible rows are (height - half margin) / 24, so 5 + 192 gives 195 / 24 = 8 and 193 gives
    // 191 / 24 = 7. Six of forty leaves a scroll maximum of 40 - 6 + 1 = 35.
    const Case cases[] = {
        { "full height shows every row", 8, kMargin + 8 * kRow, 8, false },
        { "half a margin short loses no row", 8, kMargin / 2 + 8 * kRow, 8, false },
        { "one pixel less loses the last row", 8, kMargin / 2 + 8 * kRow - 1, 7, true },
        { "six rows of forty", 40, kMargin / 2 + 6 * kRow + 1, 6, true },
        { "no room: no rows", 5, 0, 0, true },
    };
    for (const Case& c : cases) {
        const ComboGeometry geometry(Measures(c.items, { c.listHeight, ListSide::Below }, true));
        EXPECT_EQ(geometry.VisibleRowCount(), c.visible) << c.name;
        EXPECT_EQ(geometry.NeedsScrollBar(), c.scrollBar) << c.name;
        if (c.scrollBar) {
            EXPECT_EQ(geometry.ScrollMaximum(), c.items - c.visible + 1) << c.name;
        }
    }
    const ComboGeometry noText(ComboMeasures {});
    EXPECT_EQ(noText.VisibleRowCount(), 0) << "rows 0 high divide nothing";
}

TEST(ComboGeometry, TheMiddleOfEveryDrawnRowHitsThatRow)
{
    for (const ListSide side : { ListSide::Below, ListSide::Above }) {
        // A list of 147 shows six full rows over 40 items, on either side.
        const ComboGeometry geometry(Measures(40, { kMargin / 2 + 6 * kRow + 1, side }, true));
        for (const int32_t first : { 0, 7 }) {
            for (int32_t shown = 0; shown < geometry.VisibleRowCount(); ++shown) {
                const int32_t middle = geometry.FirstRowTop() + shown * kRow + kRow / 2;
                EXPECT_EQ(geometry.RowAt(middle, first), first + shown) << static_cast<int>(side) << " " << shown;
            }
        }
        // From first row 7, rows 7 to 12 are full and row 13 is cut by the edge.
        EXPECT_EQ(geometry.LastRowDrawn(7), 13) << "the row cut by the edge is drawn as well";
        EXPECT_EQ(geometry.LastRowDrawn(36), 39) << "but never past the last item";
    }
}

TEST(ComboGeometry, WhatIsHitAtAPoint)
{
    // 2 + 6 x 24 + 1 = 147: six rows with one spare pixel.
    const int32_t listHeight = kMargin / 2 + 6 * kRow + 1;
    const ComboGeometry below(Measures(40, { listHeight, ListSide::Below }, true));
    const ComboGeometry above(Measures(40, { listHeight, ListSide::Above }, true));
    const ComboGeometry closed(Measures(40, { listHeight, ListSide::Above }, false));
    struct Case {
        const char* name;
        const ComboGeometry& geometry;
        int32_t x, y;
        int32_t row;
        bool face, arrows;
    };
    // Arrows from 200 - 3 - 7 = 190; a list above ends where the face starts.
    const Case cases[] = {
        { "below: the face", below, 20, 10, -1, true, false },
        { "below: the arrows", below, 190, 29, -1, true, true },
        { "below: left of the arrows", below, 189, 29, -1, true, false },
        { "below: rows start half a margin under the face", below, 20, kFace + 2, 0, false, false },
        { "below: just over the first row", below, 20, kFace + 1, -1, false, false },
        { "below: the second row", below, 190, kFace + 2 + kRow, 1, false, false },
        { "above: the first row", above, 20, 2, 0, false, false },
        { "above: the face", above, 190, listHeight + 3, -1, true, true },
        { "above: the last line of the last row shown", above, 20, listHeight - 1, 5, false, false },
        { "above: the face's first line hits no hidden row", above, 190, listHeight, -1, false, false },
        { "above: nor does the face under it", above, 20, listHeight + 2, -1, true, false },
        { "closed: the face is on top again", closed, 190, 10, -1, true, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.geometry.RowAt(c.y, 0), c.row) << c.name;
        EXPECT_EQ(c.geometry.InFace(c.y), c.face) << c.name;
        EXPECT_EQ(c.geometry.OverArrows(c.x, c.y), c.arrows) << c.name;
    }
    const ComboGeometry noRoom(Measures(40, { kMargin, ListSide::Above }, true));
    EXPECT_EQ(noRoom.RowAt(2, 0), -1) << "a list above with no room for a row shows none to pick";
    // LeftOfArrows stops at 185, before the arrows proper begin at 190, so a face click in that
    // margin opens the list without asking FaceClicked.
    EXPECT_TRUE(closed.LeftOfArrows(184));
    EXPECT_FALSE(closed.LeftOfArrows(185)) << "the arrows' margin asks no one before opening";
}

TEST(ComboGeometry, AListAboveMovesTheFaceAndItsArrowsDown)
{
    const ComboGeometry below(Measures(40, { 100, ListSide::Below }, true));
    const ComboGeometry above(Measures(40, { 100, ListSide::Above }, true));
    EXPECT_EQ(below.FaceTop(), 0);
    // A list above pushes the face down by its own height; the text window sits 1 pixel inside the
    // face, at 101.
    EXPECT_EQ(above.FaceTop(), 100);
    EXPECT_EQ(above.Arrows().firstTop, below.Arrows().firstTop + 100);
    EXPECT_EQ(above.TextWindow().top, 101);
    EXPECT_EQ(below.ListBackground(), (PixelBox { 0, kFace, 200, 100 }));
    EXPECT_EQ(above.ListBackground(), (PixelBox { 0, 0, 200, 100 }));
    EXPECT_EQ(below.FirstRowTop(), kFace + kMargin);
    EXPECT_EQ(above.FirstRowTop(), kMargin);
    // The scroll bar of width 16 sits at 200 - 16 - 1 = 183 and spans the list's height on
    // whichever side the list is.
    EXPECT_EQ(below.ScrollBarBox(16), (PixelBox { 183, kFace, 16, 100 }));
    EXPECT_EQ(above.ScrollBarBox(16), (PixelBox { 183, 0, 16, 100 }));
}

TEST(ComboGeometry, OpeningScrollsOnlyARowOutOfView)
{
    const ComboGeometry geometry(Measures(20, { kMargin / 2 + 6 * kRow + 1, ListSide::Below }, true));
    // The returned position is the first row plus one, matching ScrollMaximum: row 15 in six rows
    // needs first row 10, so 11.
    EXPECT_EQ(geometry.PositionShowing(15, 0), 11) << "row 15 becomes the bottom row: first row 10";
    EXPECT_EQ(geometry.PositionShowing(2, 10), 3) << "row 2 becomes the top row";
    // Rows 10 to 15 are already shown from first row 10, so no scroll is needed.
    EXPECT_EQ(geometry.PositionShowing(10, 10), std::nullopt);
    EXPECT_EQ(geometry.PositionShowing(15, 10), std::nullopt);
    // Row 16 needs first row 11, so position 12.
    EXPECT_EQ(geometry.PositionShowing(16, 10), 12);
}

}
