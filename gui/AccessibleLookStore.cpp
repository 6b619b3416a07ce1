/*
 * Keeps a published accessible look as dynamic Qt properties on the widget itself, so any
 * interface Qt hands out for that widget reads the current values. Store writes each field,
 * comparing it with the old value, and reports what changed plus the previous selection so callers
 * can announce it; StoreRows sets the row list separately. The typing child is marked by a
 * property on that child instead of a held pointer, and the readers return defaults (false, empty,
 * -1, null) when a property is unset.
 */
#include "gui/AccessibleLookStore.h"

#include "gui/QtText.h"

#include <QVariant>
#include <QWidget>

namespace AccessibleLookStore {

namespace {

constexpr char kRoleProperty[] = "lumasetAccessibleRole";
constexpr char kCheckedProperty[] = "lumasetAccessibleChecked";
constexpr char kDisabledProperty[] = "lumasetAccessibleDisabled";
constexpr char kValueProperty[] = "lumasetAccessibleValue";
constexpr char kItemsProperty[] = "lumasetAccessibleItems";
constexpr char kSelectedProperty[] = "lumasetAccessibleSelected";
// Marks the child window typed into, so no pointer to it outlives it.
constexpr char kTypingProperty[] = "lumasetAccessibleTyping";

QString OneLine(const CWString& text)
{
    QString line = ToQString(text);
    // Only CR LF pairs become a blank, e.g. "Save\r\nas" reads "Save as"; a lone "\n" stays.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return line;
}

// Sets the property and tells whether it changed.
bool Change(QWidget& widget, const char* name, const QVariant& value)
{
    // An unchanged value is not written and reports false, so nothing is announced for it.
    if (widget.property(name) == value)
        return false;
    widget.setProperty(name, value);
    return true;
}

void MarkTyping(QWidget& widget, QWidget* typing)
{
    for (QObject* child : widget.children()) {
        // Every child is visited so that one marked earlier loses the mark when typing moves or
        // becomes null.
        const bool mark = child == typing;
        if (child->property(kTypingProperty).toBool() != mark)
            child->setProperty(kTypingProperty, mark ? QVariant(true) : QVariant());
    }
}

}

Changes Store(QWidget& widget, const AccessibleLook& look)
{
    Changes changes;
    // Read before the role is set below, since HasLook tests the role property.
    changes.first = !HasLook(widget);
    const bool combo = look.role == AccessibleRole::ComboBox;
    // The role first: an interface made by an announcement must be ours.
    widget.setProperty(kRoleProperty, static_cast<int>(look.role));
    // Checked is stored only for a check box; every other role stores false.
    changes.state.checked = Change(widget, kCheckedProperty, look.checked && look.role == AccessibleRole::CheckBox);
    changes.state.disabled = Change(widget, kDisabledProperty, look.disabled);
    changes.value = Change(widget, kValueProperty, combo ? ToQString(look.value) : QString());
    // Read before the new selection is written so callers receive the old index.
    changes.previousSelected = Selected(widget);
    // A non-combo stores -1, the same value Selected reports when nothing is stored.
    changes.selection = Change(widget, kSelectedProperty, combo ? look.selected : -1);
    MarkTyping(widget, combo ? look.typing : nullptr);
    const QString name = OneLine(look.name);
    if (widget.accessibleName() != name)
        widget.setAccessibleName(name);
    return changes;
}

void StoreRows(QWidget& widget, const std::vector<CWString>& rows)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(rows.size()));
    for (const CWString& row : rows)
        texts.append(ToQString(row));
    widget.setProperty(kItemsProperty, texts);
}

bool HasLook(const QWidget& widget)
{
    return widget.property(kRoleProperty).isValid();
}

AccessibleRole Role(const QWidget& widget)
{
    return static_cast<AccessibleRole>(widget.property(kRoleProperty).toInt());
}

bool Checked(const QWidget& widget)
{
    return widget.property(kCheckedProperty).toBool();
}

bool Disabled(const QWidget& widget)
{
    return widget.property(kDisabledProperty).toBool();
}

QString Value(const QWidget& widget)
{
    return widget.property(kValueProperty).toString();
}

QStringList Items(const QWidget& widget)
{
    return widget.property(kItemsProperty).toStringList();
}

int32_t Selected(const QWidget& widget)
{
    const QVariant selected = widget.property(kSelectedProperty);
    // An unset selection reads as -1, meaning no row.
    return selected.isValid() ? selected.toInt() : -1;
}

QWidget* Typing(const QWidget& widget)
{
    for (QObject* child : widget.children()) {
        // Only direct children are searched; isWidgetType makes the static_cast valid.
        if (child->isWidgetType() && child->property(kTypingProperty).toBool())
            return static_cast<QWidget*>(child);
    }
    return nullptr;
}

}
