/*
 * Exposes a combo box's rows to accessibility tools as a list of items. The list holds a guarded
 * pointer to the box and reads row texts, selection and the disabled flag from AccessibleLookStore
 * on each call. It makes one item interface per row on first request, registers it with Qt and
 * deletes the registered ids when it is destroyed. Each item holds a reference to the list and its
 * index, so it turns invalid once the box is gone or the rows shrink to its index or below.
 */
#include "gui/AccessibleLookItems.h"

#include "gui/AccessibleLookStore.h"

namespace {

class AccessibleItem : public QAccessibleInterface {
public:
    AccessibleItem(AccessibleItemList& list, int index)
        : m_list(list)
        , m_index(index)
    {
    }

    int Index() const { return m_index; }

    // A row that went with new items stays invalid.
    bool isValid() const override { return m_list.isValid() && m_index < m_list.childCount(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return &m_list; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        // QStringList::value gives an empty string for an index past the end, so the read stays in
        // range.
        return AccessibleLookStore::Items(*m_list.Box()).value(m_index);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QWidget& box = *m_list.Box();
        state.selectable = true;
        // Selected gives -1 when no row is selected, which matches no item's index.
        state.selected = AccessibleLookStore::Selected(box) == m_index;
        // Either the look or the widget itself being disabled disables the row.
        state.disabled = AccessibleLookStore::Disabled(box) || !box.isEnabled();
        return state;
    }

private:
    // The list deletes every item it registered when it is destroyed.
    AccessibleItemList& m_list;
    int m_index;
};

}

AccessibleItemList::AccessibleItemList(QWidget* box)
    : m_box(box)
{
}

AccessibleItemList::~AccessibleItemList()
{
    for (QAccessible::Id id : m_items) {
        // Slots padded with 0 by child() were never registered and have nothing to delete.
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* AccessibleItemList::parent() const
{
    // The parent is whatever interface Qt gives for the box, which is AccessibleLookControl when
    // the box carries a look.
    return m_box ? QAccessible::queryAccessibleInterface(m_box.data()) : nullptr;
}

QAccessibleInterface* AccessibleItemList::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto slot = static_cast<size_t>(index);
    // The id table grows on demand; asking first for index 3 resizes it to 4 slots, with slots 0
    // to 2 staying 0 until asked for.
    if (slot >= m_items.size())
        m_items.resize(slot + 1, 0);
    if (m_items[slot] == 0)
        m_items[slot] = QAccessible::registerAccessibleInterface(
            new AccessibleItem(const_cast<AccessibleItemList&>(*this), index));
    return QAccessible::accessibleInterface(m_items[slot]);
}

int AccessibleItemList::childCount() const
{
    return m_box ? static_cast<int>(AccessibleLookStore::Items(*m_box).size()) : 0;
}

int AccessibleItemList::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const AccessibleItem*>(child);
    // The parent check rejects an item that belongs to another box's list, even if its index is in
    // range here.
    return item != nullptr && item->parent() == this && item->isValid() ? item->Index() : -1;
}

QString AccessibleItemList::text(QAccessible::Text kind) const
{
    // Named as the box is, as a list is named by the label of its combo box.
    return kind == QAccessible::Name && m_box ? m_box->accessibleName() : QString();
}

QAccessible::State AccessibleItemList::state() const
{
    QAccessible::State state;
    if (!m_box) {
        state.invalid = true;
        return state;
    }
    // A list whose box still exists is valid; only its disabled flag is reported.
    state.disabled = AccessibleLookStore::Disabled(*m_box) || !m_box->isEnabled();
    return state;
}
