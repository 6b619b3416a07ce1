#pragma once

#include "platform/CWString.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class CWinControl;

// A rectangle by its edges, right and bottom exclusive.
struct rg_JuXingLei {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const rg_JuXingLei&, const rg_JuXingLei&) = default;
};

enum class WindowArea {
    Client, // the inside of the window
    Whole, // the window with its frame
};

enum class RectOrigin {
    Screen,
    Parent, // relative to the same area of the parent window, when there is one
};

// The main window, once it is created: progress hints go to its title, and
// boxes without another owner belong to it. None before, and none once it is gone.
void SetMainWindowPointer(QWidget* window);
QWidget* MainWindowPointer();

// Dialogs and message boxes shown while this object lives belong to the
// window: a window that stays on top would hide them otherwise.
class ScopedDialogOwner {
public:
    explicit ScopedDialogOwner(QWidget* window);
    ~ScopedDialogOwner();
    ScopedDialogOwner(const ScopedDialogOwner&) = delete;
    ScopedDialogOwner& operator=(const ScopedDialogOwner&) = delete;

private:
    QPointer<QWidget> m_previous;
};
// The window of the innermost ScopedDialogOwner; none outside of one, or once it is gone.
QWidget* DialogOwnerOverride();

// The text a window shows as its own: an edit box's or label's text, a
// button's caption, else its title. Empty without a window.
CWString GetWindowTextOf(const QWidget* window);

// The window's rectangle in screen coordinates, or relative to its parent's
// rectangle of the same area. All zero without a window.
rg_JuXingLei GetWindowRectOf(const QWidget* window, WindowArea area, RectOrigin origin);

// The open-file dialog for one file, with the path holder's name text as the
// file it starts at, when the holder has a window. A confirmed choice becomes
// the holder's name text, so the next dialog starts from it. Returns the
// chosen path, or after a cancel the path it started with.
CWString ShowOpenFileDialog(const CWString& title, const CWString& filter, CWinControl* pathHolder);
