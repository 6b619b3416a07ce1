#include "gui/NestedLoop.h"

#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

int& Depth()
{
    static int depth = 0;
    return depth;
}

// Windows closed while a nested loop ran; a parent freed first takes its
// children along, which the pointers then show.
std::vector<QPointer<QWidget>>& Waiting()
{
    static std::vector<QPointer<QWidget>> waiting;
    return waiting;
}

}

NestedLoopScope::NestedLoopScope()
{
    ++Depth();
}

NestedLoopScope::~NestedLoopScope()
{
    if (--Depth() > 0)
        return;
    // Asked from the handler that ran the outermost loop, the deletion waits
    // until that handler has returned to the event loop.
    for (const QPointer<QWidget>& widget : std::exchange(Waiting(), {}))
        if (widget)
            widget->deleteLater();
}

void ReleaseWindowLater(QWidget& widget)
{
    if (Depth() > 0)
        Waiting().emplace_back(&widget);
    else
        widget.deleteLater();
}
