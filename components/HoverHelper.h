#pragma once

#include "platform/BaseObject.h"
#include "platform/Event.h"
#include "platform/FrameFields.h"
#include "services/Clock.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CWinControl;

// Enter and leave events for controls that report only mouse moves. The
// owner passes every move with the control under the mouse; the helper fires
// Entered when the mouse arrives on a control, then polls the cursor every
// 50 ms until it is outside and fires Left. Moving straight from one control
// onto another leaves the first before entering the second.
//
// The tracked control is never stored: a loaded or copied helper is idle,
// and a control destroyed while tracked ends the tracking without an event.
class rg_TavenorYiRuYiChuShiJianLei : public Object<rg_TavenorYiRuYiChuShiJianLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorYiRuYiChuShiJianLei";
    static constexpr int32_t kPollInterval = 50;

    rg_TavenorYiRuYiChuShiJianLei();
    rg_TavenorYiRuYiChuShiJianLei(const rg_TavenorYiRuYiChuShiJianLei& other);
    rg_TavenorYiRuYiChuShiJianLei& operator=(const rg_TavenorYiRuYiChuShiJianLei& other);

    // The mouse is at (x, y) of the control's client area. 1 when that fired Entered.
    int32_t Track(CWinControl* control, int32_t x, int32_t y);
    // 1 when (x, y) lies outside the control widened by the extra width and height.
    int32_t IsOutside(int32_t x, int32_t y, const CWinControl& control) const;
    bool IsTracking() const { return m_clock.Interval() != 0; }
    const CWinControl* TrackedControl() const;

    void CopyFrom(const CBaseObject& other) override;
    void LoadFromStream(CObjectStream& stream) override;

    // Handler(helper, id, control, control, tag): the tag is 0 when entering
    // and, when leaving, whatever a handler stored in `tag` meanwhile.
    EventSlot<rg_TavenorYiRuYiChuShiJianLei, CWinControl*, CWinControl*, int32_t> Entered;
    EventSlot<rg_TavenorYiRuYiChuShiJianLei, CWinControl*, CWinControl*, int32_t> Left;

    int32_t tag = 0;
    // Pixels below and to the right of the control that still count as inside.
    int32_t extraHeight = 0;
    int32_t extraWidth = 0;

    FRAME_FIELDS(m_clientX, m_clientY, m_screenX, m_screenY, m_clock, tag, extraHeight, extraWidth, m_controlLeft,
        m_controlTop)

private:
    void BindClock();
    void OnClockTick();
    void RestartReference(const CWinControl& control, int32_t x, int32_t y);
    // Stops polling and forgets the control; gives it when it still lives.
    CWinControl* EndTracking();
    void BecomeIdle();

    int32_t m_clientX = 0;
    int32_t m_clientY = 0;
    int32_t m_screenX = 0;
    int32_t m_screenY = 0;
    CWinControl* m_tracked = nullptr;
    // Turns false when the tracked control is destroyed.
    std::weak_ptr<bool> m_trackedAlive;
    int32_t m_controlLeft = 0;
    int32_t m_controlTop = 0;
    CEventTarget m_target;
    // After the receiver, so that the clock stops before the helper goes.
    rg_TavenorShiZhongLei m_clock;
};
