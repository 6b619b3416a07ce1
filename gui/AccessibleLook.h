#pragma once

#include "platform/CWString.h"

#include <cstdint>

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
    // Combo boxes only: the text on the face.
    CWString value;
};

// Gives the window this look and announces to the tools what changed since
// the last call; nothing when nothing changed.
void PublishAccessibleLook(QWidget& widget, const AccessibleLook& look);
