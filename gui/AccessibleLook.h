#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <functional>
#include <vector>

class QAccessibleEvent;
class QWidget;

// The kinds of control that a window drawing itself can stand for.
enum class AccessibleRole : int32_t { PushButton, CheckBox, ComboBox };

// What screen readers and UI automation tools learn of a window that draws
// itself: they see the control it looks like, as they see Qt's own controls.
struct AccessibleLook {
    AccessibleRole role = AccessibleRole::PushButton;
    // Line breaks are read as spaces: a name is one line.
    CWString name;
    // Check boxes only.
    bool checked = false;
    // Looks unusable while the window itself stays enabled.
    bool disabled = false;
    // Combo boxes only: the text on the face, which the tools read as the
    // box's value and text.
    CWString value;
    // Combo boxes only: the selected row (-1: none) of the rows published
    // with PublishAccessibleRows.
    int32_t selected = -1;
    // Combo boxes that take typing: the window typed into, which the tools
    // see inside the box after the list.
    QWidget* typing = nullptr;
};

// Gives the window this look and announces to the tools what changed since
// the last call; nothing when nothing changed.
void PublishAccessibleLook(QWidget& widget, const AccessibleLook& look);

// Combo boxes only: the rows of the list, which the tools see as the named
// items of a list inside the box. Apart from the look, as they change far
// more rarely than the face: a box of many rows would copy them all at every
// repaint. Published before the look that selects among them.
void PublishAccessibleRows(QWidget& widget, const std::vector<CWString>& rows);

// Announces that the window has the focus, where the focus moved within it
// and Qt, seeing no window change, announces nothing.
void AnnounceFocusWithin(QWidget& widget);

// Takes what the controls announce in place of Qt's bridge to the tools
// while it is in place: a recorder in tests, as the offscreen platform has
// no bridge to switch on.
class ScopedAccessibleListener {
public:
    using Listener = std::function<void(QAccessibleEvent& event)>;

    explicit ScopedAccessibleListener(Listener listener);
    ~ScopedAccessibleListener();
    ScopedAccessibleListener(const ScopedAccessibleListener&) = delete;
    ScopedAccessibleListener& operator=(const ScopedAccessibleListener&) = delete;

private:
    Listener m_listener;
    Listener* m_previous;
};
