/*
 * Creates and runs top-level windows: main windows with no owner, popups owned by another window,
 * and modal runs that spin an event loop of their own. Close fires Closing, where a nonzero result
 * is a veto, then destroys the window and fires Closed; while the handler runs, m_closing refuses
 * any further close. WindowGone and the destructor quit a running modal loop, so RunModal returns.
 * RunMessageLoop runs the application until the main window's widget is destroyed.
 */
#include "gui/Form.h"

#include "platform/ScopeExit.h"
#include "gui/NestedLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

CWinForm::CWinForm()
{
    SetVisible(false);
}

CWinForm::~CWinForm()
{
    if (m_modalLoop)
        m_modalLoop->quit();
}

bool CWinForm::CreateMainWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_ownerWindow = nullptr;
    return CreateAt(x, y, width, height);
}

bool CWinForm::CreateAt(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // kDefaultControlSize in either position coordinate centres the window over its owner, or over
    // the available area of the primary screen: an owner at 100,100 sized 800x600 and a window of
    // 400x300 give 300,250. With no screen, the area is the window itself, which puts it at 0,0.
    const int32_t w = width == kDefaultControlSize ? DefaultWidth() : width;
    const int32_t h = height == kDefaultControlSize ? DefaultHeight() : height;
    if (x == kDefaultControlSize || y == kDefaultControlSize) {
        const QRect area = m_ownerWindow != nullptr ? m_ownerWindow->geometry()
            : QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, w, h);
        x = area.x() + (area.width() - w) / 2;
        y = area.y() + (area.height() - h) / 2;
    }
    return Create(nullptr, x, y, w, h);
}

bool CWinForm::CreatePopup(CWinControl* owner, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // An owner without a window refuses the popup; otherwise the owner is the top-level window of
    // its widget.
    if (owner != nullptr && !owner->HasWindow())
        return false;
    return CreatePopupOf(owner != nullptr ? owner->Widget()->window() : nullptr, x, y, width, height);
}

bool CWinForm::CreatePopupOf(QWidget* ownerWindow, int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_ownerWindow = ownerWindow != nullptr ? ownerWindow->window() : nullptr;
    return CreateAt(x, y, width, height);
}

QWidget* CWinForm::MakeWidget(QWidget*)
{
    QWidget* ownerWindow = m_ownerWindow;
    auto* window = new QWidget(ownerWindow, WindowFlags(ownerWindow != nullptr));
    // A window that cannot be resized is fixed at the size it was created with.
    if (m_border != FormBorder::Sizable)
        window->setFixedSize(GetWidth(), GetHeight());
    return window;
}

Qt::WindowFlags CWinForm::WindowFlags(bool owned) const
{
    // Owned windows are dialogs.
    Qt::WindowFlags flags = owned ? Qt::Dialog : Qt::Window;
    if (m_border == FormBorder::None)
        flags |= Qt::FramelessWindowHint;
    // A fixed frame offers no maximise box.
    if (m_border == FormBorder::Fixed)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (m_alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

int32_t CWinForm::RunModal(CWinControl* owner, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!HasWindow()) {
        SetVisible(false);
        if (!CreatePopup(owner, x, y, width, height))
            return 0;
    }
    m_result = 0;
    Widget()->setWindowModality(Qt::ApplicationModal);
    // The form may be deleted while it is shown or while the loop runs; the flag tells when no
    // member may be touched, and 0 is returned then.
    const std::shared_ptr<bool> alive = AliveFlag();
    SetVisible(true);
    // Showing the controls lets the window catch up: a press on its own
    // button (确定 clicked as soon as it appeared) may have closed it already.
    if (!*alive)
        return 0;
    // The window was closed while it was shown, so the result that Close stored is returned.
    if (!HasWindow())
        return m_result;
    Widget()->activateWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    {
        const NestedLoopScope nested;
        loop.exec();
    }
    if (!*alive)
        return 0;
    m_modalLoop = nullptr;
    return m_result;
}

bool CWinForm::Close(int32_t result)
{
    if (!HasWindow())
        return true;
    // A close asked for from within the Closing handler is refused.
    if (m_closing)
        return false;
    const std::shared_ptr<bool> alive = AliveFlag();
    m_closing = true;
    // m_closing is reset on every way out, unless the form is gone.
    const ScopeExit closingDone([this, alive] {
        if (*alive)
            m_closing = false;
    });
    const int32_t veto = Closing.Fire(*this);
    // A handler that deleted the form counts as a close.
    if (!*alive)
        return true;
    if (veto != 0)
        return false;
    // The result is stored before Destroy, so a modal run reads it once its loop ends.
    m_result = result;
    Destroy();
    Closed.Fire(*this);
    return true;
}

// A modal run ends when its window goes, also when the window goes with its owner.
void CWinForm::WindowGone()
{
    if (m_modalLoop)
        m_modalLoop->quit();
}

bool CWinForm::CloseRequested()
{
    // A close that was vetoed also reports true, so Qt's close is ignored and the window stays
    // open.
    Close(0);
    return true;
}

int32_t RunMessageLoop(const CWinForm& mainWindow)
{
    if (!mainWindow.HasWindow())
        return 0;
    // The window is deleted from the loop once it was closed; a loop that
    // runs nested at that moment (a modal box) ends as well.
    QObject guard;
    // The connection lives only as long as the local guard, which ends when exec returns.
    QObject::connect(mainWindow.Widget(), &QObject::destroyed, &guard, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
