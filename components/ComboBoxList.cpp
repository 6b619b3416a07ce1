/*
 * Opens, closes, places and paints the drop-down list of rg_TavenorZuGeKuang1. ToggleList flips
 * m_listOpen and then either opens the list or picks the hovered row. PlaceList compares
 * m_listOpen with m_placedOpen to find a transition and resizes the box. When a host window
 * exists, it moves the box onto that host so the list can reach past its parent. All measures come
 * from Geometry(); painting walks the shown rows with the m_paintX/m_paintY cursor, which
 * PaintIcon, the caption and PaintSwatch read and advance in turn.
 */
#include "components/ComboBox.h"

#include "platform/Host.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr uint32_t kListPen = 0xC0C0C0;
constexpr uint32_t kListBrush = 0xFFFFFF;
constexpr uint32_t kDisabledText = 0x808080;
constexpr uint32_t kHoverText = 0x0000FF;
constexpr uint32_t kText = 0x000000;

}

int32_t rg_TavenorZuGeKuang1::GetRowHeight() const
{
    return Geometry().RowHeight();
}

int32_t rg_TavenorZuGeKuang1::GetVisibleRowCount() const
{
    return Geometry().VisibleRowCount();
}

CWString rg_TavenorZuGeKuang1::GetItemText(int32_t index) const
{
    // An index off the list gives an empty text, and GetItemValue gives 0, instead of failing.
    return Items().IsValidIndex(index) ? Items().At(index).text : CWString();
}

int32_t rg_TavenorZuGeKuang1::GetItemValue(int32_t index) const
{
    return Items().IsValidIndex(index) ? Items().At(index).value : 0;
}

CWString rg_TavenorZuGeKuang1::GetCurrentText() const
{
    // A list-only box has no text window to read, so its text is the selected item's text.
    return IsListOnly() ? m_selection.SelectedText() : m_textWindow.Text();
}

// --- opening and closing ---

void rg_TavenorZuGeKuang1::ToggleList()
{
    // OpenList and PickHoverRow fire events whose handlers may destroy the box, so the flag is
    // read before members are touched again.
    const std::shared_ptr<bool> alive = AliveFlag();
    m_listOpen = !m_listOpen;
    if (m_listOpen)
        OpenList();
    else
        PickHoverRow();
    // Focus returns to the box only on closing, and only if its surface held it.
    if (*alive && !m_listOpen && m_surfaceFocus)
        FocusOwnWindow();
}

void rg_TavenorZuGeKuang1::PickHoverRow()
{
    const int32_t row = m_hoverRow;
    // Separator rows and positions off the list can't be picked; the click only repaints.
    if (!Items().IsValidIndex(row) || Items().At(row).IsSeparatorRow()) {
        RequestRepaint();
        return;
    }
    SetSelectedIndex(row);
    if (m_selection.colourMode > 0) {
        PickColour();
        return;
    }
    // An editable box takes the new selection without firing SelectionChanged.
    if (type == ComboType::Editable)
        return;
    ProcessPendingMessages();
    FireSelectionChanged();
}

void rg_TavenorZuGeKuang1::OpenList()
{
    const std::shared_ptr<bool> alive = AliveFlag();
    // A nonzero result from a ListOpening handler stops the scrolling and the repaint. m_listOpen
    // stays as ToggleList set it.
    const int32_t veto = ListOpening.Fire(*this);
    if (!*alive || veto != 0)
        return;
    const bool colours = m_selection.colourMode > 0;
    // In colour mode, holding Control brings the selection into view; otherwise the list starts at
    // its first row. Other modes follow openScrolling.
    const bool bringIntoView = colours ? IsKeyDown(kVirtualKeyControl) != 0
                                       : openScrolling == OpenScrolling::ShowSelection;
    if (bringIntoView) {
        SelectTypedText();
        ScrollSelectionIntoView();
    }
    else if (colours || openScrolling == OpenScrolling::ToTop)
        m_scrollBar.SetPosition(1);
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::SelectTypedText()
{
    if (IsListOnly())
        return;
    const CWString typed = m_textWindow.Text();
    const auto& items = Items().Items();
    // The first item whose text equals the typed text is taken. No match leaves the selection
    // alone.
    auto found = std::find_if(items.begin(), items.end(), [&](const rg_TavenorXiangMu& item) { return item.text == typed; });
    if (found == items.end())
        return;
    const auto index = static_cast<int32_t>(found - items.begin());
    if (index != GetSelectedIndex())
        SetSelectedIndex(index);
}

void rg_TavenorZuGeKuang1::ScrollSelectionIntoView()
{
    const int32_t selected = GetSelectedIndex();
    if (selected < 0)
        return;
    // Placed first so the visible row count uses the current list height. No scroll happens when
    // the row is already shown.
    PlaceList();
    if (const std::optional<int32_t> position = Geometry().PositionShowing(selected, m_firstVisibleRow))
        m_scrollBar.SetPosition(*position);
}

// --- placing ---

void rg_TavenorZuGeKuang1::PlaceList()
{
    // The transitions are found against the state last placed, so a second PlaceList without a
    // toggle does not resize again.
    const bool opened = m_listOpen && !m_placedOpen;
    const bool closed = !m_listOpen && m_placedOpen;
    m_placedOpen = m_listOpen;
    if (HostWindow() == nullptr)
        PlaceWithoutHost(opened, closed);
    else
        PlaceOnHost(opened, closed);
    // Raised so the open list is drawn over the sibling widgets it overlaps.
    if (m_listOpen && HasWindow())
        Widget()->raise();
}

void rg_TavenorZuGeKuang1::PlaceWithoutHost(bool opened, bool closed)
{
    if (opened) {
        ComputeListHeight(GetTop());
        // A list above needs the top moved up by its height: top 100 with an 80-pixel list becomes
        // top 20, face height plus 80 tall. Closing moves it back down.
        if (m_list.side == ListSide::Above)
            Resize(GetLeft(), GetTop() - m_list.height, GetWidth(), m_faceHeight + m_list.height);
    } else if (closed && m_list.side == ListSide::Above) {
        Resize(GetLeft(), GetTop() + m_list.height, GetWidth(), m_faceHeight);
    }
}

void rg_TavenorZuGeKuang1::PlaceOnHost(bool opened, bool closed)
{
    CWinControl* host = HostWindow();
    CWinControl* parent = Parent();
    // Nothing is placed until the box, the host and the parent all have native widgets.
    if (!HasWindow() || !host->HasWindow() || !parent->HasWindow())
        return;
    if (opened) {
        // The position in the parent is kept for closing, since the box is moved in host
        // coordinates while open.
        m_savedLeft = GetLeft();
        m_savedTop = GetTop();
        // The parent's origin in host coordinates: a parent at (50, 200) with a saved top of 10
        // gives a list placed for top 210.
        const QPoint offset = parent->Widget()->mapTo(host->Widget(), QPoint(0, 0));
        Reparent(host->Widget());
        ComputeListHeight(offset.y() + m_savedTop);
        const int32_t above = m_list.side == ListSide::Above ? m_list.height : 0;
        Resize(m_savedLeft + offset.x(), m_savedTop + offset.y() - above, GetWidth(), m_list.height + m_faceHeight);
    } else if (closed) {
        Reparent(parent->Widget());
        Resize(m_savedLeft, m_savedTop, GetWidth(), m_faceHeight);
        // ListClosed fires only on this path, after the box is back in its parent.
        ListClosed.Fire(*this);
    }
}

void rg_TavenorZuGeKuang1::Reparent(QWidget* parent)
{
    QWidget* window = Widget();
    const bool hadFocus = m_surface.HasFocus();
    m_reparenting = true;
    window->setParent(parent);
    // Qt hides a widget whose parent changes, so its former visibility is put back.
    window->setVisible(IsVisible());
    // Focus the surface held before the move is given back after it.
    if (hadFocus)
        m_surface.SetFocus();
    m_reparenting = false;
}

int32_t rg_TavenorZuGeKuang1::ComputeListHeight(int32_t top)
{
    // kDefaultControlSize stands for the box's own top.
    if (top == kDefaultControlSize)
        top = GetTop();
    // The placement is kept in m_list and holds until the list is next placed open.
    m_list = Geometry().PlaceList(top, ParentHeight());
    return m_list.height;
}

int32_t rg_TavenorZuGeKuang1::ParentHeight() const
{
    // The window it sits in now: the host window while the list is moved onto it.
    const QWidget* parent = HasWindow() ? Widget()->parentWidget() : nullptr;
    if (parent != nullptr)
        return parent->height();
    // Without a native parent widget, the logical parent's client height is used, and 0 when there
    // is no parent.
    return Parent() != nullptr ? Parent()->GetClientHeight() : 0;
}

void rg_TavenorZuGeKuang1::FitToList()
{
    Resize(GetLeft(), GetTop(), GetWidth(), m_faceHeight + m_list.height);
    // After the resize: the bar spans the box's new height.
    ConfigureScrollBar(Geometry());
}

void rg_TavenorZuGeKuang1::ConfigureScrollBar(const ComboGeometry& geometry)
{
    if (!geometry.NeedsScrollBar()) {
        m_scrollBar.SetVisible(false);
        return;
    }
    m_scrollBar.totalCount = Items().Count();
    // The count is updated every time, but the bar is redrawn only when its maximum changes.
    if (geometry.ScrollMaximum() != m_scrollBar.maximum) {
        m_scrollBar.maximum = geometry.ScrollMaximum();
        m_scrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    }
    const PixelBox place = geometry.ScrollBarBox(m_scrollBar.GetWidth());
    m_scrollBar.Move(place.left, place.top, place.width, place.height);
    m_scrollBar.SetVisible(true);
}

// --- painting the list ---

void rg_TavenorZuGeKuang1::PaintList(const ComboGeometry& geometry)
{
    m_backBuffer.SetPenColour(kListPen);
    m_backBuffer.SetBrushColour(kListBrush);
    const PixelBox background = geometry.ListBackground();
    m_backBuffer.DrawRect(background.left, background.top, background.Right(), background.Bottom());
    const int32_t rowHeight = geometry.RowHeight();
    const int32_t selected = GetSelectedIndex();
    m_paintY = geometry.FirstRowTop();
    // The row cut by the bottom edge is included. The start is clamped to 0, so a negative first
    // row never indexes before the first item.
    const int32_t last = geometry.LastRowDrawn(m_firstVisibleRow);
    for (int32_t row = std::max(m_firstVisibleRow, 0); row <= last; ++row) {
        // Every row starts at the margin; the icon column and the caption then move m_paintX right
        // within the row.
        m_paintX = geometry.Margin();
        RowStyle style;
        style.hover = row == m_hoverRow;
        style.selected = row == selected;
        PaintItem(&Items().At(row), rowHeight, style);
        m_paintY += rowHeight;
    }
}

void rg_TavenorZuGeKuang1::PaintItem(const rg_TavenorXiangMu* item, int32_t rowHeight, const RowStyle& style)
{
    // A separator row draws only its rule: no icon, caption or text.
    if (item != nullptr && item->IsSeparatorRow()) {
        PaintSeparatorRow(rowHeight);
        return;
    }
    // A null item still gets the font and the caption, then stops before any text.
    if (item != nullptr)
        PaintIcon(*item, rowHeight);
    ApplyRowFont(style.selected);
    const int32_t textTop = m_paintY + (rowHeight - m_textHeight) / 2;
    if (style.caption && m_captionWidth > 0) {
        m_backBuffer.SetTextColour(captionColour);
        m_backBuffer.PrintText(m_paintX, textTop, GetCaption());
        // The caption and one margin are skipped, so the item text starts after it.
        m_paintX += Margin() + m_captionWidth;
    }
    if (style.noText || item == nullptr)
        return;
    if (m_selection.colourMode > 0) {
        PaintSwatch(*item, rowHeight, style);
        return;
    }
    // Disabled grey outranks hover blue, which outranks black.
    m_backBuffer.SetTextColour(m_disabled ? kDisabledText : style.hover ? kHoverText : kText);
    m_backBuffer.PrintText(m_paintX, textTop, item->text);
}

void rg_TavenorZuGeKuang1::PaintSeparatorRow(int32_t rowHeight)
{
    const int32_t m = Margin();
    // The rule stops short of a visible scroll bar, and both ends are inset by two margins.
    const int32_t bar = m_scrollBar.IsVisible() ? m_scrollBar.GetWidth() : 0;
    const int32_t y = m_paintY + rowHeight / 2;
    m_backBuffer.SetPenColour(kListPen);
    m_backBuffer.DrawLine(2 * m, y, m_backBuffer.GetWidth() - 2 * m - bar, y);
}

void rg_TavenorZuGeKuang1::PaintIcon(const rg_TavenorXiangMu& item, int32_t rowHeight)
{
    const int32_t column = m_pictures.IconWidth();
    if (column <= 0)
        return;
    const int32_t index = item.iconIndex;
    if (index >= 0 && index < m_pictures.Count()) {
        const rg_WeiTuDuiXiangLei& picture = m_pictures.Picture(index);
        const int32_t height = rowHeight != 0 ? rowHeight : m_pictures.IconHeight();
        const int32_t value = m_pictures.DrawingValue(index);
        // Drawing values 0 and -1 give mode 1; any other value is negated, so 5 gives -5.
        const int32_t mode = value == 0 || value == -1 ? 1 : -value;
        m_backBuffer.DrawPicture(picture, m_paintX + (column - picture.Width()) / 2,
            m_paintY + (height - picture.Height()) / 2, 0, 0, mode);
    }
    // The column and a margin are skipped even without a valid picture, so every row's text stays
    // aligned.
    m_paintX += column + Margin();
}

void rg_TavenorZuGeKuang1::ApplyRowFont(bool bold)
{
    // The bold state is cached, so the back buffer's font is set only when it changes between
    // rows.
    if (m_rowFontBold == static_cast<int32_t>(bold))
        return;
    m_rowFontBold = bold;
    m_font.Bold = bold ? 1 : 0;
    m_backBuffer.SetFont(m_font.ToText());
}
