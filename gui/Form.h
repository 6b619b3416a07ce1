#pragma once

#include "gui/WinControl.h"

#include <QPointer>

class QEventLoop;

enum class FormBorder : int32_t { Sizable = 0, Fixed = 1, None = 2 };

// A window of its own: the main window, or a pop-up owned by another
// window (it stays above its owner), shown modeless or modal. Closing can be
// vetoed by the Closing handler, whether the user or the code asks for it.
class CWinForm : public CWinControl {
public:
    CWinForm();
    ~CWinForm() override;

    // Position and size on the screen; kDefaultControlSize as x or y centres
    // the form on its owner, or on the screen without one.
    bool CreateMainWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    bool CreatePopup(CWinControl* owner, int32_t x, int32_t y, int32_t width, int32_t height);
    // The same for an owner known only by its window (the main window pointer).
    bool CreatePopupOf(QWidget* ownerWindow, int32_t x, int32_t y, int32_t width, int32_t height);
    // Shows the form modal (creating it as a pop-up of the owner when it has
    // no window) and returns once it closed, with the result given to Close.
    int32_t RunModal(CWinControl* owner, int32_t x = kDefaultControlSize, int32_t y = kDefaultControlSize,
        int32_t width = kDefaultControlSize, int32_t height = kDefaultControlSize);
    // True when the form closed (or had no window); false when Closing vetoed,
    // and when a close is under way already: a loop that the closing handler
    // runs (a box it shows) may deliver another request, which would run the
    // handler inside itself. The close under way decides.
    bool Close(int32_t result = 0);
    // True while the Closing handlers run.
    bool IsClosing() const { return m_closing; }
    // Set before the window is created.
    void SetBorderStyle(FormBorder border) { m_border = border; }
    // Above all windows that are not on top themselves; set before the window is created.
    void SetAlwaysOnTop(bool onTop) { m_alwaysOnTop = onTop; }
    int32_t ModalResult() const { return m_result; }

    // Nonzero keeps the form open.
    EventSlot<CWinForm> Closing;
    EventSlot<CWinForm> Closed;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool CloseRequested() override;
    void WindowGone() override;

private:
    bool CreateAt(int32_t x, int32_t y, int32_t width, int32_t height);
    Qt::WindowFlags WindowFlags(bool owned) const;

    QPointer<QWidget> m_ownerWindow;
    bool m_alwaysOnTop = false;
    FormBorder m_border = FormBorder::Sizable;
    QEventLoop* m_modalLoop = nullptr;
    int32_t m_result = 0;
    bool m_closing = false;
};

// The program's message loop: runs until the main window's window has gone
// (however it went), then gives 0; at once when the form has no window.
// Only the main window ends it, so closing any other window never ends the program.
int32_t RunMessageLoop(const CWinForm& mainWindow);
