#pragma once

#include "platform/CWString.h"
#include "platform/Event.h"
#include "gui/Timer.h"

#include <functional>
#include <optional>

// A window title that changes faster than anyone can read it (a run's
// progress, file after file) is written at the pace of the timer: the first
// change at once, then at most one per tick, always the latest, and never
// one dropped at the end. Every write goes to the display server, which makes
// a write per file cost more than the file itself. The writer makes the title
// out of the text only when it is written.
class PacedWindowTitle {
public:
    using Writer = std::function<void(const CWString& text)>;

    static constexpr int32_t kPaceMs = 40;

    explicit PacedWindowTitle(Writer writer);

    // Writes the text now when nothing was written in this tick, else keeps
    // it for the next tick in place of any text still waiting.
    void Show(const CWString& text);
    // Writes at once whatever text still waits: before anything that stops
    // the pace (a message box), so that the user sees the latest state.
    void Flush();
    // Writes the text now, in place of any that waits.
    void ShowNow(const CWString& text);

private:
    void OnTick();
    void Stop();

    Writer m_writer;
    std::optional<CWString> m_pending;
    rg_timer m_pace;
    CEventTarget m_target;
};
