#pragma once

class QWidget;

// Marks, for its lifetime, an event loop that a handler runs until a window
// closes (a modal form, the input box). The handler is still in the middle of
// an event, possibly of a window that closes while the loop runs: such a
// window must outlive the loop.
class NestedLoopScope {
public:
    NestedLoopScope();
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;
};

// Frees a window that has closed once control is back in the event loop, and
// never while a nested loop runs: only after the outermost one has ended.
void ReleaseWindowLater(QWidget& widget);
