/*
 * Builds and wires the window side of the tree box. CreateComponents binds the resize and show
 * handlers, then creates the scroll bars, their covers, a hidden label editor, a hidden back
 * buffer and the visible canvas, and routes their keys, wheel and mouse events into the On...
 * handlers. The scroll bars and both timers lead back to Relayout, which repaints from a chosen
 * top node. A resize made while the left button is held is put off by polling the resize timer
 * until the button is released. The row-metric helpers give the logical x of each column in a
 * painted row, and dropped files are gathered into one list before a single event fires.
 */
#include "tree/TreeBox.h"

#include "gui/DpiScale.h"
#include "gui/InputSeam.h"
#include "gui/VirtualKeys.h"
#include "tree/TreeImage.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace {

// Ids passed to each child's Create; every child gets a different one.
constexpr int32_t kVScrollId = 101;
constexpr int32_t kHScrollId = 102;
constexpr int32_t kHCoverId = 103;
constexpr int32_t kVCoverId = 104;
constexpr int32_t kEditId = 105;
constexpr int32_t kBackBufferId = 106;
constexpr int32_t kCanvasId = 107;
constexpr char16_t kSurfaceFont[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";
// The window events give the wheel's turn in units of 120 per notch.
constexpr int32_t kWheelDelta = 120;

// The window events carry mouse-key flags, which the owners of the key
// handler would not take for Ctrl or Shift; Alt reaches it only through the
// keyboard state.
int32_t KeyModifiers(int32_t mouseKeys)
{
    int32_t modifiers = (mouseKeys & MouseKeys::Control) != 0 ? kCtrlModifier : 0;
    modifiers |= (mouseKeys & MouseKeys::Shift) != 0 ? kShiftModifier : 0;
    return modifiers | (QApplication::queryKeyboardModifiers() & Qt::AltModifier ? kAltModifier : 0);
}

}

// The image follows the button column, the check column and the gap, with one margin after the
// check column only when there is one. With the defaults (margin 6, button 15, no checks), Gap is
// int(4.8) = 4 and RowLeft(1) is 6 + 21 = 27, so ImageX(1) = 27 + 15 + 4 = 46.
int32_t TreeRowMetrics::ImageX(int32_t level) const
{
    return RowLeft(level) + buttonColumn + checkColumn + Gap() + (checkColumn > 0 ? margin : 0);
}

// Adds the image size and one more margin when images exist. At level 1 with the defaults this
// gives 46, the same as ImageX; with 16-pixel images it gives 46 + 16 + 6 = 68.
int32_t TreeRowMetrics::LabelX(int32_t level) const
{
    return RowLeft(level) + buttonColumn + checkColumn + imageSize + (checkColumn > 0 ? margin : 0)
        + (imageSize > 0 ? margin : 0) + Gap();
}

int32_t TreeRowMetrics::CentringOffset(int32_t height) const
{
    // For a row height of 20, a 15-pixel item gets round(2.5) = 3 and a 16-pixel item gets 2. An
    // item taller than the row gets a negative offset, for example 23 gives round(-1.5) = -2.
    return static_cast<int32_t>(std::round(0.5 * (rowHeight - height)));
}

rg_TavenorShuXingKuang::rg_TavenorShuXingKuang()
{
    // Each dropped file arrives as its own call carrying the total count and its index, and
    // OnFileDropped joins them into one list.
    FileDrop.FilesDropped.Bind(m_target, 0,
        [this](rg_TavenorWenJianTuoFangLei&, int32_t, int32_t count, int32_t index, const CWString& path,
            const CWString&) {
            OnFileDropped(count, index, path);
            return 0;
        });
}

rg_TavenorShuXingKuang::~rg_TavenorShuXingKuang()
{
    // An interval of 0 is the stopped state, as OnResized tests it, so both timers are stopped
    // before the members go.
    m_editDelayTimer.SetInterval(0);
    m_resizeTimer.SetInterval(0);
}

int32_t rg_TavenorShuXingKuang::DefaultWidth() const
{
    return ScaleByDpi(500);
}

int32_t rg_TavenorShuXingKuang::DefaultHeight() const
{
    return ScaleByDpi(350);
}

void rg_TavenorShuXingKuang::CreateComponents()
{
    SetTooltipTextColour(0x008000);
    SetTooltipMargin(ScaleByDpiTruncated(3));
    SetTabStop(true);
    Resized.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        OnResized();
        return 0;
    });
    Shown.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        // Relayout does nothing until the box is shown, so the flag is set before the first
        // layout.
        m_isShown = true;
        Relayout(-1);
        return 0;
    });
    Hidden.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        m_isShown = false;
        return 0;
    });
    // The children must exist before BindSurfaces and BindEditor bind their events.
    CreateChildren();
    BindSurfaces();
    BindEditor();
}

void rg_TavenorShuXingKuang::CreateChildren()
{
    // Created first lies on top: the bars and their covers above the canvas.
    m_vScrollBar.SetVisible(false);
    m_vScrollBar.Create(this, ScaleByDpi(456), ScaleByDpi(16), ScaleByDpi(16), ScaleByDpi(320), kVScrollId);
    m_vScrollBar.isVertical = 1;
    // The geometry is recomputed after the orientation flag changes, then a queued redraw shows
    // it.
    m_vScrollBar.UpdateGeometry();
    m_vScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    m_hScrollBar.SetVisible(false);
    m_hScrollBar.Create(this, 0, ScaleByDpi(312), ScaleByDpi(400), ScaleByDpi(16), kHScrollId);
    for (rg_TavenorGunDongTiao1* bar : { &m_vScrollBar, &m_hScrollBar }) {
        bar->SetTabStop(true);
        BindScrollBar(*bar);
    }
    // Visibility is set before Create here and elsewhere, so these children come up hidden.
    for (rg_painter* cover : { &m_hScrollCover, &m_vScrollCover })
        cover->SetVisible(false);
    m_hScrollCover.Create(this, ScaleByDpi(23), ScaleByDpi(311), ScaleByDpi(416), ScaleByDpi(16), kHCoverId);
    m_vScrollCover.Create(this, ScaleByDpi(439), ScaleByDpi(23), ScaleByDpi(16), ScaleByDpi(320), kVCoverId);
    for (rg_painter* cover : { &m_hScrollCover, &m_vScrollCover })
        cover->SetBackColor(0xFFFFFF);
    m_labelEdit.SetVisible(false);
    // The editor starts hidden and outside the client area.
    m_labelEdit.Create(this, ScaleByDpi(-221), ScaleByDpi(-285), ScaleByDpi(80), ScaleByDpi(24), kEditId);
    m_backBuffer.SetVisible(false);
    m_backBuffer.Create(this, 0, 0, GetClientWidth(), GetClientHeight(), kBackBufferId);
    m_canvas.Create(this, 0, 0, GetClientWidth(), GetClientHeight(), kCanvasId);
    m_canvas.SetTabStop(true);
    // The keys are bound to the canvas: the focus that an owner gives to the
    // tree box must land there, not on the frame beneath (a click focuses it
    // in the press handler).
    Widget()->setFocusProxy(m_canvas.Widget());
    // Both surfaces get the same background, font and black text.
    for (rg_painter* surface : { &m_backBuffer, &m_canvas }) {
        surface->SetBackColor(0xFFFFFF);
        surface->SetFont(kSurfaceFont);
        surface->SetTextColour(0);
    }
}

void rg_TavenorShuXingKuang::BindScrollBar(rg_TavenorGunDongTiao1& bar)
{
    // A bar is a tab stop, so it can hold the focus. Its key presses reach OnKeyDown just as the
    // canvas's do.
    bar.PositionChanged.Bind(m_target, 0, [this](rg_TavenorGunDongTiao1& sender, int32_t, int32_t position) {
        OnScrollPositionChanged(sender, position);
        return 0;
    });
    bar.ThumbReleased.Bind(m_target, 0, [this](rg_TavenorGunDongTiao1& sender, int32_t) {
        OnThumbReleased(sender);
        return 0;
    });
    bar.KeyDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t key, int32_t keys) {
        OnKeyDown(key, KeyModifiers(keys));
        return 0;
    });
}

void rg_TavenorShuXingKuang::BindSurfaces()
{
    for (CWinControl* surface : std::initializer_list<CWinControl*> { &m_hScrollCover, &m_vScrollCover, &m_backBuffer,
             &m_canvas })
        BindSurface(*surface);
    // Both timers share one handler, and OnTimer tells them apart by address.
    for (rg_timer* timer : { &m_editDelayTimer, &m_resizeTimer })
        timer->TimerEvent.Bind(m_target, 0, [this](rg_timer& sender, int32_t) {
            OnTimer(sender);
            return 0;
        });
}

void rg_TavenorShuXingKuang::BindSurface(CWinControl& surface)
{
    surface.KeyDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t key, int32_t keys) {
        OnKeyDown(key, KeyModifiers(keys));
        return 0;
    });
    surface.MouseWheel.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t delta, int32_t, int32_t, int32_t) {
        // A delta of 240 gives 2 notches and -120 gives -1. Deltas smaller than 120 give 0 by
        // integer division, so they scroll nothing.
        OnMouseWheel(delta / kWheelDelta);
        return 0;
    });
    surface.MouseMoved.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t) {
        OnMouseMove(x, y);
        return 0;
    });
    surface.LeftButtonDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t) {
        // Focusing the canvas first takes the focus from an open label editor, whose focus-loss
        // handler commits the edit.
        m_canvas.SetFocus();
        OnMouseDown(PressButton::Left, x, y);
        return 0;
    });
    surface.LeftButtonUp.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t) {
        OnLeftButtonUp(x, y);
        return 0;
    });
    surface.LeftDoubleClick.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t, int32_t) {
        OnDoubleClick(x);
        return 0;
    });
    surface.RightButtonDown.Bind(m_target, 0, [this, &surface](CWinControl&, int32_t, int32_t x, int32_t y, int32_t) {
        // Right presses count only on the canvas; on the covers or the back buffer they are
        // dropped.
        if (&surface != &m_canvas)
            return 0;
        m_canvas.SetFocus();
        OnMouseDown(PressButton::Right, x, y);
        return 0;
    });
}

void rg_TavenorShuXingKuang::BindEditor()
{
    m_labelEdit.FocusLost.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        CommitLabelEdit();
        return 0;
    });
    m_labelEdit.KeyDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t key, int32_t) {
        // Only Return commits and returns 1. Every other key returns 0 and is left to the editor.
        if (key != VirtualKey::Return)
            return 0;
        CommitLabelEdit();
        return 1;
    });
}

bool rg_TavenorShuXingKuang::LeftButtonUp() const
{
    // The second reading tells whether the button is held now.
    (void)MouseButtonsDown();
    return (MouseButtonsDown() & MouseKeys::Left) == 0;
}

void rg_TavenorShuXingKuang::OnResized()
{
    // A client area with zero width or height, such as when minimised, is skipped so the surfaces
    // never get a zero size.
    if (GetClientWidth() == 0 || GetClientHeight() == 0)
        return;
    m_backBuffer.Move(0, 0, GetClientWidth(), GetClientHeight());
    m_canvas.Move(0, 0, GetClientWidth(), GetClientHeight());
    // While the left button is held, as when a border is dragged, layout is put off. The timer
    // then polls every kResizePoll until release. The Interval test keeps each resize step from
    // restarting it.
    if (LeftButtonUp())
        Relayout(-1);
    else if (m_resizeTimer.Interval() == 0)
        m_resizeTimer.SetInterval(kResizePoll);
}

void rg_TavenorShuXingKuang::OnTimer(rg_timer& timer)
{
    if (&timer == &m_resizeTimer) {
        // The resize timer keeps running while the button is held and stops once it is released,
        // then lays out.
        if (LeftButtonUp()) {
            m_resizeTimer.SetInterval(0);
            Relayout(-1);
        }
        return;
    }
    if (&timer != &m_editDelayTimer)
        return;
    // The edit delay acts once: it is stopped at once. The edit opens only if still armed and the
    // hot row is still a painted row.
    m_editDelayTimer.SetInterval(0);
    if (!m_editArmed)
        return;
    m_editArmed = false;
    if (IsPaintedRow(m_hotRow))
        BeginLabelEdit(GetCurrentIndex(), m_hotRow);
}

void rg_TavenorShuXingKuang::OnScrollPositionChanged(rg_TavenorGunDongTiao1& bar, int32_t position)
{
    if (m_labelEdit.IsVisible()) {
        // Scrolling ends the edit as the focus leaves the box; a window that
        // is not active gets no focus change, so the edit is committed here too.
        m_canvas.SetFocus();
        CommitLabelEdit();
    }
    if (&bar == &m_hScrollBar) {
        ScrollSideways(position);
        return;
    }
    if (&bar != &m_vScrollBar)
        return;
    // Positions are 1-based rows: position 5 puts the fifth visible row on top, and 0 or less
    // keeps the top node.
    Relayout(position >= 1 ? VisibleRowNode(position - 1) : -1);
}

void rg_TavenorShuXingKuang::ScrollSideways(int32_t position)
{
    // At the maximum, the right edge of the drawing lines up with the view. Otherwise each step
    // moves one text height: with a text height of 20, position 1 gives 0 and position 4 gives
    // -60. With a 400-wide view and a 1000-wide drawing, the maximum gives -600.
    const int32_t left = position == m_hScrollBar.maximum
        ? ViewWidth() - m_canvasWidth
        : m_metrics.textHeight * (1 - position);
    if (left == m_canvasLeft)
        return;
    // The surfaces are only as wide as the view: moving sideways repaints.
    m_canvasLeft = left;
    Relayout(-1);
}

void rg_TavenorShuXingKuang::OnThumbReleased(rg_TavenorGunDongTiao1& bar)
{
    if (&bar != &m_vScrollBar)
        return;
    Relayout(-1);
    // After the layout, a pending keep-at-end pins the bar to its maximum once and clears the
    // flag.
    if (m_keepAtEnd == 0)
        return;
    m_keepAtEnd = 0;
    m_vScrollBar.SetPosition(m_vScrollBar.maximum);
    m_vScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
}

void rg_TavenorShuXingKuang::OnMouseWheel(int32_t notches)
{
    // The wheel does nothing while the vertical bar is hidden. One notch away from the user
    // (positive) moves the position up by one.
    if (!m_vScrollShown)
        return;
    m_vScrollBar.SetPosition(m_vScrollBar.Position() - notches);
    m_vScrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
}

void rg_TavenorShuXingKuang::OnFileDropped(int32_t count, int32_t index, const CWString& path)
{
    // With count 3, the calls come with index 0, 1 and 2: the list is cleared at 0 and the event
    // fires after 2 with three paths. With count 1, one call does both.
    if (index == 0)
        m_droppedPaths.Clear();
    m_droppedPaths.Add(path);
    if (index == count - 1)
        PathsDroppedEvent.Fire(*this, m_droppedPaths);
}

int32_t rg_TavenorShuXingKuang::AddImage(const CByteBuffer* pictureBytes)
{
    rg_TavenorShuXingTuXiang image;
    // Null bytes, or a buffer with the null-object flag, leave FileBytes empty. The picture then
    // has no size, and AddImageObject empties the list and gives -1.
    if (pictureBytes != nullptr && (pictureBytes->Flags() & CBaseObject::kNullObjectFlag) == 0)
        image.FileBytes = *pictureBytes;
    const rg_WeiTuDuiXiangLei& picture = image.Picture();
    return AddImageObject(image, picture.Width(), picture.Height());
}

CWString rg_TavenorShuXingKuang::RowTooltip(int32_t row) const
{
    auto found = m_rowTooltips.find(row);
    // Rows without a tooltip give an empty string.
    return found == m_rowTooltips.end() ? CWString() : found->second;
}
