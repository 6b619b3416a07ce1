#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

class CWinControl;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// Turns the Qt events of a control's window into the control's events, in
// the order and the units of the Windows platform the components are written
// for. Handlers may delete the control; the bridge then stops at once.
class ControlEventBridge : public QObject {
public:
    explicit ControlEventBridge(CWinControl& control);
    void Detach() { m_control = nullptr; }
    // The control whose window this is; null once detached.
    CWinControl* Control() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Dispatch(QEvent* event);
    bool OnMouseButton(QMouseEvent* event);
    bool OnMouseMove(QMouseEvent* event);
    bool OnWheel(QWheelEvent* event);
    bool OnKey(QKeyEvent* event);
    bool OnDrop(QDropEvent* event);
    void OnResize();
    bool IsOverWindow(QMouseEvent* event) const;

    CWinControl* m_control;
    int32_t m_wheelRemainder = 0;
};

// The mouse key flags of the Windows platform for a set of Qt buttons and modifiers.
int32_t MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
