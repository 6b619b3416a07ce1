#pragma once

#include <cstdint>
#include <optional>

// The side of the face the open list lies on.
enum class ListSide : int32_t { Below = 0, Above = 1 };

// The open list's height and side, chosen when the list is placed and kept
// until it is placed open again.
struct ListPlacement {
    int32_t height = 0;
    ListSide side = ListSide::Below;

    bool operator==(const ListPlacement&) const = default;
};

// Where the three arrow squares of the face lie.
struct ArrowSquares {
    int32_t left = 0;
    int32_t right = 0;
    int32_t firstTop = 0;
    int32_t side = 0;
    int32_t gap = 0;
};

// A rectangle by its top-left corner and its size.
struct PixelBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    int32_t Right() const { return left + width; }
    int32_t Bottom() const { return top + height; }
    bool operator==(const PixelBox&) const = default;
};

// What the geometry of a combo box is worked out from, in device pixels.
struct ComboMeasures {
    // The back buffer: the face and the rows are drawn across it.
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    // The box's client area: where its child windows go.
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t faceHeight = 0;
    int32_t margin = 0;
    int32_t textHeight = 0;
    // The picture group's icon column; 0 without pictures.
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    int32_t captionWidth = 0;
    int32_t itemCount = 0;
    bool listOpen = false;
    ListPlacement list;
};

// Where everything of a combo box lies: the face one row high, the arrow
// squares at its right, and, while the list is open, the rows under or over
// it. Painting and hit tests both read it, so what is drawn is what is hit;
// the rule for the list's height and side is `PlaceList`.
class ComboGeometry {
public:
    explicit ComboGeometry(const ComboMeasures& measures) : m(measures) { }

    // The list for a face whose top is at `top` of a parent `parentHeight`
    // high: below at full height when it fits there with the face; else below,
    // cut to the room, while there is more room below than above; else above,
    // cut to the room above.
    ListPlacement PlaceList(int32_t top, int32_t parentHeight) const;

    int32_t RowHeight() const;
    // Every row with a margin.
    int32_t FullListHeight() const;
    // Whole rows in the placed list, less half a margin; also of a closed list.
    int32_t VisibleRowCount() const;
    // Items the placed list can't show at once need the scroll bar.
    bool NeedsScrollBar() const { return m.itemCount - VisibleRowCount() >= 1; }
    // Scroll bar positions run from 1 (the first row on top) to this.
    int32_t ScrollMaximum() const { return m.itemCount - VisibleRowCount() + 1; }
    // The scroll bar position that brings `row` into view: on top when it is
    // above the shown rows, at the bottom when below; none when it is shown.
    std::optional<int32_t> PositionShowing(int32_t row, int32_t firstVisibleRow) const;

    bool IsListOpen() const { return m.listOpen; }
    bool OpensAbove() const { return m.listOpen && m.list.side == ListSide::Above; }
    int32_t ListHeight() const { return m.list.height; }
    int32_t Margin() const { return m.margin; }
    int32_t FaceHeight() const { return m.faceHeight; }
    int32_t FaceTop() const { return OpensAbove() ? m.list.height : 0; }
    int32_t CanvasWidth() const { return m.canvasWidth; }

    // The face: over the arrows, and left of the arrows with their margin,
    // where a click on a closed box asks before it opens.
    int32_t ArrowAreaLeft() const;
    ArrowSquares Arrows() const;
    bool InFace(int32_t y) const;
    bool OverArrows(int32_t x, int32_t y) const { return x >= ArrowAreaLeft() && InFace(y); }
    bool LeftOfArrows(int32_t x) const { return x < ArrowAreaLeft() - m.margin; }
    // The text window of a box that is not list-only: after the icon column
    // and the caption, up to the arrows.
    int32_t TextWindowLeft() const;
    PixelBox TextWindow() const;

    // The list: its background, where the first shown row is drawn, the last
    // row drawn (the one cut by the bottom edge included) and the scroll bar.
    PixelBox ListBackground() const;
    int32_t FirstRowTop() const { return OpensAbove() ? m.margin : m.faceHeight + m.margin; }
    int32_t LastRowDrawn(int32_t firstVisibleRow) const;
    PixelBox ScrollBarBox(int32_t barWidth) const;
    // The row under a point; -1 over none and over the face. Rows are hit
    // from half a margin higher than they are drawn.
    int32_t RowAt(int32_t y, int32_t firstVisibleRow) const;

private:
    ComboMeasures m;
};
