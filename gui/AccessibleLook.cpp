#include "gui/AccessibleLook.h"

#include "gui/QtText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

// The look lives on the widget, so the tools' interface (made once per
// widget and cached by Qt) always reads the current one.
constexpr char kRoleProperty[] = "lumasetAccessibleRole";
constexpr char kCheckedProperty[] = "lumasetAccessibleChecked";
constexpr char kDisabledProperty[] = "lumasetAccessibleDisabled";
constexpr char kValueProperty[] = "lumasetAccessibleValue";

QAccessible::Role QtRole(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::ComboBox: return QAccessible::ComboBox;
    case AccessibleRole::PushButton: break;
    }
    return QAccessible::Button;
}

class OwnerDrawnAccessible : public QAccessibleWidget {
public:
    explicit OwnerDrawnAccessible(QWidget* widget)
        : QAccessibleWidget(widget)
    {
    }

    QAccessible::Role role() const override { return QtRole(Role()); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->property(kDisabledProperty).toBool()) {
            state.disabled = true;
            state.focusable = false;
        }
        if (Role() == AccessibleRole::CheckBox) {
            state.checkable = true;
            state.checked = widget()->property(kCheckedProperty).toBool();
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && Role() == AccessibleRole::ComboBox)
            return widget()->property(kValueProperty).toString();
        return QAccessibleWidget::text(kind);
    }

private:
    AccessibleRole Role() const { return static_cast<AccessibleRole>(widget()->property(kRoleProperty).toInt()); }
};

QAccessibleInterface* OwnerDrawnFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->property(kRoleProperty).isValid())
        return nullptr;
    return new OwnerDrawnAccessible(widget);
}

void InstallFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(OwnerDrawnFactory);
        return true;
    }();
    (void)installed;
}

QString OneLine(const CWString& text)
{
    QString line = ToQString(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return line;
}

// Sets the property and tells whether it changed.
bool Change(QWidget& widget, const char* name, const QVariant& value)
{
    if (widget.property(name) == value)
        return false;
    widget.setProperty(name, value);
    return true;
}

}

void PublishAccessibleLook(QWidget& widget, const AccessibleLook& look)
{
    InstallFactoryOnce();
    const bool first = !widget.property(kRoleProperty).isValid();
    // The role first: an interface made by an announcement below must be ours.
    widget.setProperty(kRoleProperty, static_cast<int>(look.role));
    QAccessible::State changed;
    changed.checked = Change(widget, kCheckedProperty, look.checked && look.role == AccessibleRole::CheckBox);
    changed.disabled = Change(widget, kDisabledProperty, look.disabled);
    const bool valueChanged = Change(widget, kValueProperty, ToQString(look.value));
    const QString name = OneLine(look.name);
    if (widget.accessibleName() != name)
        widget.setAccessibleName(name);
    if (first)
        return;
    if (changed.checked || changed.disabled) {
        QAccessibleStateChangeEvent event(&widget, changed);
        QAccessible::updateAccessibility(&event);
    }
    if (valueChanged && look.role == AccessibleRole::ComboBox) {
        QAccessibleValueChangeEvent event(&widget, ToQString(look.value));
        QAccessible::updateAccessibility(&event);
    }
}
