/*
 * Turns mouse, keyboard and label-edit input on the painted rows into tree-core calls and the
 * box's events. A press records its row as m_hotRow, which button-up and double-click reuse. Every
 * hit test runs in logical x against per-row extents that are indexed unchecked, so it follows
 * IsPaintedRow. ItemExpanding, CheckBoxClicking, BeforeLabelEdit and LabelEdited stop their action
 * on a nonzero result. A left click on the current node's text arms a label edit, which button-up
 * times and F2 starts at once, and the edit is committed only while the store's generation is
 * unchanged.
 */
#include "tree/TreeBox.h"

#include "gui/VirtualKeys.h"

#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int32_t kKeyLeft = 0x25;
constexpr int32_t kKeyUp = 0x26;
constexpr int32_t kKeyRight = 0x27;
constexpr int32_t kKeyDown = 0x28;
constexpr int32_t kKeyF2 = 0x71;
// One row's width in the entry positions FindVisibleEntry reports.
constexpr int32_t kEntryBytes = 6;

}

int32_t rg_TavenorShuXingKuang::FireCurrentChanged(int32_t node, int32_t reason, int32_t sameNode)
{
    return CurrentChangedEvent.Fire(*this, node, reason, sameNode);
}

// After ClearItems the view goes back to the first node and the top of the bar, and the bar is
// redrawn only when it moved.
void rg_TavenorShuXingKuang::OnItemsCleared()
{
    m_firstNode = 0;
    if (m_vScrollBar.Position() != 1) {
        m_vScrollBar.SetPosition(1);
        m_vScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    }
}

// A node outside the store becomes -1. SelectReason is consumed by the event and reset to Program,
// so a caller like StepRow sets it just before the call.
int32_t rg_TavenorShuXingKuang::SetCurrentIndex(int32_t node)
{
    CurrentIndex = Store().Contains(node) ? node : -1;
    if (AutoRedraw != 0)
        EnsureVisible(CurrentIndex);
    const int32_t result = FireCurrentChanged(GetCurrentIndex(), static_cast<int32_t>(SelectReason), 0);
    SelectReason = SelectCause::Program;
    return result;
}

int32_t rg_TavenorShuXingKuang::FireItemExpanding(int32_t node)
{
    return ItemExpandingEvent.Fire(*this, node);
}

void rg_TavenorShuXingKuang::FireItemClicked(int32_t node)
{
    ItemClickedEvent.Fire(*this, node);
}

void rg_TavenorShuXingKuang::EnsureVisible(int32_t node)
{
    if (!Store().Contains(node)) {
        Relayout(-1);
        return;
    }
    ExpandAncestors(node);
    const int32_t pitch = std::max(1, m_metrics.Pitch());
    // Counts the rows that fit above a shown horizontal bar; the pitch is kept at 1 or more so the
    // division is defined.
    const int32_t onScreen = (GetClientHeight() - (m_hScrollShown ? m_hScrollBar.GetHeight() + 1 : 0)) / pitch;
    const size_t firstRows = std::min(m_rowNodes.size(), static_cast<size_t>(std::max(onScreen, 0)));
    // The node is already among those rows, so a relayout is enough.
    if (std::find(m_rowNodes.begin(), m_rowNodes.begin() + static_cast<std::ptrdiff_t>(firstRows), node)
        != m_rowNodes.begin() + static_cast<std::ptrdiff_t>(firstRows)) {
        Relayout(-1);
        return;
    }
    // Example: row 29 (entry 174) with 10 rows fitting gives (174 - 60 + 6) / 6 + 1 = 21, showing
    // rows 21 to 30 with the node at the bottom; ScrollToRow takes a target below 1 as the top.
    const int32_t entry = FindVisibleEntry(node);
    // The node on the bottom row of the view.
    ScrollToRow(entry == -1 ? m_vScrollBar.maximum : (entry - kEntryBytes * onScreen + kEntryBytes) / kEntryBytes + 1);
}

void rg_TavenorShuXingKuang::ScrollToRow(int32_t target)
{
    if (target < 1 || target == m_vScrollBar.Position()) {
        // Already there (or above the first row): the rows may still have
        // changed, as ancestors were expanded.
        if (target >= 1 || m_vScrollBar.Position() == 1) {
            Relayout(-1);
            return;
        }
        // The target is below 1 and the bar is lower down, so it scrolls to the top.
        target = 1;
    }
    if (target > m_vScrollBar.maximum)
        Relayout(-1);
    // If m_firstNode did not move, no relayout came from the bar, so one is made here from the row
    // the bar really took, which may be clamped below target.
    const int32_t before = m_firstNode;
    m_vScrollBar.SetPosition(target);
    m_vScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    // A bar that is hidden or already showed that position reports nothing.
    if (m_firstNode == before)
        Relayout(target >= 1 ? VisibleRowNode(std::min(target, m_vScrollBar.Position()) - 1) : -1);
}

// kNoPosition marks a row without an expand button; both edges are exclusive.
bool rg_TavenorShuXingKuang::OnButton(int32_t row, int32_t x) const
{
    const int32_t left = m_rowButtonX[static_cast<size_t>(row)];
    return left != kNoPosition && x > left && x < left + m_metrics.buttonSize;
}

bool rg_TavenorShuXingKuang::OnCheckBox(int32_t row, int32_t x) const
{
    const int32_t left = m_rowCheckX[static_cast<size_t>(row)];
    return left != kNoPosition && x > left && x < left + m_metrics.buttonSize;
}

bool rg_TavenorShuXingKuang::OnLabel(int32_t row, int32_t x) const
{
    // The label extent starts before the image; ClickLabel's onText tells the text apart.
    return x > m_rowLabelLeft[static_cast<size_t>(row)] && x < m_rowLabelRight[static_cast<size_t>(row)];
}

void rg_TavenorShuXingKuang::OnMouseDown(PressButton button, int32_t x, int32_t y)
{
    m_editArmed = false;
    const int32_t row = m_metrics.RowAt(y);
    // Kept for OnLeftButtonUp and OnDoubleClick, which get no row.
    m_hotRow = row;
    x = LogicalX(x);
    if (!IsPaintedRow(row)) {
        ClickOutside();
        return;
    }
    const int32_t node = m_rowNodes[static_cast<size_t>(row)];
    // Left button only; a nonzero ItemExpanding or CheckBoxClicking result stops before any write,
    // and the clicked or changed event fires after it.
    if (button == PressButton::Left && OnButton(row, x)) {
        if (FireItemExpanding(node) != 0)
            return;
        LocationHint hint;
        SetExpanded(node, false, true, hint);
        ExpandButtonClickedEvent.Fire(*this, node);
        return;
    }
    if (button == PressButton::Left && OnCheckBox(row, x)) {
        if (CheckBoxClickingEvent.Fire(*this, node) != 0)
            return;
        LocationHint hint;
        SetCheckState(node, 0, true, hint);
        CheckStateChangedEvent.Fire(*this, node);
        return;
    }
    if (OnLabel(row, x))
        ClickLabel(button, row, x);
    else
        ClickOutside();
}

void rg_TavenorShuXingKuang::ClickLabel(PressButton button, int32_t row, int32_t x)
{
    const int32_t node = m_rowNodes[static_cast<size_t>(row)];
    const bool onText = x > m_rowLabelLeft[static_cast<size_t>(row)] + ImageSize + m_metrics.margin;
    const int32_t old = GetCurrentIndex();
    CurrentIndex = node;
    Relayout(-1);
    // Fires for a new node, or on reselection when NotifyReselect is set, and then with sameNode
    // 1.
    if (node != old || NotifyReselect != 0) {
        const SelectCause cause = button == PressButton::Right ? SelectCause::RightClick : SelectCause::LeftClick;
        FireCurrentChanged(GetCurrentIndex(), static_cast<int32_t>(cause), node == old ? 1 : 0);
    }
    // Armed only by a second left click on the text of the node that was already current.
    if (node == old && ClickToEdit != 0 && onText && button == PressButton::Left)
        m_editArmed = true;
    if (button == PressButton::Left)
        FireItemClicked(GetCurrentIndex());
    else
        ItemRightClickedEvent.Fire(*this);
}

void rg_TavenorShuXingKuang::ClickOutside()
{
    FireItemClicked(-1);
    if (ClearSelectionOnEmptyClick == 0)
        return;
    CurrentIndex = -1;
    Relayout(-1);
    FireCurrentChanged(-1, static_cast<int32_t>(SelectCause::LeftClick), 0);
}

// The timer starts only when the button comes up on the row it went down on.
void rg_TavenorShuXingKuang::OnLeftButtonUp(int32_t, int32_t y)
{
    if (!m_editArmed)
        return;
    const int32_t row = m_metrics.RowAt(y);
    if (row == m_hotRow && IsPaintedRow(row))
        m_editDelayTimer.SetInterval(kEditDelay);
    else
        m_editArmed = false;
}

void rg_TavenorShuXingKuang::OnDoubleClick(int32_t x)
{
    const int32_t row = m_hotRow;
    x = LogicalX(x);
    // A double click on the button or check box does nothing here, since OnMouseDown already acted
    // on it; only a double click on the label toggles.
    if (!IsPaintedRow(row) || OnButton(row, x) || OnCheckBox(row, x) || !OnLabel(row, x))
        return;
    m_editArmed = false;
    const int32_t node = m_rowNodes[static_cast<size_t>(row)];
    if (FireItemExpanding(node) != 0)
        return;
    LocationHint hint;
    SetItem(node, nullptr, kToggleState, kKeepState, hint);
}

void rg_TavenorShuXingKuang::OnMouseMove(int32_t x, int32_t y)
{
    const int32_t row = m_metrics.RowAt(y);
    m_hotRow = row;
    x = LogicalX(x);
    if (IsPaintedRow(row) && OnLabel(row, x)) {
        m_hotIndex = m_rowNodes[static_cast<size_t>(row)];
        // Work is done only when the hovered node changes; off a label the tooltip is cleared on
        // every move.
        if (m_hotIndex == m_hoverIndex)
            return;
        m_hoverIndex = m_hotIndex;
        if (HotTracking != 0)
            Relayout(-1);
        HotItemChangedEvent.Fire(*this, m_hotIndex);
        m_canvas.SetTooltip(RowTooltip(row));
        return;
    }
    m_hotIndex = -1;
    m_canvas.SetTooltip(CWString());
    if (m_hoverIndex == -1)
        return;
    m_hoverIndex = -1;
    if (HotTracking != 0)
        Relayout(-1);
}

// KeyPressed fires for every key except a dropped arrow key or one pressed with no visible rows.
void rg_TavenorShuXingKuang::OnKeyDown(int32_t key, int32_t modifiers)
{
    if (key == kKeyUp || key == kKeyDown) {
        // A second arrow key that arrives while a handler of the first pumps
        // messages is dropped.
        if (VisibleCount() == 0 || !m_arrowKeyReady)
            return;
        m_arrowKeyReady = false;
        StepRow(key == kKeyUp ? -1 : 1);
        m_arrowKeyReady = true;
    } else if ((key == kKeyLeft || key == kKeyRight) && modifiers == kAltModifier) {
        if (m_hScrollShown) {
            m_hScrollBar.SetPosition(m_hScrollBar.Position() + (key == kKeyLeft ? -1 : 1));
            m_hScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
        }
    } else if (key == kKeyLeft || key == kKeyRight) {
        ExpandByKey(key == kKeyRight);
    } else if (key == kKeyF2 && GetCurrentIndex() >= 0) {
        BeginLabelEdit(CurrentIndex, -1);
    }
    KeyPressedEvent.Fire(*this, key, modifiers);
}

// Wraps around: with 5 rows and the current node on row 5, down gives 6, which becomes row 1; up
// from row 1 gives row 5.
void rg_TavenorShuXingKuang::StepRow(int32_t step)
{
    const int32_t count = VisibleCount();
    int32_t row = GetVisibleRow(GetCurrentIndex()) + step;
    if (row < 1)
        row = count;
    else if (row > count)
        row = 1;
    SelectReason = SelectCause::Keyboard;
    const int32_t node = VisibleRowNode(row - 1);
    if (node >= 0)
        SetCurrentIndex(node);
}

void rg_TavenorShuXingKuang::ExpandByKey(bool expand)
{
    const int32_t node = GetCurrentIndex();
    if (node < 0 || FireItemExpanding(node) != 0)
        return;
    LocationHint hint;
    SetExpanded(node, expand, false, hint);
}

bool rg_TavenorShuXingKuang::IsEditing() const
{
    return m_labelEdit.IsVisible();
}

// With row -1 the node is first made current and brought on screen; a painted row of the current
// node overrides the row passed. Returns 0 when vetoed or when nothing is painted.
int32_t rg_TavenorShuXingKuang::BeginLabelEdit(int32_t node, int32_t row)
{
    LocationHint hint;
    const CWString text = GetItemText(node, hint);
    if (BeforeLabelEditEvent.Fire(*this, node, text) != 0)
        return 0;
    if (row == -1) {
        if (node == GetCurrentIndex())
            EnsureVisible(node);
        else
            SetCurrentIndex(node);
    }
    auto painted = std::find(m_rowNodes.begin(), m_rowNodes.end(), GetCurrentIndex());
    if (painted != m_rowNodes.end())
        row = static_cast<int32_t>(painted - m_rowNodes.begin());
    if (!IsPaintedRow(row))
        return 0;
    PlaceEditor(row);
    m_labelEdit.SetText(text);
    m_editOldText = text;
    m_editNode = node;
    // Lets CommitLabelEdit drop the edit if the store changed meanwhile.
    m_editGeneration = Generation();
    m_labelEdit.SetVisible(true);
    SelectWholeLabel();
    m_labelEdit.SetFocus();
    return 1;
}

void rg_TavenorShuXingKuang::SelectWholeLabel()
{
    // The whole text selected, the caret at its end in view.
    if (auto* line = qobject_cast<QLineEdit*>(m_labelEdit.Widget()))
        line->selectAll();
}

// Example: label 40 to 140, image 16, margin 4, text height 14 and canvas left 0 give x 59 and
// width max(86, 42) = 86, cut at the box's right edge.
void rg_TavenorShuXingKuang::PlaceEditor(int32_t row)
{
    m_labelEdit.SetFont(FontName + u", " + CWString::FromInt(FontSize) + u", 0, 0, 0, 0, 0");
    const size_t at = static_cast<size_t>(row);
    const int32_t x = m_canvasLeft + m_rowLabelLeft[at] + ImageSize + m_metrics.margin - 1;
    int32_t width = std::max(m_rowLabelRight[at] - m_rowLabelLeft[at] - ImageSize - m_metrics.margin + 6,
        3 * m_metrics.textHeight);
    width = std::min(width, GetWidth() - x);
    m_labelEdit.Move(x, m_metrics.RowTop(row), width, m_metrics.rowHeight);
}

void rg_TavenorShuXingKuang::CommitLabelEdit()
{
    if (!m_labelEdit.IsVisible())
        return;
    // Hidden first, so a nested commit returns at once.
    m_labelEdit.SetVisible(false);
    // Nodes above the edited one may have come or gone while the box was
    // open: its index would now name another node.
    if (m_editGeneration != Generation())
        return;
    const CWString text = m_labelEdit.Text();
    if (LabelEditedEvent.Fire(*this, m_editNode, m_editOldText, text) != 0)
        return;
    // Checked again, as the LabelEdited handler may have changed the store.
    if (m_editGeneration != Generation() || !Store().Contains(m_editNode))
        return;
    LocationHint hint;
    SetItem(m_editNode, &text, kKeepState, kKeepState, hint);
}
