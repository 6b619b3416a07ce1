#include "gui/AccessibleLook.h"

#include "gui/AccessibleLookControl.h"
#include "gui/AccessibleLookStore.h"
#include "gui/QtText.h"

#include <QAccessible>
#include <QWidget>

namespace {

ScopedAccessibleListener::Listener* g_listener = nullptr;

bool SomeoneListens()
{
    return g_listener != nullptr || QAccessible::isActive();
}

void Announce(QAccessibleEvent& event)
{
    if (g_listener != nullptr)
        (*g_listener)(event);
    else
        QAccessible::updateAccessibility(&event);
}

// The rows that lost and gained the selection report their selected state.
// Qt's bus bridge reports it for the plain selection event in every version;
// the add and remove kinds are not reported by all.
void AnnounceSelection(QWidget& widget, int32_t previous, int32_t selected)
{
    // Asking for the list makes interfaces, for nobody while nobody listens.
    if (!SomeoneListens())
        return;
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&widget);
    QAccessibleInterface* list = box != nullptr ? box->child(0) : nullptr;
    if (list == nullptr)
        return;
    for (const int32_t row : { previous, selected }) {
        QAccessibleInterface* item = list->child(row);
        if (item == nullptr)
            continue;
        QAccessibleEvent event(item, QAccessible::Selection);
        Announce(event);
    }
}

}

void PublishAccessibleLook(QWidget& widget, const AccessibleLook& look)
{
    AccessibleLookControl::InstallFactoryOnce();
    const AccessibleLookStore::Changes changes = AccessibleLookStore::Store(widget, look);
    if (changes.first)
        return;
    if (changes.state.checked || changes.state.disabled) {
        QAccessibleStateChangeEvent event(&widget, changes.state);
        Announce(event);
    }
    if (look.role != AccessibleRole::ComboBox)
        return;
    // The rows first: a tool that hears of the new value reads the selected row.
    if (changes.selection)
        AnnounceSelection(widget, changes.previousSelected, look.selected);
    if (changes.value) {
        QAccessibleValueChangeEvent event(&widget, ToQString(look.value));
        Announce(event);
    }
}

void AnnounceFocusWithin(QWidget& widget)
{
    if (!SomeoneListens())
        return;
    QAccessibleEvent event(&widget, QAccessible::Focus);
    Announce(event);
}

void PublishAccessibleRows(QWidget& widget, const std::vector<CWString>& rows)
{
    AccessibleLookStore::StoreRows(widget, rows);
}

ScopedAccessibleListener::ScopedAccessibleListener(Listener listener)
    : m_listener(std::move(listener))
    , m_previous(g_listener)
{
    g_listener = &m_listener;
}

ScopedAccessibleListener::~ScopedAccessibleListener()
{
    g_listener = m_previous;
}
