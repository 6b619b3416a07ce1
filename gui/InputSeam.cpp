/*
 * Reports where the cursor is and which mouse buttons are down, either from the desktop through Qt
 * or from one shared override. The override is used while a ScopedInputOverride is active: its
 * constructor turns it on, its setters change the reported values, and its destructor turns it
 * off.
 */
#include "gui/InputSeam.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

struct InputOverride {
    bool active = false;
    ScreenPoint cursor;
    int32_t buttons = 0;
};

InputOverride g_override;

// Maps Qt's button flags to MouseKeys bits; left and middle down give 0x1 | 0x10 = 0x11.
int32_t KeysFromButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? MouseKeys::Left : 0) | (buttons & Qt::RightButton ? MouseKeys::Right : 0)
        | (buttons & Qt::MiddleButton ? MouseKeys::Middle : 0);
}

}

ScreenPoint CursorScreenPosition()
{
    if (g_override.active)
        return g_override.cursor;
    const QPoint position = QCursor::pos();
    return { position.x(), position.y() };
}

int32_t MouseButtonsDown()
{
    return g_override.active ? g_override.buttons : KeysFromButtons(QGuiApplication::mouseButtons());
}

ScopedInputOverride::ScopedInputOverride()
{
    // Starts at (0, 0) with no buttons down until the setters say otherwise.
    g_override = InputOverride { true, {}, 0 };
}

ScopedInputOverride::~ScopedInputOverride()
{
    g_override = InputOverride {};
}

void ScopedInputOverride::SetCursor(ScreenPoint position)
{
    g_override.cursor = position;
}

void ScopedInputOverride::SetButtons(int32_t mouseKeys)
{
    g_override.buttons = mouseKeys;
}
