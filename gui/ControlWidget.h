#pragma once

#include <QKeyEvent>
#include <QWidget>

// The window of a plain control. Keys stay with the window that has the
// focus, as on the platform the components follow; Qt would hand a key the
// window does not use on to its parent.
class ControlWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
};
