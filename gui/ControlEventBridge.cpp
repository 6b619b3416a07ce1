/*
 * Turns the Qt events of a control's window, and of its inner input widget when that is a separate
 * widget, into the control's event slots. eventFilter handles resize and move itself and hands
 * every other event to Dispatch, which picks a handler by event type. Each handler reads the
 * position in whole pixels, builds the key flags with MouseKeysOf and fires a slot; a nonzero
 * result from the slot marks the event as consumed, so Qt goes no further with it. After Detach
 * clears m_control, every event passes through untouched. Wheel movement adds up in
 * m_wheelRemainder from one event to the next.
 */
#include "gui/ControlEventBridge.h"

#include "gui/InputSeam.h"
#include "gui/QtText.h"
#include "gui/VirtualKeys.h"
#include "gui/WinControl.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// One wheel notch in the eighths of a degree that Qt's angleDelta reports.
constexpr int32_t kWheelNotch = 120;

}

// Each flag is mapped on its own, and buttons or modifiers not listed here (Alt, the extra
// buttons) add nothing: Shift with the left button held gives Left | Shift.
int32_t MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    int32_t keys = 0;
    keys |= buttons & Qt::LeftButton ? MouseKeys::Left : 0;
    keys |= buttons & Qt::RightButton ? MouseKeys::Right : 0;
    keys |= buttons & Qt::MiddleButton ? MouseKeys::Middle : 0;
    keys |= modifiers & Qt::ShiftModifier ? MouseKeys::Shift : 0;
    keys |= modifiers & Qt::ControlModifier ? MouseKeys::Control : 0;
    return keys;
}

bool ControlEventBridge::IsOverWindow(QMouseEvent* event) const
{
    const QWidget* input = m_control->InputWidget();
    // A control without an input widget counts every position as inside; otherwise the point must
    // fall in the input widget's rectangle.
    return input == nullptr || input->rect().contains(event->position().toPoint());
}

ControlEventBridge::ControlEventBridge(CWinControl& control)
    : QObject(control.Widget())
    , m_control(&control)
{
    // Filtering the inner widget as well lets the mouse and key events of a viewport reach
    // Dispatch; the bridge is the window's child object and is deleted with it.
    control.Widget()->installEventFilter(this);
    if (control.InputWidget() != control.Widget())
        control.InputWidget()->installEventFilter(this);
}

bool ControlEventBridge::eventFilter(QObject* watched, QEvent* event)
{
    // A detached bridge lets every event through.
    if (m_control == nullptr)
        return false;
    // The size is the window's; an inner viewport has its own.
    if (event->type() == QEvent::Resize) {
        // Returning false lets Qt go on handling the resize and move as well.
        if (watched == m_control->Widget())
            OnResize();
        return false;
    }
    // A window of its own is moved by the user; a child only by its control.
    if (event->type() == QEvent::Move) {
        QWidget* widget = m_control->Widget();
        if (watched == widget && widget->isWindow())
            m_control->TakeWindowPosition(widget->x(), widget->y());
        return false;
    }
    return Dispatch(event);
}

bool ControlEventBridge::Dispatch(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The three button events share one handler, which picks the slot from the type and the
        // button.
        return OnMouseButton(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return OnMouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return OnWheel(static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return OnKey(static_cast<QKeyEvent*>(event));
    // Focus goes to the control's FocusEventTarget, and the event is never consumed, so Qt still
    // moves the focus.
    case QEvent::FocusIn: {
        CWinControl& target = m_control->FocusEventTarget();
        target.FocusGained.Fire(target);
        return false;
    }
    case QEvent::FocusOut: {
        CWinControl& target = m_control->FocusEventTarget();
        target.FocusLost.Fire(target);
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Only drags that carry URLs are accepted; accepting the enter and move events is what
        // lets the drop arrive.
        if (!drag->mimeData()->hasUrls())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        return OnDrop(static_cast<QDropEvent*>(event));
    case QEvent::Close:
        // When CloseRequested returns true, Qt's own close is ignored, and the control has already
        // closed its window in its own way, or has kept it open.
        if (!m_control->CloseRequested())
            return false;
        event->ignore();
        return true;
    default:
        return false;
    }
}

bool ControlEventBridge::OnMouseButton(QMouseEvent* event)
{
    // A press that Qt followed by a double click of its own is that double
    // click's press; the platform reports only the double click.
    if (event->type() == QEvent::MouseButtonPress && event->flags().testFlag(Qt::MouseEventCreatedDoubleClick))
        return false;
    // No control captures the mouse: a release away from the window belongs
    // to whatever lies under the cursor, not to the window that was pressed.
    if (event->type() == QEvent::MouseButtonRelease && !IsOverWindow(event))
        return false;
    // Only the left and right buttons have slots, and only the left one has a double click; a
    // middle button press fires nothing.
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    using Slot = EventSlot<CWinControl, int32_t, int32_t, int32_t>;
    Slot* slot = nullptr;
    if (event->type() == QEvent::MouseButtonPress)
        slot = left ? &m_control->LeftButtonDown : right ? &m_control->RightButtonDown : nullptr;
    else if (event->type() == QEvent::MouseButtonRelease)
        slot = left ? &m_control->LeftButtonUp : right ? &m_control->RightButtonUp : nullptr;
    else
        slot = left ? &m_control->LeftDoubleClick : nullptr;
    if (slot == nullptr)
        return false;
    const QPoint position = event->position().toPoint();
    // buttons() is the state after the event, so on a left release the Left flag is already gone.
    return slot->Fire(*m_control, position.x(), position.y(), MouseKeysOf(event->buttons(), event->modifiers())) != 0;
}

bool ControlEventBridge::OnMouseMove(QMouseEvent* event)
{
    // A move outside the window is dropped, even while a button is held and Qt keeps sending the
    // moves to the pressed widget.
    if (!IsOverWindow(event))
        return false;
    const QPoint position = event->position().toPoint();
    return m_control->MouseMoved.Fire(*m_control, position.x(), position.y(),
               MouseKeysOf(event->buttons(), event->modifiers()))
        != 0;
}

bool ControlEventBridge::OnWheel(QWheelEvent* event)
{
    // Fine-grained wheels report fractions of a notch; they add up to notches.
    m_wheelRemainder += event->angleDelta().y();
    // Integer division truncates toward zero, so the remainder keeps its sign: 90 and then 90 give
    // 180, one notch, with 60 left; -150 gives -1 notch with -30 left.
    const int32_t notches = m_wheelRemainder / kWheelNotch;
    if (notches == 0)
        return false;
    m_wheelRemainder -= notches * kWheelNotch;
    const QPoint position = event->position().toPoint();
    // The slot always receives a whole number of notches times 120, never the fraction.
    return m_control->MouseWheel.Fire(*m_control, notches * kWheelNotch, position.x(), position.y(),
               MouseKeysOf(event->buttons(), event->modifiers()))
        != 0;
}

bool ControlEventBridge::OnKey(QKeyEvent* event)
{
    const int32_t virtualKey = VirtualKeyFromQtKey(event->key());
    // Keys without a virtual-key code are left to Qt.
    if (virtualKey == 0)
        return false;
    const int32_t keys = MouseKeysOf(Qt::NoButton, event->modifiers());
    CWinControl& target = m_control->FocusEventTarget();
    // Key events fire on the FocusEventTarget, not on the control that owns the window.
    auto& slot = event->type() == QEvent::KeyPress ? target.KeyDown : target.KeyUp;
    return slot.Fire(target, virtualKey, keys) != 0;
}

bool ControlEventBridge::OnDrop(QDropEvent* event)
{
    std::vector<CWString> paths;
    // Only local files count, so a drop made only of remote URLs is refused and the handlers only
    // ever see file paths.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(FromQString(url.toLocalFile()));
    if (paths.empty())
        return false;
    event->acceptProposedAction();
    m_control->FilesDropped.Fire(*m_control, paths);
    return true;
}

void ControlEventBridge::OnResize()
{
    // The size handed on is always the outer window's, never the viewport's.
    QWidget* widget = m_control->Widget();
    if (widget != nullptr)
        m_control->TakeWindowSize(widget->width(), widget->height());
}
