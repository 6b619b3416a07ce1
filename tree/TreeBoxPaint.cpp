/*
 * Paints a page of tree rows into a back buffer, then copies that buffer to the canvas. Relayout
 * runs paint passes under a re-entry guard. Each pass does these steps in order: PreparePass
 * resets metrics and the per-row tables, PaintRows draws nodes from m_firstNode downward (button,
 * check box, image, label), PaintLines draws the connecting lines, and the remaining steps size
 * the tooltips and scroll bars. The per-row vectors are cleared together and filled in row order,
 * so index i in each one describes the same screen row. The Logical* helpers and the label, image
 * and check drawing add m_canvasLeft, so callers work in unscrolled x.
 */
#include "tree/TreeBox.h"

#include "gui/DpiScale.h"
#include "text/TextFunctions.h"
#include "tree/TreeImage.h"

#include <algorithm>

namespace {

constexpr uint32_t kDisabledBack = 0xECECEC;
constexpr uint32_t kHighlight = 0xC06000;
constexpr uint32_t kHighlightText = 0xFFFFFF;
constexpr uint32_t kDisabledText = 0x808080;
constexpr uint32_t kButtonOutline = 0xFF8080;
constexpr uint32_t kLineColour = 0xC0C0C0;
constexpr uint32_t kCheckOutline = 0xFF0000;
constexpr uint32_t kCheckMark = 0x0000FF;
// Upper bound for m_canvasWidth, applied only when the view is narrower than this.
constexpr int32_t kMaxDrawingWidth = 0xFFFF;
// Labels longer than this are cut to this many characters with ".." appended; tooltips also use at
// most this many.
constexpr int32_t kLabelLimit = 1000;

}

// A firstNode of zero or more asks for a new top node; a negative value keeps m_firstNode. Nothing
// is painted while AutoRedraw is 0, the box is hidden or it has no window.
void rg_TavenorShuXingKuang::Relayout(int32_t firstNode)
{
    if (AutoRedraw == 0 || !m_isShown || !HasWindow())
        return;
    // TryBegin returns 0 when a paint is already running further up the stack, so this call only
    // adjusts the top node and leaves the repaint to that loop.
    if (m_paintGuard.TryBegin() == 0) {
        // The running paint starts over; it must show the top node asked for
        // here (a scroll bar reporting from inside the paint), not the old one.
        if (firstNode >= 0)
            m_firstNode = firstNode;
        return;
    }
    for (;;) {
        // StartAtTop repeats the pass from node 0. StartOver repeats it with the current
        // m_firstNode.
        const PassEnd end = PaintPass(firstNode);
        if (end == PassEnd::StartAtTop) {
            firstNode = 0;
            continue;
        }
        // A pass that starts over keeps the top node a nested request set.
        firstNode = -1;
        // After a finished pass, TakePendingOrEnd returns nonzero when a request arrived during
        // it, and another pass runs; otherwise the guard is ended and Relayout returns.
        if (end == PassEnd::StartOver || m_paintGuard.TakePendingOrEnd() != 0)
            continue;
        return;
    }
}

// The order of steps matters: m_widest and m_painted come from the row and line painting, the
// canvas width comes from m_widest, and the scroll ranges need both visibility flags set.
rg_TavenorShuXingKuang::PassEnd rg_TavenorShuXingKuang::PaintPass(int32_t firstNode)
{
    ++m_paintPasses;
    PreparePass(firstNode);
    if (!PaintRows() || !PaintLines())
        return PassEnd::StartOver;
    // m_pageRows counts a partly visible bottom row. With m_pageRows 5, four visible nodes fit and
    // a fifth shows the bar. This flag must be set before ViewWidth is used on the next line.
    m_vScrollShown = m_pageRows - 1 < VisibleCount();
    // The upper bound is never below ViewWidth, which std::clamp requires. Example with a view of
    // 500: a widest of 300 gives 500, and a widest of 70000 gives 65535.
    m_canvasWidth = std::clamp(m_widest, ViewWidth(), std::max(ViewWidth(), kMaxDrawingWidth));
    UpdateTooltips();
    // A request that arrives now drops the pass before any scroll bar changes.
    if (m_paintGuard.TakePending() != 0)
        return PassEnd::StartOver;
    m_hScrollShown = NoHorizontalScrollBar == 0 && m_canvasWidth > ViewWidth() && !m_vScrollBar.ThumbDragging();
    PlaceScrollBars();
    SetHorizontalRange();
    if (SetVerticalRange() == PassEnd::StartAtTop)
        return PassEnd::StartAtTop;
    ShowScrollBars();
    // The canvas gets the whole buffer only after the scroll bars are settled.
    m_canvas.CopyArea(m_backBuffer, 0, 0, m_backBuffer.GetWidth(), m_backBuffer.GetHeight());
    return PassEnd::Done;
}

void rg_TavenorShuXingKuang::PreparePass(int32_t firstNode)
{
    RefreshIndexTables();
    const uint32_t background = DisabledLook != 0 ? kDisabledBack : BackColour;
    m_backBuffer.SetBackColor(background);
    // -1 marks the default back colour as unset. The first pass fills it with the background, so
    // later labels without their own colour draw opaque on it.
    if (DefaultBackColour == -1)
        DefaultBackColour = static_cast<int32_t>(background);
    if (firstNode >= 0)
        m_firstNode = firstNode;
    // ComputeMetrics sets and measures the regular font; the reset of m_rowFont below makes the
    // first row set its font again anyway.
    ComputeMetrics();
    m_backBuffer.Clear();
    m_rowNodes.clear();
    m_rowButtonX.clear();
    m_rowCheckX.clear();
    m_rowLabelLeft.clear();
    m_rowLabelRight.clear();
    m_painted.clear();
    m_rowLabels.clear();
    m_widest = 0;
    // Every row sets its own font; the first one always does.
    m_rowFont = CWString();
    m_backBuffer.SetPenStyle(PenStyle::Solid);
}

void rg_TavenorShuXingKuang::ComputeMetrics()
{
    const double scale = DpiScaleFactor();
    TreeRowMetrics& m = m_metrics;
    m.margin = Margin;
    m.indentOffset = IndentOffset;
    m.rowSpacing = RowSpacing;
    m.imageSize = ImageSize;
    // The size is made odd so the minus stroke in PaintButton lands on the middle pixel. For
    // example, 15 gives half 5 and a line at y+7, the centre of y..y+14. A scale of 1.2 gives 18,
    // which becomes 19.
    m.buttonSize = static_cast<int32_t>(15 * scale);
    if (m.buttonSize % 2 == 0)
        ++m.buttonSize;
    SetRowFont(false, false);
    // Text height is measured on "A" in the regular (not bold, not underlined) font.
    m.textHeight = m_backBuffer.MeasureText(u"A").height;
    // An ItemHeight below 1 means use the text height; any other value is scaled by the DPI
    // factor.
    const int32_t itemHeight = ItemHeight >= 1 ? static_cast<int32_t>(scale * ItemHeight) : m.textHeight;
    m.rowHeight = std::max({ itemHeight, m.buttonSize, m.textHeight, ImageSize });
    m.buttonColumn = m.buttonSize;
    // A zero check column is the test PaintCheckAndImage uses to skip check boxes.
    m.checkColumn = ShowCheckBoxes != 0 ? m.buttonSize : 0;
    const int32_t pitch = m.Pitch();
    // Ceiling division counts a partial bottom row. For example, a client height of 100 with a
    // pitch of 30 gives 4 rows.
    m_pageRows = pitch > 0 ? (GetClientHeight() + pitch - 1) / pitch : 0;
}

CWString rg_TavenorShuXingKuang::RowFontText(bool bold, bool underline) const
{
    CWString text = FontName;
    text += u", ";
    text += CWString::FromInt(FontSize);
    // Only the bold and underline fields vary between rows; the rest of the text comes from
    // FontName and FontSize.
    text += bold ? u", 1" : u", 0";
    text += underline ? u", 0, 1, 0, 0" : u", 0, 0, 0, 0";
    return text;
}

void rg_TavenorShuXingKuang::SetRowFont(bool bold, bool underline)
{
    CWString font = RowFontText(bold, underline);
    // Comparing the description text avoids a SetFont call on every row that uses the same style.
    if (font == m_rowFont)
        return;
    m_backBuffer.SetFont(font);
    m_rowFont = std::move(font);
}

CWString rg_TavenorShuXingKuang::RowLabel(const CWString& text)
{
    // Example: a 1200-character text becomes its first 1000 characters plus "..". Line breaks are
    // removed so the label stays on one row.
    CWString label = text.Length() > kLabelLimit ? text.Left(kLabelLimit) + u".." : text;
    label.ReplaceText(u"\n", u"");
    label.ReplaceText(u"\r", u"");
    return label;
}

bool rg_TavenorShuXingKuang::PaintRows()
{
    LocationHint hint;
    // Node indices follow display order. A row's next node is node + 1, or the node after its
    // subtree when the row is collapsed.
    int32_t node = m_firstNode;
    for (int32_t row = 0; row < m_pageRows; ++row) {
        // Checked before each row so that a pending request restarts the pass quickly.
        if (m_paintGuard.TakePending() != 0)
            return false;
        // A node that cannot be located ends the page early, leaving the remaining rows blank.
        if (LocateRecord(node, hint) == 0)
            break;
        PaintRow(node, row, hint);
        // Expand states below 2 are drawn collapsed, so the whole subtree is skipped by jumping to
        // its last descendant.
        if (static_cast<int8_t>(GetExpandState(node, hint)) < 2)
            node = LastDescendantOf(node);
        ++node;
    }
    return true;
}

void rg_TavenorShuXingKuang::PaintRow(int32_t node, int32_t row, LocationHint& hint)
{
    const TreeRowMetrics& m = m_metrics;
    const int32_t y = m.RowTop(row);
    const bool current = node == CurrentIndex;
    m_rowNodes.push_back(node);
    // The full-row highlight is drawn first so that the button, image and label are drawn over it.
    if (current && FullRowSelect != 0)
        PaintFullRowHighlight(y);
    const CWString label = RowLabel(GetItemText(node, hint));
    const int32_t state = static_cast<int8_t>(GetExpandState(node, hint));
    const int32_t level = GetItemLevel(node, hint);
    PaintedRow painted { m.RowLeft(level), y, level, false, m.LabelX(level), 0 };
    // States 1 and 3 draw bold. The hot-tracked row is underlined unless it is the current row.
    // The font is set before MeasureText so that bold widths are measured correctly.
    SetRowFont(state == 1 || state == 3, node == m_hotIndex && !current && HotTracking != 0);
    painted.labelEnd = painted.labelStart + m_backBuffer.MeasureText(label).width;
    // m_widest includes the right margin and becomes the canvas width after the rows are painted.
    m_widest = std::max(m_widest, painted.labelEnd + m.margin);
    painted.hasButton = m.buttonColumn >= 1 && HasChildren(node, hint) != 0;
    if (painted.hasButton)
        PaintButton(painted.left, y + m.CentringOffset(m.buttonSize), state < 2);
    // kNoPosition keeps the vectors aligned for rows without a button.
    m_rowButtonX.push_back(painted.hasButton ? painted.left : kNoPosition);
    PaintCheckAndImage(node, hint, level, y);
    const bool fullRow = FullRowSelect != 0;
    // The hit area reaches left over the image and its margin. For example, labelStart 80,
    // ImageSize 16 and margin 4 give 60.
    m_rowLabelLeft.push_back(fullRow ? 0 : painted.labelStart - ImageSize - (ImageSize > 0 ? m.margin : 0));
    // m_canvasWidth here still holds the previous pass's value, because it is recomputed after
    // PaintRows.
    m_rowLabelRight.push_back(fullRow ? std::max(m_canvasWidth, ViewWidth()) : painted.labelEnd);
    PaintLabel(node, hint, label, painted);
    m_painted.push_back(painted);
    m_rowLabels.push_back(label);
}

void rg_TavenorShuXingKuang::PaintFullRowHighlight(int32_t y)
{
    // Drawn whatever the disabled look says: it marks the row, not the label.
    const int32_t halfSpacing = m_metrics.rowSpacing / 2;
    // The pen takes the background colour so the rectangle shows no outline. The rectangle spans
    // the whole buffer width and half the row spacing above and below the row.
    m_backBuffer.SetBrushColour(kHighlight);
    m_backBuffer.SetPenColour(m_backBuffer.BackColour());
    m_backBuffer.DrawRect(0, y - halfSpacing, m_backBuffer.GetWidth(), y + halfSpacing + m_metrics.rowHeight);
}

void rg_TavenorShuXingKuang::PaintCheckAndImage(int32_t node, LocationHint& hint, int32_t level, int32_t y)
{
    const TreeRowMetrics& m = m_metrics;
    // Check states outside 0..2 draw nothing, and the row then records kNoPosition.
    const bool checkDrawn = m.checkColumn >= 1
        && DrawCheckBox(m.CheckX(level), y + m.CentringOffset(m.buttonSize), m.buttonSize, GetCheckState(node, hint)) != 0;
    m_rowCheckX.push_back(checkDrawn ? m.CheckX(level) : kNoPosition);
    if (ImageSize < 1)
        return;
    // The current node shows its selected image, when it has one.
    const int32_t selected = node == CurrentIndex ? GetSelectedImage(node, hint) : -1;
    // A selected image of -1 falls back to the item's normal image.
    DrawImage(m.ImageX(level), y + m.CentringOffset(ImageSize), selected != -1 ? selected : GetItemImage(node, hint));
}

void rg_TavenorShuXingKuang::PaintButton(int32_t x, int32_t y, bool collapsed)
{
    const int32_t size = m_metrics.buttonSize;
    // The box is inset 2 pixels on each side; half places both strokes through its centre.
    const int32_t half = (size - 4) / 2;
    m_backBuffer.SetPenColour(kButtonOutline);
    m_backBuffer.SetBrushColour(0xFFFFFF);
    LogicalRect(x + 2, y + 2, x + size - 2, y + size - 2);
    m_backBuffer.SetPenColour(0);
    LogicalLine(x + 4, y + half + 2, x + size - 4, y + half + 2);
    // The minus stroke is always drawn, and the vertical stroke turns it into a plus only while
    // the node is collapsed.
    if (collapsed)
        LogicalLine(x + half + 2, y + 4, x + half + 2, y + size - 4);
}

void rg_TavenorShuXingKuang::PaintLabel(int32_t node, LocationHint& hint, const CWString& label,
    const PaintedRow& painted)
{
    const TreeRowMetrics& m = m_metrics;
    const int32_t halfSpacing = m.rowSpacing / 2;
    // The disabled look wins over the current-row highlight: labels are grey on a transparent
    // back.
    if (DisabledLook != 0) {
        m_backBuffer.SetTextColour(kDisabledText);
        m_backBuffer.SetTextBackMode(TextBackMode::Transparent);
    } else if (node == CurrentIndex) {
        // With full-row select the highlight is already drawn, so only the text colours change.
        if (FullRowSelect == 0) {
            m_backBuffer.SetBrushColour(kHighlight);
            m_backBuffer.SetPenColour(m_backBuffer.BackColour());
            LogicalRect(painted.labelStart - 2, painted.top - halfSpacing, painted.labelEnd + 2,
                painted.top + halfSpacing + m.rowHeight);
        }
        m_backBuffer.SetTextColour(kHighlightText);
        m_backBuffer.SetTextBackColour(kHighlight);
        m_backBuffer.SetTextBackMode(TextBackMode::Opaque);
    } else {
        const int32_t text = GetTextColour(node, hint);
        const int32_t back = GetBackColour(node, hint);
        // A -1 from the node falls back to the default. If that default is also -1, the text is
        // drawn with a transparent back.
        const int32_t backColour = back != -1 ? back : DefaultBackColour;
        m_backBuffer.SetTextColour(static_cast<uint32_t>(text != -1 ? text : DefaultTextColour));
        m_backBuffer.SetTextBackColour(static_cast<uint32_t>(backColour));
        m_backBuffer.SetTextBackMode(backColour == -1 ? TextBackMode::Transparent : TextBackMode::Opaque);
    }
    m_backBuffer.PrintText(painted.labelStart + m_canvasLeft, painted.top + m.CentringOffset(m.textHeight), label);
}

int32_t rg_TavenorShuXingKuang::DrawCheckBox(int32_t x, int32_t y, int32_t size, int32_t state)
{
    // Returns 0 and draws nothing for any state outside 0..2.
    if (state < 0 || state > 2)
        return 0;
    m_backBuffer.SetPenColour(kCheckOutline);
    m_backBuffer.SetBrushColour(0xFFFFFF);
    LogicalRect(x, y, x + size, y + size);
    // The mark is inset by 2 pixels scaled to the DPI. State 1 fills an inset square, state 2 a
    // triangle, and state 0 leaves the box empty.
    const int32_t d = static_cast<int32_t>(2 * DpiScaleFactor());
    m_backBuffer.SetPenColour(m_backBuffer.BackColour());
    m_backBuffer.SetBrushColour(kCheckMark);
    if (state == 1)
        LogicalRect(x + d, y + d, x + size - d, y + size - d);
    if (state == 2) {
        // DrawPolygon has no logical wrapper, so m_canvasLeft is added here by hand.
        const int32_t left = x + d + m_canvasLeft;
        m_backBuffer.DrawPolygon({ QPoint(left, y + d - 1), QPoint(left, y + size - d - 1),
            QPoint(x + size - d + m_canvasLeft, y + size - d - 1) });
    }
    return 1;
}

void rg_TavenorShuXingKuang::DrawImage(int32_t x, int32_t y, int32_t image)
{
    // Draws nothing unless the entry at this index is an rg_TavenorShuXingTuXiang.
    const auto* item = dynamic_cast<const rg_TavenorShuXingTuXiang*>(Images.At(image));
    if (item == nullptr)
        return;
    const rg_WeiTuDuiXiangLei& picture = item->Picture();
    // The draw mode is the negated ImageValues entry when one exists for this index, and 1
    // otherwise.
    const int32_t mode = image < ImageValues.Count() ? -ImageValues[image] : 1;
    // The picture is centred in the ImageSize square whatever its own size.
    m_backBuffer.DrawPicture(picture, x + (ImageSize - picture.Width()) / 2 + m_canvasLeft,
        y + (ImageSize - picture.Height()) / 2, 0, 0, mode);
}

void rg_TavenorShuXingKuang::LogicalLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    m_backBuffer.DrawLine(x1 + m_canvasLeft, y1, x2 + m_canvasLeft, y2);
}

void rg_TavenorShuXingKuang::LogicalRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_backBuffer.DrawRect(left + m_canvasLeft, top, right + m_canvasLeft, bottom);
}

bool rg_TavenorShuXingKuang::PaintLines()
{
    if (ShowLines == 0)
        return true;
    // Lines are drawn in two stages: between painted rows, then full-height lines for ancestors
    // whose siblings lie off the page.
    m_backBuffer.SetPenColour(kLineColour);
    // Per level, the 1-based row whose vertical line is still open (0: none).
    std::vector<int32_t> openRows;
    // Starts at -1 so the first row closes no levels.
    int32_t previousLevel = -1;
    for (int32_t row = 0; row < static_cast<int32_t>(m_painted.size()); ++row) {
        if (m_paintGuard.TakePending() != 0)
            return false;
        PaintRowLines(row, openRows, previousLevel);
    }
    // Ancestor lines need both the sibling and parent tables, and are skipped when either is
    // invalid.
    if (!m_painted.empty() && IsSiblingTableValid() && IsParentTableValid())
        PaintAncestorLines();
    return true;
}

void rg_TavenorShuXingKuang::PaintHorizontalLine(int32_t row)
{
    const PaintedRow& painted = m_painted[static_cast<size_t>(row)];
    const int32_t x = painted.left - m_metrics.margin;
    const int32_t y = painted.top + m_metrics.rowHeight / 2;
    // With a button, the stub stops at the button's left edge; without one, it runs across the
    // empty button column.
    LogicalLine(x, y, painted.left + (painted.hasButton ? 0 : m_metrics.buttonColumn), y);
}

// Example with row levels 0,1,2,1: row 3 closes level 2, finds openRows[1] = 2, and joins row 1's
// centre to its own. Node indices are compared as display order, so an index before the first
// painted node is above the page and one after the last is below it.
void rg_TavenorShuXingKuang::PaintRowLines(int32_t row, std::vector<int32_t>& openRows, int32_t& previousLevel)
{
    const PaintedRow& painted = m_painted[static_cast<size_t>(row)];
    const int32_t level = painted.level;
    const int32_t x = painted.left - m_metrics.margin;
    const int32_t y = painted.top + m_metrics.rowHeight / 2;
    const int32_t node = m_rowNodes[static_cast<size_t>(row)];
    if (openRows.size() <= static_cast<size_t>(level))
        openRows.resize(static_cast<size_t>(level) + 1, 0);
    // Going back to a shallower level clears deeper entries, so a later deeper row under a
    // different parent does not join to them.
    if (level < previousLevel) {
        for (int32_t closed = level + 1; closed <= previousLevel && closed < static_cast<int32_t>(openRows.size());
             ++closed)
            openRows[static_cast<size_t>(closed)] = 0;
    }
    previousLevel = level;
    const int32_t open = openRows[static_cast<size_t>(level)];
    if (open != 0) {
        const PaintedRow& above = m_painted[static_cast<size_t>(open - 1)];
        LogicalLine(x, above.top + m_metrics.rowHeight / 2, x, y);
        PaintHorizontalLine(open - 1);
        PaintHorizontalLine(row);
    } else if (level >= 1) {
        const int32_t previous = PrevSiblingOf(node);
        // The earlier sibling has scrolled off the top, so the line starts at the buffer's top
        // edge.
        if (previous >= 0 && previous < m_rowNodes.front()) {
            LogicalLine(x, 0, x, y);
            PaintHorizontalLine(row);
        }
    }
    openRows[static_cast<size_t>(level)] = row + 1;
    if (level >= 1) {
        const int32_t next = NextSiblingOf(node);
        // The next sibling is below the page, so the line runs to the buffer's bottom edge.
        if (next > m_rowNodes.back()) {
            LogicalLine(x, y, x, m_backBuffer.GetHeight());
            PaintHorizontalLine(row);
        }
    }
}

void rg_TavenorShuXingKuang::PaintAncestorLines()
{
    const int32_t first = m_rowNodes.front();
    const int32_t last = m_rowNodes.back();
    // Each level is indented by step pixels, so level n's line sits at step * n + indentOffset.
    const int32_t step = m_metrics.margin + m_metrics.buttonSize;
    // Only the levels whose line falls inside the view can show; in a deep
    // tree that is a few dozen of maybe a million ancestors.
    const int32_t left = -m_canvasLeft - m_metrics.indentOffset;
    // left is the view's left edge in logical x, less the indent. Example: m_canvasLeft -100,
    // indentOffset 10 and step 20 give left 90 and a lowest level of 4. Level 0 is never drawn.
    const int32_t lowest = std::max(1, left / step);
    const int32_t highest = std::min(Store().Level(first) - 1, (left + ViewWidth()) / step + 1);
    if (lowest > highest)
        return;
    const std::vector<int32_t> ancestors = AncestorsOf(first);
    const int32_t depth = static_cast<int32_t>(ancestors.size());
    for (int32_t level = lowest; level <= highest; ++level) {
        // The parent is at level depth - 1, its parent one less, and so on.
        const int32_t parent = ancestors[static_cast<size_t>(depth - 1 - level)];
        // Only an ancestor whose next sibling lies below the page needs a line through the whole
        // height.
        if (NextSiblingOf(parent) > last) {
            const int32_t x = step * level + m_metrics.indentOffset;
            LogicalLine(x, 0, x, m_backBuffer.GetHeight());
        }
    }
}

int32_t rg_TavenorShuXingKuang::ViewWidth() const
{
    // The vertical bar's width plus a one-pixel gap is removed only while m_vScrollShown is set.
    return GetClientWidth() - (m_vScrollShown ? m_vScrollBar.GetWidth() + 1 : 0);
}

void rg_TavenorShuXingKuang::UpdateTooltips()
{
    m_rowTooltips.clear();
    const int32_t right = GetWidth() - (m_vScrollShown ? m_vScrollBar.GetWidth() : 0);
    for (size_t row = 0; row < m_painted.size(); ++row) {
        const PaintedRow& painted = m_painted[row];
        // A row gets tooltip text only when its label is cut off at either side of the view;
        // otherwise it gets an empty string.
        const bool whole = painted.labelEnd + m_canvasLeft <= right && painted.labelStart >= -m_canvasLeft;
        // The label is already cut, so Left drops the "..": 1002 characters give 1000.
        m_rowTooltips[static_cast<int32_t>(row)] = whole ? CWString() : m_rowLabels[row].Left(kLabelLimit);
    }
}

void rg_TavenorShuXingKuang::PlaceScrollBars()
{
    const int32_t width = GetClientWidth();
    const int32_t height = GetClientHeight();
    // Each bar is inset 1 pixel and shortened by the other bar when that bar shows, so the two
    // never overlap in the corner.
    m_hScrollBar.Move(1, height - m_hScrollBar.GetHeight() - 1,
        width - (m_vScrollShown ? m_vScrollBar.GetWidth() : 0) - 2, m_hScrollBar.GetHeight());
    m_vScrollBar.Move(width - m_vScrollBar.GetWidth() - 1, 1, m_vScrollBar.GetWidth(),
        height - (m_hScrollShown ? m_hScrollBar.GetHeight() : 0) - 2);
}

void rg_TavenorShuXingKuang::SetHorizontalRange()
{
    if (m_hScrollShown) {
        const int32_t textHeight = std::max(1, m_metrics.textHeight);
        // The range counts steps of one text height, plus one. For example, canvas 900, view 500
        // and text height 16 give 25 steps and a maximum of 26.
        m_hScrollBar.SetMaximum(CeilToInt(static_cast<double>(m_canvasWidth - ViewWidth()) / textHeight, 0) + 1);
        // A narrower drawing cannot leave the view beyond its right edge.
        m_canvasLeft = std::max(m_canvasLeft, ViewWidth() - m_canvasWidth);
        return;
    }
    // Without the bar, the drawing sits at x 0 and the bar goes back to position 1; it is redrawn
    // only if it moved.
    m_canvasLeft = 0;
    if (m_hScrollBar.Position() != 1) {
        m_hScrollBar.SetPosition(1);
        m_hScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    }
}

rg_TavenorShuXingKuang::PassEnd rg_TavenorShuXingKuang::SetVerticalRange()
{
    if (!m_vScrollShown) {
        if (m_vScrollBar.Position() != 1) {
            m_vScrollBar.SetPosition(1);
            m_vScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
        }
        // Everything fits: the page starts at the first node.
        return m_firstNode != 0 ? PassEnd::StartAtTop : PassEnd::Done;
    }
    // Example: 50 visible nodes and 10 page rows give 42, or 43 while the horizontal bar shows.
    const int32_t maximum = VisibleCount() - m_pageRows + 2 + (m_hScrollShown ? 1 : 0);
    // An unchanged maximum leaves the bar and m_keepAtEnd untouched.
    if (maximum == m_vScrollBar.maximum)
        return PassEnd::Done;
    // Records, before the maximum changes, whether the thumb sat at the old maximum while the
    // horizontal bar was shown.
    m_keepAtEnd = m_hScrollShown && m_vScrollBar.Position() == m_vScrollBar.maximum ? 1 : 0;
    m_vScrollBar.totalCount = VisibleCount();
    m_vScrollBar.SetMaximum(maximum);
    return PassEnd::Done;
}

void rg_TavenorShuXingKuang::ShowScrollBars()
{
    const int32_t width = GetClientWidth();
    const int32_t height = GetClientHeight();
    // Each cover is placed over its bar, one pixel larger and stretched to the client height or
    // width, then shown or hidden along with the bar.
    if (m_vScrollShown)
        m_vScrollCover.Move(m_vScrollBar.GetLeft(), m_vScrollBar.GetTop(), m_vScrollBar.GetWidth() + 1, height);
    if (m_hScrollShown)
        m_hScrollCover.Move(m_hScrollBar.GetLeft(), m_hScrollBar.GetTop(), width, m_hScrollBar.GetHeight() + 1);
    m_vScrollBar.SetVisible(m_vScrollShown);
    m_vScrollCover.SetVisible(m_vScrollShown);
    m_hScrollBar.SetVisible(m_hScrollShown);
    m_hScrollCover.SetVisible(m_hScrollShown);
}
