/*
 * Gives Qt's accessibility tools an interface for any widget whose look was stored through
 * AccessibleLookStore. A factory, installed once, answers only for widgets that carry a stored
 * role, and the interface reads role, checked, disabled and value from the widget's properties on
 * every call, so a newly stored look shows at once. For a combo box it exposes the face text
 * through AccessibleLookText and up to two children: an item list registered with Qt on first
 * request and freed in the destructor, and, when one is marked, the child widget typed into. Other
 * roles report no children.
 */
#include "gui/AccessibleLookControl.h"

#include "gui/AccessibleLookItems.h"
#include "gui/AccessibleLookStore.h"

#include <QWidget>

namespace {

// PushButton, and any value outside the listed cases, falls through to Button.
QAccessible::Role QtRole(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::ComboBox: return QAccessible::ComboBox;
    case AccessibleRole::PushButton: break;
    }
    return QAccessible::Button;
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Returning null lets Qt try other factories or use its own interface.
    if (widget == nullptr || !AccessibleLookStore::HasLook(*widget))
        return nullptr;
    return new AccessibleLookControl(widget);
}

}

AccessibleLookControl::AccessibleLookControl(QWidget* widget)
    : QAccessibleWidget(widget)
    , m_faceText([this] { return AccessibleLookStore::Value(*this->widget()); })
{
}

AccessibleLookControl::~AccessibleLookControl()
{
    // Id 0 means the list was never asked for, so nothing was registered.
    if (m_itemList != 0)
        QAccessible::deleteAccessibleInterface(m_itemList);
}

void AccessibleLookControl::InstallFactoryOnce()
{
    // A function-local static runs the lambda once, even across threads, so the factory is
    // installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

bool AccessibleLookControl::IsComboBox() const
{
    return AccessibleLookStore::Role(*widget()) == AccessibleRole::ComboBox;
}

QAccessible::Role AccessibleLookControl::role() const
{
    return QtRole(AccessibleLookStore::Role(*widget()));
}

QAccessible::State AccessibleLookControl::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (AccessibleLookStore::Disabled(*widget())) {
        state.disabled = true;
        // A disabled look cannot take focus even when the widget itself could.
        state.focusable = false;
    }
    if (AccessibleLookStore::Role(*widget()) == AccessibleRole::CheckBox) {
        state.checkable = true;
        state.checked = AccessibleLookStore::Checked(*widget());
    }
    return state;
}

QString AccessibleLookControl::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value && IsComboBox())
        return AccessibleLookStore::Value(*widget());
    return QAccessibleWidget::text(kind);
}

void* AccessibleLookControl::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface && IsComboBox())
        return static_cast<QAccessibleTextInterface*>(&m_faceText);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* AccessibleLookControl::ItemList() const
{
    // Registered with Qt so the tools can hold and look it up; only the id is kept here, and the
    // destructor deletes it.
    if (m_itemList == 0)
        m_itemList = QAccessible::registerAccessibleInterface(new AccessibleItemList(widget()));
    return QAccessible::accessibleInterface(m_itemList);
}

QAccessibleInterface* AccessibleLookControl::TypingWindow() const
{
    QWidget* typing = AccessibleLookStore::Typing(*widget());
    return typing != nullptr ? QAccessible::queryAccessibleInterface(typing) : nullptr;
}

int AccessibleLookControl::childCount() const
{
    if (!IsComboBox())
        return 0;
    // Index 0 is always the list; a marked typing window adds index 1, giving 2 children.
    return AccessibleLookStore::Typing(*widget()) != nullptr ? 2 : 1;
}

QAccessibleInterface* AccessibleLookControl::child(int index) const
{
    if (!IsComboBox())
        return nullptr;
    if (index == 0)
        return ItemList();
    return index == 1 ? TypingWindow() : nullptr;
}

int AccessibleLookControl::indexOfChild(const QAccessibleInterface* child) const
{
    if (!IsComboBox())
        return -1;
    if (child == nullptr)
        return -1;
    // The list is compared only if it already exists, so this check never creates it.
    if (m_itemList != 0 && child == QAccessible::accessibleInterface(m_itemList))
        return 0;
    QWidget* typing = AccessibleLookStore::Typing(*widget());
    // The typing window is matched by the object it wraps, since its interface comes from Qt
    // rather than from here.
    return typing != nullptr && child->object() == typing ? 1 : -1;
}

QAccessibleInterface* AccessibleLookControl::childAt(int x, int y) const
{
    if (!IsComboBox())
        return nullptr;
    QAccessibleInterface* typing = TypingWindow();
    // Only the typing window can be hit; the list's rect is empty, so no point falls inside it.
    return typing != nullptr && typing->rect().contains(x, y) ? typing : nullptr;
}
