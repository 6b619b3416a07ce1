/*
 * Builds Qt mouse and wheel events at client coordinates of a CWinControl's widget and delivers
 * each with QApplication::sendEvent, so its handler has run by the time the helper returns.
 */
#pragma once

#include "gui/WinControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdint>

// Mouse input sent straight to a control's window, as the desktop would.
namespace InputEvents {

inline void Mouse(const CWinControl& control, QEvent::Type type, int32_t x, int32_t y,
    Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::NoButton)
{
    QWidget* widget = control.Widget();
    const QPointF local(x, y);
    // The global point is mapped from the local one, so a handler reading screen coordinates sees
    // the same spot.
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void Press(const CWinControl& control, int32_t x, int32_t y, Qt::MouseButton button = Qt::LeftButton)
{
    // A press reports its own button as held and a release reports none, as Qt does after each.
    Mouse(control, QEvent::MouseButtonPress, x, y, button, button);
}

inline void Release(const CWinControl& control, int32_t x, int32_t y, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(control, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
}

inline void Click(const CWinControl& control, int32_t x, int32_t y, Qt::MouseButton button = Qt::LeftButton)
{
    Press(control, x, y, button);
    Release(control, x, y, button);
}

inline void MoveTo(const CWinControl& control, int32_t x, int32_t y)
{
    Mouse(control, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
}

// Whole notches; positive turns away from the user. Gives whether the window took it.
inline bool Wheel(const CWinControl& control, int32_t notches, int32_t x = 1, int32_t y = 1)
{
    QWidget* widget = control.Widget();
    const QPointF local(x, y);
    // Qt counts 120 eighths of a degree per standard notch, so 2 notches send a vertical angle
    // delta of 240. The pixel delta stays empty.
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

}
