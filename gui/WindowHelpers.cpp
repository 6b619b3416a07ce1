/*
 * Keeps two process-wide window pointers, the main window and the current dialog owner, in
 * function-local QPointer slots, and adds helpers that read a window's text and rectangle and run
 * the open-file dialog. Because the slots are QPointers, they read as null once their widget is
 * destroyed. ScopedDialogOwner saves the slot's current window and puts it back in its destructor,
 * so owners nest and must end in the reverse order of their creation.
 */
#include "gui/WindowHelpers.h"

#include "platform/Host.h"
#include "gui/QtText.h"
#include "gui/WinControl.h"

#include <QPointer>
#include <QVariant>

namespace {

QPointer<QWidget>& MainWindowSlot()
{
    static QPointer<QWidget> window;
    return window;
}

QPointer<QWidget>& DialogOwnerSlot()
{
    static QPointer<QWidget> window;
    return window;
}

// Only a top-level window asked for its whole area gets its frame; a child's Whole area is the
// same as its Client area.
QRect ScreenRect(const QWidget& window, WindowArea area)
{
    // Only a top-level window has a frame of its own.
    if (area == WindowArea::Whole && window.isWindow())
        return window.frameGeometry();
    return QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
}

}

void SetMainWindowPointer(QWidget* window)
{
    MainWindowSlot() = window;
}

QWidget* MainWindowPointer()
{
    return MainWindowSlot();
}

ScopedDialogOwner::ScopedDialogOwner(QWidget* window)
    : m_previous(DialogOwnerSlot())
{
    DialogOwnerSlot() = window;
}

ScopedDialogOwner::~ScopedDialogOwner()
{
    DialogOwnerSlot() = m_previous;
}

QWidget* DialogOwnerOverride()
{
    return DialogOwnerSlot();
}

CWString GetWindowTextOf(const QWidget* window)
{
    if (!window)
        return CWString();
    // The first property the widget has wins, so "plainText" comes before "text"; a widget with
    // neither gives its title.
    for (const char* property : { "plainText", "text" }) {
        const QVariant text = window->property(property);
        if (text.isValid())
            return FromQString(text.toString());
    }
    return FromQString(window->windowTitle());
}

rg_JuXingLei GetWindowRectOf(const QWidget* window, WindowArea area, RectOrigin origin)
{
    if (!window)
        return {};
    QRect rect = ScreenRect(*window, area);
    if (origin == RectOrigin::Parent && window->parentWidget()) {
        const QRect parent = ScreenRect(*window->parentWidget(), area);
        // A child whose area is at screen (150, 220), inside a parent whose area is at (100, 200),
        // gives (50, 20).
        rect.translate(-parent.left(), -parent.top());
    }
    // Turns the size into exclusive edges: left 50 with width 30 gives right 80.
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}

CWString ShowOpenFileDialog(const CWString& title, const CWString& filter, CWinControl* pathHolder)
{
    const bool remembers = pathHolder && pathHolder->HasWindow();
    const CWString start = remembers ? pathHolder->NameText() : CWString();
    const std::optional<CWString> chosen = ChooseFile(title, filter, start);
    // A cancel leaves the holder's name text untouched; without a holder that has a window, the
    // start is empty.
    if (!chosen)
        return start;
    if (remembers)
        pathHolder->SetNameText(*chosen);
    return *chosen;
}
