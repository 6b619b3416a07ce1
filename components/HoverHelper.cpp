/*
 * Tracks one control at a time. Track begins tracking when a move lands inside a new control,
 * records where the control and the cursor were, and starts the clock. Each tick maps the cursor's
 * screen movement back into client coordinates and fires Left once the cursor is outside. Whether
 * tracking runs is read from the clock's interval, so BecomeIdle, which zeroes it, is the single
 * way back to idle. The control's lifetime flag guards each use of the stored pointer.
 */
#include "components/HoverHelper.h"

#include "gui/InputSeam.h"
#include "gui/WinControl.h"

rg_TavenorYiRuYiChuShiJianLei::rg_TavenorYiRuYiChuShiJianLei()
{
    BindClock();
}

rg_TavenorYiRuYiChuShiJianLei::rg_TavenorYiRuYiChuShiJianLei(const rg_TavenorYiRuYiChuShiJianLei& other)
    : Object(other)
{
    BindClock();
    CopyFrom(other);
}

rg_TavenorYiRuYiChuShiJianLei& rg_TavenorYiRuYiChuShiJianLei::operator=(const rg_TavenorYiRuYiChuShiJianLei& other)
{
    CopyFrom(other);
    return *this;
}

void rg_TavenorYiRuYiChuShiJianLei::BindClock()
{
    m_clock.TimerEvent.Bind(m_target, 0, [this](rg_TavenorShiZhongLei& clock, int32_t) {
        if (&clock == &m_clock)
            OnClockTick();
        return 0;
    });
}

void rg_TavenorYiRuYiChuShiJianLei::CopyFrom(const CBaseObject& other)
{
    Object::CopyFrom(other);
    BecomeIdle();
}

void rg_TavenorYiRuYiChuShiJianLei::LoadFromStream(CObjectStream& stream)
{
    Object::LoadFromStream(stream);
    BecomeIdle();
}

void rg_TavenorYiRuYiChuShiJianLei::BecomeIdle()
{
    // A copied or loaded clock keeps an interval without a running timer;
    // clearing it makes the state say what is true: nothing is tracked.
    m_clock.SetInterval(0);
    m_tracked = nullptr;
    m_trackedAlive.reset();
}

const CWinControl* rg_TavenorYiRuYiChuShiJianLei::TrackedControl() const
{
    return m_trackedAlive.expired() ? nullptr : m_tracked;
}

int32_t rg_TavenorYiRuYiChuShiJianLei::IsOutside(int32_t x, int32_t y, const CWinControl& control) const
{
    // The bounds are inclusive: width 100 with extraWidth 0 allows x from 0 to 99, and extraWidth
    // 10 stretches that to 109.
    bool inside = x >= 0 && x <= control.GetWidth() + extraWidth - 1 && y >= 0
        && y <= control.GetHeight() + extraHeight - 1;
    return inside ? 0 : 1;
}

void rg_TavenorYiRuYiChuShiJianLei::RestartReference(const CWinControl& control, int32_t x, int32_t y)
{
    m_controlLeft = control.GetLeft();
    m_controlTop = control.GetTop();
    m_clientX = x;
    m_clientY = y;
    ScreenPoint cursor = CursorScreenPosition();
    m_screenX = cursor.x;
    m_screenY = cursor.y;
}

CWinControl* rg_TavenorYiRuYiChuShiJianLei::EndTracking()
{
    CWinControl* control = m_trackedAlive.expired() ? nullptr : m_tracked;
    BecomeIdle();
    return control;
}

int32_t rg_TavenorYiRuYiChuShiJianLei::Track(CWinControl* control, int32_t x, int32_t y)
{
    if (IsTracking() && m_trackedAlive.expired())
        EndTracking();
    if (IsTracking() && m_tracked == control) {
        // When the control has moved, the saved reference would map the cursor wrongly, so it is
        // taken again from this move.
        if (control->GetLeft() != m_controlLeft || control->GetTop() != m_controlTop)
            RestartReference(*control, x, y);
        return 0;
    }
    if (control == nullptr || IsOutside(x, y, *control))
        return 0;
    // The previous control leaves first, with the tag its handlers set; the tag is then reset to 0
    // before Entered fires.
    if (CWinControl* previous = EndTracking())
        Left.Fire(*this, previous, previous, tag);
    m_tracked = control;
    m_trackedAlive = control->Lifetime();
    RestartReference(*control, x, y);
    tag = 0;
    m_clock.SetInterval(kPollInterval);
    Entered.Fire(*this, control, control, 0);
    return 1;
}

void rg_TavenorYiRuYiChuShiJianLei::OnClockTick()
{
    if (m_trackedAlive.expired()) {
        EndTracking();
        return;
    }
    ScreenPoint cursor = CursorScreenPosition();
    // Saved client point plus the cursor's travel: from a saved (10, 10), a screen move from (500,
    // 300) to (520, 295) gives (30, 5).
    int32_t x = m_clientX + cursor.x - m_screenX;
    int32_t y = m_clientY + cursor.y - m_screenY;
    if (!IsOutside(x, y, *m_tracked))
        return;
    CWinControl* control = EndTracking();
    Left.Fire(*this, control, control, tag);
}
