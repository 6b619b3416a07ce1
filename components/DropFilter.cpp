/*
 * Puts one event filter on each registered window. The filter accepts drags that carry local paths
 * and, on a drop, reports each path to the owning manager through a queued call that runs after
 * the drop returns. A process-wide registry of live filters lets a manager find and detach its
 * filters, and lets registration refuse a window that already has one.
 */
#include "components/DropFilter.h"

#include "components/FileDropManager.h"
#include "gui/QtText.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

// Registered windows, each with the filter of the one manager it belongs to.
std::vector<DropFilter*>& Registry()
{
    // Built on first use; a filter adds itself in its constructor and removes itself in its
    // destructor or in Detach.
    static std::vector<DropFilter*> filters;
    return filters;
}

// The full paths of the local files and folders a drag carries; web links
// and empty items are left out.
std::vector<CWString> LocalPaths(const QMimeData* data)
{
    std::vector<CWString> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        CWString path = FromQString(url.toLocalFile());
        if (!path.IsEmpty())
            paths.push_back(std::move(path));
    }
    return paths;
}

}

DropFilter::DropFilter(QWidget& window, rg_TavenorWenJianTuoFangLei& manager, const CWinControl* control)
    : QObject(&window), m_window(&window), m_manager(&manager), m_control(control)
{
    Registry().push_back(this);
    window.installEventFilter(this);
    window.setAcceptDrops(true);
}

DropFilter::~DropFilter()
{
    // The manager is told only while the filter is attached; after Detach m_manager is null, so a
    // manager that is being destroyed is never called back.
    std::erase(Registry(), this);
    if (m_manager != nullptr)
        m_manager->Forget(m_control);
}

void DropFilter::Detach()
{
    m_manager = nullptr;
    std::erase(Registry(), this);
    // Leaves the registry at once, so ForWindow and OfManager no longer return it, while deletion
    // waits for the event loop.
    deleteLater();
}

DropFilter* DropFilter::ForWindow(const QWidget* window)
{
    auto& filters = Registry();
    auto found = std::find_if(filters.begin(), filters.end(), [&](DropFilter* f) { return f->m_window == window; });
    return found == filters.end() ? nullptr : *found;
}

std::vector<DropFilter*> DropFilter::OfManager(const rg_TavenorWenJianTuoFangLei* manager)
{
    std::vector<DropFilter*> mine;
    for (DropFilter* filter : Registry())
        if (filter->m_manager == manager)
            mine.push_back(filter);
    return mine;
}

bool DropFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || m_manager == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // A drag without any local path is left to the window.
        if (LocalPaths(drag->mimeData()).empty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        return OnDrop(*static_cast<QDropEvent*>(event));
    default:
        return false;
    }
}

bool DropFilter::OnDrop(QDropEvent& event)
{
    std::vector<CWString> paths = LocalPaths(event.mimeData());
    if (paths.empty())
        return false;
    event.acceptProposedAction();
    // The file manager waits until the drop returns; the items are reported
    // from the event loop right after.
    QMetaObject::invokeMethod(this, [this, paths = std::move(paths)] { Report(paths); }, Qt::QueuedConnection);
    return true;
}

void DropFilter::Report(const std::vector<CWString>& paths)
{
    // QPointer turns null if a handler deletes this filter, so the loop stops before it touches
    // members of a freed object.
    QPointer<DropFilter> self(this);
    const auto count = static_cast<int32_t>(paths.size());
    for (int32_t index = 0; index < count; ++index) {
        // A handler may end the manager or close the window.
        if (self.isNull() || m_manager == nullptr)
            return;
        const CWString& path = paths[static_cast<size_t>(index)];
        // Every item carries the full count, so a handler knows the last item by index == count -
        // 1.
        m_manager->FilesDropped.Fire(*m_manager, count, index, path, rg_TavenorWenJianTuoFangLei::ExtensionOf(path));
    }
}
