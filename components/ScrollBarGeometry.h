#pragma once

#include <cstdint>

// The parts of a scroll bar that a point along it can fall on.
enum class ScrollBarPart : int32_t {
    None = 0,
    FirstButton = 1,
    SecondButton = 2,
    Thumb = 3,
    TrackBeforeThumb = 4,
    TrackAfterThumb = 5,
};

// Where everything of a scroll bar lies along its long axis, for a length L,
// a thickness T and positions 1 to M: a square button of side T at each end,
// the track between them, and the thumb on the track. Painting and hit tests
// both read it, so what is drawn is what is hit.
class ScrollBarGeometry {
public:
    // Without an item count larger than M, every position takes `pitch`
    // pixels of track away from the thumb.
    ScrollBarGeometry(int32_t length, int32_t thickness, int32_t maximum, int32_t itemCount, int32_t pitch);

    int32_t Length() const { return m_length; }
    int32_t Thickness() const { return m_thickness; }
    int32_t Maximum() const { return m_maximum; }
    int32_t TrackLength() const { return m_length - 2 * m_thickness - 2; }
    int32_t ThumbLength() const { return m_thumbLength; }
    // Pixels per position; 0 when the thumb can't move (one position, or a
    // track no longer than the thumb): it then stays at the start.
    double StepSize() const { return m_step; }

    int32_t ClampPosition(int32_t position) const;
    // Where the thumb of the (clamped) position starts, right after the first button at position 1.
    int32_t ThumbStart(int32_t position) const;
    // Start of the second button.
    int32_t SecondButtonStart() const { return m_length - m_thickness; }

    ScrollBarPart HitTest(int32_t along, int32_t position) const;
    // The position a click on the track moves to: the thumb's start (or, after
    // the thumb, its end) comes to the click.
    int32_t TrackClickPosition(int32_t along, int32_t position) const;
    // The position a thumb dragged by `distance` pixels from where it was
    // pressed reaches; a move of one pixel is at least one position.
    int32_t DragTarget(int32_t pressPosition, int32_t distance) const;

private:
    // Positions spanning `pixels` of track, rounded up.
    int64_t StepsFor(double pixels) const;

    int32_t m_length;
    int32_t m_thickness;
    int32_t m_maximum;
    int32_t m_thumbLength = 0;
    double m_step = 0;
};
