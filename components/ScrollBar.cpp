/*
 * Paints a scroll bar into a hidden back buffer and copies it onto a visible surface that takes
 * the mouse input. The mouse handlers change m_position and queue repaints; Paint clamps the
 * position through ScrollBarGeometry and fires PositionChanged when it differs from the last value
 * reported. A press on an end button or the thumb starts a repeating timer that polls the mouse:
 * it drives the drag while the left button is held and ends the press once it is up.
 * CreateComponents has to run first, since painting needs the painters' windows.
 */
#include "components/ScrollBar.h"

#include "platform/Host.h"
#include "gui/DpiScale.h"
#include "gui/InputSeam.h"

#include <algorithm>
#include <climits>

namespace {

constexpr uint32_t kTrackColour = 0xECECEC;
constexpr uint32_t kFillColour = 0xEEF5FF;
constexpr uint32_t kOutlineColour = 0xB99D7F;
constexpr uint32_t kHotOutlineColour = 0x8050FF;
constexpr int32_t kThumbCorner = 5;
constexpr char16_t kTooltip[] = u"单击空白处可以定位该位置，右击方框可以定位到开头或末尾";

}

rg_TavenorGunDongTiao1::rg_TavenorGunDongTiao1() = default;

rg_TavenorGunDongTiao1::~rg_TavenorGunDongTiao1()
{
    // Interval 0 is also what OnReleaseSeen sets to end a press.
    m_timer.SetInterval(0);
}

int32_t rg_TavenorGunDongTiao1::DefaultWidth() const
{
    return ScaleByDpi(500);
}

int32_t rg_TavenorGunDongTiao1::DefaultHeight() const
{
    return ScaleByDpi(350);
}

void rg_TavenorGunDongTiao1::CreateComponents()
{
    SetTooltipMargin(ScaleByDpiTruncated(3));
    SetTooltipTextColour(0x008000);
    int32_t width = GetClientWidth();
    int32_t height = GetClientHeight();
    // The back buffer is only drawn into; each paint copies it whole onto the surface.
    m_backBuffer.SetVisible(false);
    m_backBuffer.Create(this, 0, 0, width, height, 1);
    m_surface.Create(this, 0, 0, width, height, 2);
    for (rg_painter* surface : { &m_backBuffer, &m_surface })
        surface->SetTooltip(kTooltip);
    BindSurface();
    // Bound here but started only by StartPress.
    m_timer.TimerEvent.Bind(m_target, 0, [this](rg_timer&, int32_t) {
        OnTimerTick();
        return 0;
    });
    // Sizes both painters and queues the first paint now that their windows exist.
    SizeChanged();
}

void rg_TavenorGunDongTiao1::BindSurface()
{
    m_surface.LeftButtonDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t keys) {
        return OnLeftButtonDown(x, y, keys);
    });
    m_surface.LeftButtonUp.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t keys) {
        MouseUp.Fire(*this, x, y, keys);
        return 0;
    });
    m_surface.RightButtonDown.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t) { return OnRightButtonDown(x, y); });
    m_surface.RightButtonUp.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
        m_hot = ScrollBarPart::None;
        Redraw(m_hot, false, RepaintMode::Queued);
        return 0;
    });
    m_surface.MouseWheel.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t delta, int32_t, int32_t, int32_t) { return OnMouseWheel(delta); });
}

void rg_TavenorGunDongTiao1::SizeChanged()
{
    int32_t width = GetClientWidth();
    int32_t height = GetClientHeight();
    // With a zero side or no surface window yet, nothing is moved or painted.
    if (width == 0 || height == 0 || !m_surface.HasWindow())
        return;
    m_backBuffer.Move(0, 0, width, height);
    m_surface.Move(0, 0, width, height);
    UpdateGeometry();
    Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
}

void rg_TavenorGunDongTiao1::UpdateGeometry()
{
    // Read from the back buffer after its move: length along the axis, thickness across it.
    m_length = isVertical ? m_backBuffer.GetHeight() : m_backBuffer.GetWidth();
    m_thickness = isVertical ? m_backBuffer.GetWidth() : m_backBuffer.GetHeight();
}

ScrollBarGeometry rg_TavenorGunDongTiao1::Geometry() const
{
    // The pitch is scaled by DPI so it is in the same pixels as length and thickness.
    return ScrollBarGeometry(m_length, m_thickness, maximum, totalCount, ScaleByDpiTruncated(positionPitch));
}

void rg_TavenorGunDongTiao1::SetPosition(int32_t position)
{
    m_position = position;
    Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
}

void rg_TavenorGunDongTiao1::SetMaximum(int32_t newMaximum)
{
    if (newMaximum == maximum)
        return;
    maximum = newMaximum;
    Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
}

void rg_TavenorGunDongTiao1::Redraw(ScrollBarPart hot, bool pressed, RepaintMode mode)
{
    if (!drawingEnabled)
        return;
    if (mode == RepaintMode::Immediate) {
        Paint(hot, pressed);
        return;
    }
    ProcessPendingMessages();
    // A request made while a paint runs, say by a PositionChanged handler, only joins the queue,
    // and the running loop paints it.
    m_queue.push_back({ hot, pressed });
    if (!m_painting)
        ProcessRepaintQueue();
}

void rg_TavenorGunDongTiao1::ProcessRepaintQueue()
{
    // Handlers fired during Paint may destroy the bar; the shared flag is checked before any
    // member is touched again.
    const std::shared_ptr<bool> alive = AliveFlag();
    while (*alive && !m_queue.empty()) {
        m_painting = true;
        Request first = m_queue.front();
        // Later copies of the front request are dropped, so [None, Thumb pressed, None] paints
        // None once and then Thumb pressed; the front stays queued until its paint ends.
        m_queue.erase(std::remove(m_queue.begin() + 1, m_queue.end(), first), m_queue.end());
        Paint(first.hot, first.pressed);
        if (!*alive)
            return;
        m_queue.erase(m_queue.begin());
        m_painting = false;
    }
}

void rg_TavenorGunDongTiao1::Paint(ScrollBarPart hot, bool pressed)
{
    if (!drawingEnabled || !m_backBuffer.HasWindow())
        return;
    ++m_paintCount;
    if (m_backBuffer.BackColour() != kTrackColour)
        m_backBuffer.SetBackColor(kTrackColour);
    m_backBuffer.Clear();
    m_backBuffer.SetBrushColour(kFillColour);
    PaintEndButtons(hot, pressed);
    ScrollBarGeometry geometry = Geometry();
    // The clamp happens here, so SetPosition(500) with a maximum of 100 is drawn, stored and
    // reported as 100.
    m_position = geometry.ClampPosition(m_position);
    PaintThumb(geometry, hot);
    m_surface.CopyArea(m_backBuffer, 0, 0, m_backBuffer.GetWidth(), m_backBuffer.GetHeight());
    // m_reported starts at 0, so the first paint always reports the position.
    if (m_position != m_reported) {
        m_reported = m_position;
        PositionChanged.Fire(*this, m_position);
    }
}

void rg_TavenorGunDongTiao1::PaintEndButtons(ScrollBarPart hot, bool pressed)
{
    const int32_t t = m_thickness;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t start = i == 0 ? 0 : m_length - t;
        // FirstButton is 1 and SecondButton 2, matching i + 1 for the button at the start and the
        // one at the far end.
        const bool isHot = static_cast<int32_t>(hot) == i + 1;
        m_backBuffer.SetPenColour(isHot ? kHotOutlineColour : kOutlineColour);
        DrawBarRect(start, start + t, 0, t);
        std::vector<int32_t> insets;
        // A pressed hot button gets three nested outlines, others one; with t = 16 the insets are
        // 2, 4 and 6, or just 3.
        if (isHot && pressed)
            insets = { t / 8, t / 4, static_cast<int32_t>(t / 2.66) };
        else
            insets = { static_cast<int32_t>(t / 5.33) };
        for (int32_t inset : insets)
            DrawBarRect(start + inset, start + t - inset, inset, t - inset);
    }
}

void rg_TavenorGunDongTiao1::PaintThumb(const ScrollBarGeometry& geometry, ScrollBarPart hot)
{
    m_backBuffer.SetPenColour(hot == ScrollBarPart::Thumb ? kHotOutlineColour : kOutlineColour);
    const int32_t start = geometry.ThumbStart(m_position);
    const int32_t length = geometry.ThumbLength();
    if (isVertical)
        m_backBuffer.DrawRoundRect(0, start, m_thickness, start + length, kThumbCorner, kThumbCorner);
    else
        m_backBuffer.DrawRoundRect(start, 0, start + length, m_thickness, kThumbCorner, kThumbCorner);
    const int32_t centre = start + length / 2;
    if (length > 10) {
        for (int32_t offset : { -4, -2, 0, 2, 4 })
            DrawBarLineAcross(centre + offset);
    } else {
        DrawBarLineAcross(centre - 1);
        DrawBarLineAcross(centre);
    }
}

void rg_TavenorGunDongTiao1::DrawBarRect(int32_t alongStart, int32_t alongEnd, int32_t acrossStart, int32_t acrossEnd)
{
    if (isVertical)
        m_backBuffer.DrawRect(acrossStart, alongStart, acrossEnd, alongEnd);
    else
        m_backBuffer.DrawRect(alongStart, acrossStart, alongEnd, acrossEnd);
}

void rg_TavenorGunDongTiao1::DrawBarLineAcross(int32_t along)
{
    if (isVertical)
        m_backBuffer.DrawLine(0, along, m_thickness, along);
    else
        m_backBuffer.DrawLine(along, 0, along, m_thickness);
}

void rg_TavenorGunDongTiao1::StepPosition(int64_t steps)
{
    // A position set far out of range must not overflow; the paint clamps it anyway.
    const int64_t moved = static_cast<int64_t>(m_position) + steps;
    m_position = static_cast<int32_t>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

int32_t rg_TavenorGunDongTiao1::CursorAlong() const
{
    ScreenPoint cursor = CursorScreenPosition();
    return isVertical ? cursor.y : cursor.x;
}

int32_t rg_TavenorGunDongTiao1::OnLeftButtonDown(int32_t x, int32_t y, int32_t keys)
{
    const int32_t along = Along(x, y);
    const ScrollBarGeometry geometry = Geometry();
    // The hit test uses the same geometry as the paint, so the part hit is the part drawn there.
    const ScrollBarPart part = geometry.HitTest(along, m_position);
    if (part == ScrollBarPart::FirstButton || part == ScrollBarPart::SecondButton) {
        m_hot = part;
        // Widened before negating; the step happens once per press, since timer ticks act only on
        // a thumb.
        StepPosition(part == ScrollBarPart::FirstButton ? -static_cast<int64_t>(smallStep) : smallStep);
        Redraw(m_hot, true, RepaintMode::Queued);
    } else if (part == ScrollBarPart::Thumb) {
        m_hot = part;
        m_dragging = true;
    } else {
        m_hot = ScrollBarPart::None;
        // A track click jumps at once and starts no press or timer.
        m_position = geometry.TrackClickPosition(along, m_position);
        Redraw(m_hot, false, RepaintMode::Queued);
        MouseDown.Fire(*this, x, y, keys);
        return 0;
    }
    StartPress(keys, x, y);
    return 0;
}

void rg_TavenorGunDongTiao1::StartPress(int32_t keys, int32_t x, int32_t y)
{
    // Drag distances are later measured from this screen coordinate and this position.
    m_pressCoordinate = CursorAlong();
    m_pressPosition = m_position;
    m_pressing = true;
    m_timer.SetInterval(kRepeatInterval);
    MouseDown.Fire(*this, x, y, keys);
}

void rg_TavenorGunDongTiao1::OnTimerTick()
{
    // The release is found by polling the mouse buttons on each tick, not from the surface's
    // button-up event.
    if ((MouseButtonsDown() & MouseKeys::Left) == 0)
        OnReleaseSeen();
    else if (m_pressing && m_hot == ScrollBarPart::Thumb)
        OnDragStep();
}

void rg_TavenorGunDongTiao1::OnReleaseSeen()
{
    m_timer.SetInterval(0);
    m_pressing = false;
    if (m_dragging) {
        m_dragging = false;
        // A ThumbReleased handler may destroy the bar.
        const std::shared_ptr<bool> alive = AliveFlag();
        ThumbReleased.Fire(*this);
        if (!*alive)
            return;
    }
    m_hot = ScrollBarPart::None;
    Redraw(m_hot, false, RepaintMode::Queued);
}

void rg_TavenorGunDongTiao1::OnDragStep()
{
    const int32_t distance = CursorAlong() - m_pressCoordinate;
    // With a step of 2.5 pixels, a drag of 6 pixels is 6 / 2.5 = 2.4, rounded up to 3 positions
    // past the press position.
    m_dragTarget = Geometry().DragTarget(m_pressPosition, distance);
    if (m_dragTarget == m_position)
        return;
    m_position = m_dragTarget;
    Redraw(ScrollBarPart::Thumb, true, RepaintMode::Queued);
}

int32_t rg_TavenorGunDongTiao1::OnRightButtonDown(int32_t x, int32_t y)
{
    const int32_t along = Along(x, y);
    // Right clicks on the end buttons jump to 1 or to the maximum; elsewhere the position is kept
    // but a repaint is still queued.
    if (along < m_thickness) {
        m_hot = ScrollBarPart::FirstButton;
        m_position = 1;
    } else if (along > m_length - m_thickness) {
        m_hot = ScrollBarPart::SecondButton;
        m_position = std::max(maximum, 1);
    }
    Redraw(m_hot, true, RepaintMode::Queued);
    return 0;
}

int32_t rg_TavenorGunDongTiao1::OnMouseWheel(int32_t delta)
{
    // Each 120 of delta is one step, a positive delta moving towards 1: 240 gives -2, and a delta
    // under 120 moves nothing.
    StepPosition(-static_cast<int64_t>(delta / 120));
    Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    // Taken here: a notch over the bar must not scroll its owner as well.
    return 1;
}
