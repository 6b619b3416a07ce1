#include "components/ScrollBarGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t ThumbLengthFor(int32_t track, int32_t thickness, int32_t maximum, int32_t itemCount, int32_t pitch)
{
    int64_t thumb = 0;
    if (itemCount > maximum)
        thumb = static_cast<int64_t>(static_cast<double>(track) / itemCount * (static_cast<int64_t>(itemCount) - maximum));
    else
        thumb = track - static_cast<int64_t>(maximum) * pitch;
    return static_cast<int32_t>(std::max<int64_t>(thumb, thickness));
}

}

ScrollBarGeometry::ScrollBarGeometry(int32_t length, int32_t thickness, int32_t maximum, int32_t itemCount,
    int32_t pitch)
    : m_length(length), m_thickness(thickness), m_maximum(std::max(maximum, 1))
{
    m_thumbLength = ThumbLengthFor(TrackLength(), thickness, maximum, itemCount, pitch);
    // One position, or a track that the thumb fills, leaves nothing to step
    // through: the thumb rests at the start instead of dividing by zero.
    int32_t room = TrackLength() - m_thumbLength;
    if (m_maximum > 1 && room > 0)
        m_step = static_cast<double>(room) / (m_maximum - 1);
}

int32_t ScrollBarGeometry::ClampPosition(int32_t position) const
{
    return std::clamp(position, 1, m_maximum);
}

int32_t ScrollBarGeometry::ThumbStart(int32_t position) const
{
    double offset = std::round((ClampPosition(position) - 1) * m_step);
    return static_cast<int32_t>(offset) + m_thickness + 1;
}

ScrollBarPart ScrollBarGeometry::HitTest(int32_t along, int32_t position) const
{
    if (along < m_thickness)
        return ScrollBarPart::FirstButton;
    if (along > SecondButtonStart())
        return ScrollBarPart::SecondButton;
    int32_t start = ThumbStart(position);
    if (along < start)
        return ScrollBarPart::TrackBeforeThumb;
    if (along > start + m_thumbLength)
        return ScrollBarPart::TrackAfterThumb;
    return ScrollBarPart::Thumb;
}

int64_t ScrollBarGeometry::StepsFor(double pixels) const
{
    // Bounded before the conversion: a far click on a fine track must not
    // overflow, and any count beyond the positions clamps the same.
    double quotient = std::clamp(pixels / m_step, -4.0e9, 4.0e9);
    auto whole = static_cast<int64_t>(quotient);
    return static_cast<double>(whole) == quotient ? whole : static_cast<int64_t>(quotient + 1);
}

int32_t ScrollBarGeometry::TrackClickPosition(int32_t along, int32_t position) const
{
    bool before = HitTest(along, position) == ScrollBarPart::TrackBeforeThumb;
    if (m_step <= 0)
        return before ? 1 : m_maximum;
    double pixels = before ? along - m_thickness - 1 : along - m_thickness - m_thumbLength - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(StepsFor(pixels), 1, m_maximum));
}

int32_t ScrollBarGeometry::DragTarget(int32_t pressPosition, int32_t distance) const
{
    if (m_step <= 0) {
        // A thumb that can't move still never runs against the drag.
        if (distance == 0)
            return ClampPosition(pressPosition);
        return distance > 0 ? m_maximum : 1;
    }
    int64_t steps = StepsFor(std::abs(static_cast<double>(distance)));
    int64_t target = distance > 0 ? pressPosition + steps : pressPosition - steps;
    return static_cast<int32_t>(std::clamp<int64_t>(target, 1, m_maximum));
}
