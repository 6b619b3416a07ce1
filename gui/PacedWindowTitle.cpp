#include "gui/PacedWindowTitle.h"

#include <utility>

PacedWindowTitle::PacedWindowTitle(Writer writer)
    : m_writer(std::move(writer))
{
    m_pace.TimerEvent.Bind(m_target, 0, [this](rg_timer&, int32_t) { return OnTick(), 0; });
}

void PacedWindowTitle::Show(const CWString& text)
{
    if (m_pace.Interval() > 0) {
        m_pending = text;
        return;
    }
    m_writer(text);
    // Without a timer to pace them (no back end) every title is written.
    m_pace.SetInterval(kPaceMs);
}

void PacedWindowTitle::Flush()
{
    if (m_pending)
        m_writer(*std::exchange(m_pending, std::nullopt));
    Stop();
}

void PacedWindowTitle::ShowNow(const CWString& text)
{
    m_pending.reset();
    Stop();
    m_writer(text);
}

void PacedWindowTitle::OnTick()
{
    if (m_pending)
        m_writer(*std::exchange(m_pending, std::nullopt));
    else
        Stop(); // a quiet tick ends the pace: the next title is written at once
}

void PacedWindowTitle::Stop()
{
    m_pace.SetInterval(0);
}
