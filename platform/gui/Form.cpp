/*
 * Runs a top-level Qt window as either a main window or an owned popup, and can run it modally.
 * RunModal shows the window and spins a local event loop that Close or the destructor ends. The
 * Closing handlers can veto a close. An alive flag taken before each event fires lets every path
 * return at once if a handler destroyed the form.
 */
#include "platform/gui/Form.h"

#include <QEventLoop>

CWinForm::CWinForm()
{
    // The form is hidden before any window exists.
    SetVisible(false);
}

CWinForm::~CWinForm()
{
    // Ends a modal loop still running for this form. RunModal then finds its alive flag cleared
    // and returns without touching members.
    if (m_modalLoop)
        m_modalLoop->quit();
}

bool CWinForm::CreateMainWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_owner = nullptr;
    return Create(nullptr, x, y, width, height);
}

bool CWinForm::CreatePopup(CWinControl* owner, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // An owner that has no window yet cannot parent the popup.
    if (owner != nullptr && !owner->HasWindow())
        return false;
    m_owner = owner;
    return Create(nullptr, x, y, width, height);
}

QWidget* CWinForm::MakeWidget(QWidget*)
{
    QWidget* ownerWindow = m_owner != nullptr ? m_owner->Widget()->window() : nullptr;
    // With an owner, the window is a dialog parented to the owner's top-level window. Without one,
    // it is a free window.
    Qt::WindowFlags flags = ownerWindow != nullptr ? Qt::Dialog : Qt::Window;
    if (m_border == FormBorder::None)
        flags |= Qt::FramelessWindowHint;
    auto* window = new QWidget(ownerWindow, flags);
    // Any border other than Sizable pins the window to the size it was created with.
    if (m_border != FormBorder::Sizable)
        window->setFixedSize(GetWidth(), GetHeight());
    return window;
}

int32_t CWinForm::RunModal(CWinControl* owner, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!HasWindow()) {
        SetVisible(false);
        if (!CreatePopup(owner, x, y, width, height))
            return 0;
    }
    // Zeroed so that a window closed without a result set by Close yields 0.
    m_result = 0;
    Widget()->setWindowModality(Qt::ApplicationModal);
    SetVisible(true);
    Widget()->activateWindow();
    const std::shared_ptr<bool> alive = AliveFlag();
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
    // The form was destroyed while the loop ran. m_modalLoop then points at a finished stack loop,
    // but no member may be touched any more.
    if (!*alive)
        return 0;
    m_modalLoop = nullptr;
    return m_result;
}

bool CWinForm::Close(int32_t result)
{
    if (!HasWindow())
        return true;
    const std::shared_ptr<bool> alive = AliveFlag();
    // Any nonzero result from a Closing handler vetoes the close.
    const int32_t veto = Closing.Fire(*this);
    if (!*alive)
        return true;
    if (veto != 0)
        return false;
    m_result = result;
    Destroy();
    // Destroy comes before the loop is quit, so the window is gone by the time RunModal resumes
    // and returns m_result.
    if (m_modalLoop)
        m_modalLoop->quit();
    Closed.Fire(*this);
    return true;
}

bool CWinForm::CloseRequested()
{
    Close(0);
    return true;
}
