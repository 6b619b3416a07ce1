#pragma once

#include "components/ScrollBarGeometry.h"
#include "platform/Event.h"
#include "gui/Container.h"
#include "gui/Painter.h"
#include "gui/Timer.h"

#include <cstdint>
#include <vector>

enum class RepaintMode { Queued, Immediate };

// The owner-drawn scroll bar: a square button at each end, a thumb between
// them, and a position from 1 to the maximum. The end buttons step the
// position, a click on the track brings the thumb there, the thumb can be
// dragged, the wheel scrolls, and a right click on an end button jumps to the
// first or last position. Every change of position is reported by the paint
// that shows it.
class rg_TavenorGunDongTiao1 : public rg_ZuJianBuJuQi {
public:
    static constexpr int32_t kRepeatInterval = 30;

    rg_TavenorGunDongTiao1();
    ~rg_TavenorGunDongTiao1() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // Stored as given; the next paint brings it within 1 to the maximum.
    void SetPosition(int32_t position);
    int32_t Position() const { return m_position; }
    // Repaints only when the maximum really changes.
    void SetMaximum(int32_t maximum);
    // Queued repaints are merged: a request made while a paint runs (by a
    // PositionChanged handler, say) joins the paints still to come.
    void Redraw(ScrollBarPart hot, bool pressed, RepaintMode mode);
    // Length and thickness from the size of the bar's window.
    void UpdateGeometry();
    ScrollBarGeometry Geometry() const;

    ScrollBarPart HotPart() const { return m_hot; }
    bool ThumbDragging() const { return m_dragging; }
    int64_t PaintCount() const { return m_paintCount; }
    const rg_painter& DisplaySurface() const { return m_surface; }

    // Options the owner writes, then calls Redraw(None, false, Queued).
    int32_t smallStep = 1;
    int32_t isVertical = 0;
    int32_t maximum = 100;
    // When larger than the maximum, the thumb is as long against the track
    // as the maximum's share of it.
    int32_t totalCount = 0;
    // Logical pixels of track each position takes from the thumb without a total count.
    int32_t positionPitch = 5;
    int32_t drawingEnabled = 1;

    // Handler(bar, id, new position).
    EventSlot<rg_TavenorGunDongTiao1, int32_t> PositionChanged;
    // Handler(bar, id, x, y, mouse keys), after the bar acted on the press.
    EventSlot<rg_TavenorGunDongTiao1, int32_t, int32_t, int32_t> MouseDown;
    EventSlot<rg_TavenorGunDongTiao1, int32_t, int32_t, int32_t> MouseUp;
    EventSlot<rg_TavenorGunDongTiao1> ThumbReleased;

protected:
    void CreateComponents() override;
    void SizeChanged() override;

private:
    struct Request {
        ScrollBarPart hot;
        bool pressed;
        friend bool operator==(const Request&, const Request&) = default;
    };

    void BindSurface();
    void ProcessRepaintQueue();
    void Paint(ScrollBarPart hot, bool pressed);
    void PaintEndButtons(ScrollBarPart hot, bool pressed);
    void PaintThumb(const ScrollBarGeometry& geometry, ScrollBarPart hot);
    // A rectangle given along and across the bar, drawn in window coordinates.
    void DrawBarRect(int32_t alongStart, int32_t alongEnd, int32_t acrossStart, int32_t acrossEnd);
    void DrawBarLineAcross(int32_t along);
    int32_t Along(int32_t x, int32_t y) const { return isVertical ? y : x; }
    int32_t CursorAlong() const;
    void StepPosition(int64_t steps);

    int32_t OnLeftButtonDown(int32_t x, int32_t y, int32_t keys);
    void StartPress(int32_t keys, int32_t x, int32_t y);
    void OnTimerTick();
    void OnReleaseSeen();
    void OnDragStep();
    int32_t OnRightButtonDown(int32_t x, int32_t y);
    int32_t OnMouseWheel(int32_t delta);

    rg_painter m_backBuffer;
    rg_painter m_surface;
    rg_timer m_timer;
    int32_t m_position = 1;
    int32_t m_reported = 0;
    int32_t m_dragTarget = 0;
    bool m_pressing = false;
    int32_t m_pressCoordinate = 0;
    int32_t m_pressPosition = 0;
    ScrollBarPart m_hot = ScrollBarPart::None;
    int32_t m_thickness = 0;
    int32_t m_length = 0;
    bool m_dragging = false;
    std::vector<Request> m_queue;
    bool m_painting = false;
    int64_t m_paintCount = 0;
    CEventTarget m_target;
};
