/*
 * Works out where each part of a combo box lies from a copy of its ComboMeasures. Each result
 * depends only on those measures and the row, point or height passed in. When the list opens
 * above, the face moves to the bottom, and FaceTop, FirstRowTop, the list background, the scroll
 * bar box and the hit tests all shift with it.
 */
#include "components/ComboGeometry.h"

#include <algorithm>

ListPlacement ComboGeometry::PlaceList(int32_t top, int32_t parentHeight) const
{
    const int32_t full = FullListHeight();
    const int32_t h = m.faceHeight;
    const int32_t below = parentHeight - top;
    ListPlacement list;
    // Take a parent 500 high, top 100 and face 20. A 300-pixel list fits below (400 ≥ 320), and a
    // 450-pixel one is cut to 380. At top 400 the list goes above, min(400, 450) = 400 high.
    if (below >= full + h) {
        list.height = full;
    } else if (top + h < below) {
        list.height = below - h;
    } else {
        list.side = ListSide::Above;
        list.height = std::min(top, full);
    }
    // A face reaching over its parent's top edge has no room above: no list
    // rather than a negative one.
    list.height = std::max(list.height, 0);
    return list;
}

int32_t ComboGeometry::RowHeight() const
{
    return std::max(m.textHeight, m.iconHeight) + m.margin;
}

int32_t ComboGeometry::FullListHeight() const
{
    return m.margin + m.itemCount * RowHeight();
}

int32_t ComboGeometry::VisibleRowCount() const
{
    const int32_t rowHeight = RowHeight();
    // A 100-pixel list with margin 4 and rows 20 gives (100 − 2) / 20 = 4 rows.
    return rowHeight > 0 ? (m.list.height - m.margin / 2) / rowHeight : 0;
}

std::optional<int32_t> ComboGeometry::PositionShowing(int32_t row, int32_t firstVisibleRow) const
{
    const int32_t visible = VisibleRowCount();
    // Position p puts row p − 1 on top. Row 7 above first row 10 gives 8; row 15 with rows 10 to
    // 13 shown gives 13, showing rows 12 to 15.
    if (row < firstVisibleRow)
        return row + 1;
    if (row > firstVisibleRow + visible - 1)
        return row - visible + 2;
    return std::nullopt;
}

int32_t ComboGeometry::ArrowAreaLeft() const
{
    const int32_t h = m.faceHeight;
    return m.canvasWidth - h / 8 - h / 4;
}

ArrowSquares ComboGeometry::Arrows() const
{
    const int32_t h = m.faceHeight;
    ArrowSquares squares;
    squares.side = h / 4;
    squares.gap = h / 24;
    squares.right = m.canvasWidth - h / 8;
    squares.left = squares.right - squares.side;
    // Three squares and two gaps are centred in the face: a face of 24 gives side 6, gap 1 and a
    // first top 2 below FaceTop.
    squares.firstTop = FaceTop() + (h - 3 * squares.side - 2 * squares.gap) / 2;
    return squares;
}

bool ComboGeometry::InFace(int32_t y) const
{
    return OpensAbove() ? y > m.clientHeight - m.faceHeight : y < m.faceHeight;
}

int32_t ComboGeometry::TextWindowLeft() const
{
    const bool icon = m.iconWidth >= 1;
    const int32_t iconPart = icon ? m.iconWidth + 2 * m.margin : 0;
    const int32_t captionPart = m.captionWidth > 0 ? m.captionWidth + m.margin * (icon ? 1 : 2) : 0;
    return iconPart + captionPart;
}

PixelBox ComboGeometry::TextWindow() const
{
    const int32_t h = m.faceHeight;
    const int32_t left = TextWindowLeft();
    // Leaves out the arrow area with its margins, plus one pixel for the border.
    const int32_t width = m.canvasWidth - h / 8 - h / 4 - h / 8 - left - 1;
    return { left + 1, FaceTop() + 1, std::max(width, 0), std::max(h - 2, 0) };
}

PixelBox ComboGeometry::ListBackground() const
{
    const int32_t h = m.faceHeight;
    if (OpensAbove())
        return { 0, 0, m.canvasWidth, m.canvasHeight - h };
    return { 0, h, m.canvasWidth, m.canvasHeight - h };
}

int32_t ComboGeometry::LastRowDrawn(int32_t firstVisibleRow) const
{
    return std::min(firstVisibleRow + VisibleRowCount(), m.itemCount - 1);
}

PixelBox ComboGeometry::ScrollBarBox(int32_t barWidth) const
{
    const int32_t h = m.faceHeight;
    return { m.clientWidth - barWidth - 1, OpensAbove() ? 0 : h, barWidth, m.clientHeight - h };
}

int32_t ComboGeometry::RowAt(int32_t y, int32_t firstVisibleRow) const
{
    const int32_t rowHeight = RowHeight();
    // With face 20, margin 4 and rows 20, y 35 on a list below gives (35 − 2 − 20) / 20 = the
    // first shown row.
    const int32_t inList = y - m.margin / 2 - (OpensAbove() ? 0 : m.faceHeight);
    if (rowHeight <= 0 || inList < 0 || (OpensAbove() && y >= FaceTop()))
        return -1;
    const int32_t row = inList / rowHeight + firstVisibleRow;
    if (!OpensAbove())
        return row;
    // Over a list that opens above, the face covers the row after the last
    // one shown, whose hit area begins above the face: a point must never
    // pick a row the user cannot see, only the one drawn there.
    if (FaceTop() <= FirstRowTop())
        return -1;
    // Rows from FirstRowTop up to the face's top, counted whole: a row partly hidden under the
    // face counts.
    const int32_t lastShown = firstVisibleRow + (FaceTop() - FirstRowTop() - 1) / rowHeight;
    return std::min(row, lastShown);
}
