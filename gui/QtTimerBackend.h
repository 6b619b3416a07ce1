#pragma once

#include "platform/TimerBackend.h"

#include <QPointer>
#include <QTimer>

#include <map>

// Timers of the Qt event loop, for the program.
class QtTimerBackend : public TimerBackend {
public:
    ~QtTimerBackend() override;
    int32_t Start(int32_t intervalMs, Callback callback) override;
    void Stop(int32_t timerId) override;

private:
    std::map<int32_t, QPointer<QTimer>> m_timers;
    int32_t m_lastId = 0;
};
