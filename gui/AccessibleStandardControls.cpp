/*
 * Installs a factory that replaces Qt's own interface in two cases: a QRadioButton that is not
 * auto-exclusive, which Qt would report as a check box, is reported as a radio button; and any
 * widget carrying the link property is reported as a link named by that property. Every other
 * object gets null, which leaves Qt's default interface in place. ShowAsLink installs the factory
 * before setting the property.
 */
#include "gui/AccessibleStandardControls.h"

#include <QAccessibleWidget>
#include <QRadioButton>

namespace AccessibleStandardControls {

namespace {

constexpr char kLinkProperty[] = "lumasetAccessibleLink";

// A radio button that the window, not Qt, keeps exclusive.
class RadioButton : public QAccessibleWidget {
public:
    explicit RadioButton(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        // The checked flag comes straight from the button, not from Qt's check-box handling.
        state.checked = Button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Button()->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }

    // A click, not a toggle: the window unchecks the others on the user's click only.
    void doAction(const QString& action) override
    {
        if (action == toggleAction() || action == pressAction())
            widget()->isEnabled() ? Button()->click() : void();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

class Link : public QAccessibleWidget {
public:
    explicit Link(QWidget* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->property(kLinkProperty).toString();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    // Auto-exclusive radio buttons keep Qt's own interface.
    if (auto* radio = qobject_cast<QRadioButton*>(object); radio != nullptr && !radio->autoExclusive())
        return new RadioButton(radio);
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(kLinkProperty).isValid())
        return new Link(widget);
    return nullptr;
}

}

void InstallFactoryOnce()
{
    // The static makes the install happen once however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void ShowAsLink(QWidget& label, const QString& text)
{
    // Installing here means a label marked as a link is always answered by this factory.
    InstallFactoryOnce();
    label.setProperty(kLinkProperty, text);
}

}
