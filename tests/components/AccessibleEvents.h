/*
 * Records what screen readers are told: a ScopedAccessibleListener calls Record for each
 * accessibility event, which stores the event's type, its object's role, name and selected flag,
 * and the value for value changes. Take hands over the stored events in order and leaves the store
 * empty.
 */
#pragma once

#include "gui/AccessibleLook.h"

#include <QAccessible>
#include <QString>

#include <ostream>
#include <utility>
#include <vector>

// What the controls announce to screen readers, each announcement with
// what its object showed at that moment.
class AccessibleEvents {
public:
    // Compared field by field through the defaulted operator==. PrintTo lets gtest show a
    // mismatch, printing type and role as plain integers.
    struct Event {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        bool selected;
        // Of a value change.
        QString value;

        bool operator==(const Event&) const = default;
        friend void PrintTo(const Event& event, std::ostream* out)
        {
            *out << "{event " << static_cast<int>(event.type) << ", role " << static_cast<int>(event.role) << ", \""
                 << event.name.toStdString() << "\", selected " << event.selected << ", value \""
                 << event.value.toStdString() << "\"}";
        }
    };

    AccessibleEvents()
        : m_listener([this](QAccessibleEvent& event) { Record(event); })
    {
    }

    // Copying is deleted because the listener's lambda captures this, so a copy would still record
    // into the original object.
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // The announcements since the last call, in order.
    std::vector<Event> Take() { return std::exchange(m_events, {}); }

private:
    void Record(QAccessibleEvent& event)
    {
        QAccessibleInterface* object = event.accessibleInterface();
        // Events without an accessible object are dropped, so they never show up in Take.
        if (object == nullptr)
            return;
        // Only ValueChanged events are cast to QAccessibleValueChangeEvent to read a value. Any
        // other type records an empty string.
        const QString value = event.type() == QAccessible::ValueChanged
            ? static_cast<QAccessibleValueChangeEvent&>(event).value().toString()
            : QString();
        m_events.push_back(
            { event.type(), object->role(), object->text(QAccessible::Name), object->state().selected != 0, value });
    }

    // m_events is declared before m_listener, so it is built first and destroyed last, and the
    // listener is gone before the vector it fills.
    std::vector<Event> m_events;
    ScopedAccessibleListener m_listener;
};
