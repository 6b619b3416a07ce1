#include "gui/QtHost.h"

#include "gui/AddressPolicy.h"
#include "gui/FileDialogs.h"
#include "gui/MessageBoxes.h"
#include "gui/NestedLoop.h"
#include "gui/QtText.h"
#include "gui/WindowHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QWindow>

#include <charconv>
#include <chrono>
#include <string>

namespace {

constexpr char16_t kInfoCaption[] = u"信息:";

// The number at the start of a text as the user typed it: leading blanks
// skipped, conversion stopping at the first character that does not fit, 0
// when nothing fits. The decimal point is "." whatever the locale.
double LeadingNumber(const CWString& text)
{
    std::string ascii;
    for (char16_t unit : text.Units())
        ascii += unit < 0x80 ? static_cast<char>(unit) : '\x7F';
    size_t at = ascii.find_first_not_of(" \t\r\n\v\f");
    if (at == std::string::npos)
        return 0;
    if (ascii[at] == '+')
        ++at;
    double value = 0;
    std::from_chars(ascii.data() + at, ascii.data() + ascii.size(), value);
    return value;
}

// "[*]" in a title is Qt's mark of unsaved changes; a file name may hold it literally.
QString LiteralTitle(const CWString& text)
{
    QString title = ToQString(text);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title;
}

Qt::KeyboardModifier ModifierOfKey(int32_t virtualKey)
{
    switch (virtualKey) {
    case 0x10: case 0xA0: case 0xA1: return Qt::ShiftModifier;
    case 0x11: case 0xA2: case 0xA3: return Qt::ControlModifier;
    case 0x12: case 0xA4: case 0xA5: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

int64_t SteadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}

QtHost::QtHost(UrlOpener opener, PumpClock clock)
    : m_opener(opener ? std::move(opener) : UrlOpener(&QDesktopServices::openUrl))
    , m_clock(clock ? std::move(clock) : PumpClock(&SteadyMicroseconds))
    , m_title([this](const CWString& hint) { WriteTitle(hint); })
{
}

int32_t QtHost::ShowMessage(const CWString& text, const CWString& caption, uint32_t style)
{
    ShowWaitingTitle();
    const auto box = MakeMessageBox(text, caption, style, DialogOwner());
    {
        const NestedLoopScope nested;
        box->exec();
    }
    return AnswerOf(*box, style);
}

void QtHost::ProcessPendingMessages()
{
    if (!QCoreApplication::instance())
        return;
    const int64_t now = m_clock();
    if (m_lastPump && now - *m_lastPump < kPumpIntervalUs)
        return;
    m_lastPump = now;
    // Under a modal window, its own loop takes the input, one event after the
    // other. A pump from inside one of its handlers (a repaint as 确定 is
    // pressed) lets the screen catch up but leaves the input queued: taken in
    // here, a close or a click that came after the press would reach the
    // window behind while the modal one still blocks it, and be thrown away.
    const bool underModal = QApplication::activeModalWidget() != nullptr;
    QCoreApplication::processEvents(underModal ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

void QtHost::ShowTitleHint(const CWString& hint, const CWString& seconds)
{
    QWidget* window = MainWindowPointer();
    // Before the main window exists, and after it is gone, there is no title to show a hint in.
    if (!window)
        return;
    if (!m_savedTitle)
        m_savedTitle = FromQString(window->windowTitle());
    if (hint.IsEmpty()) {
        m_title.ShowNow(CWString());
        return;
    }
    const CWString wait = LeadingNumber(seconds) > 0 ? u"等待 " + seconds + u" 秒后，" : CWString();
    m_title.Show(u" - " + wait + hint);
}

void QtHost::WriteTitle(const CWString& hint)
{
    // The window may have gone while its hint waited for the next tick.
    QWidget* window = MainWindowPointer();
    if (!window || !m_savedTitle)
        return;
    window->setWindowTitle(hint.IsEmpty() ? ToQString(*m_savedTitle) : ToQString(*m_savedTitle) + LiteralTitle(hint));
}

bool QtHost::IsKeyDown(int32_t virtualKey)
{
    const Qt::KeyboardModifier modifier = ModifierOfKey(virtualKey);
    return modifier != Qt::NoModifier && QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

namespace {

QtHost::FolderChooser& InstalledFolderChooser()
{
    static QtHost::FolderChooser chooser;
    return chooser;
}

}

void QtHost::SetFolderChooser(FolderChooser chooser) { InstalledFolderChooser() = std::move(chooser); }

CWString QtHost::ChooseFolder(const CWString& title, const CWString& initialFolder)
{
    ShowWaitingTitle();
    if (InstalledFolderChooser())
        return InstalledFolderChooser()(title, initialFolder);
    return FromQString(RunFolderDialog(DialogOwner(), title, initialFolder));
}

bool QtHost::ChooseFiles(const CWString& title, const CWString& filter, const CWString& initialFolder,
    std::vector<CWString>& files)
{
    ShowWaitingTitle();
    files.clear();
    for (const QString& file : RunOpenFileDialog(DialogOwner(), title, filter, initialFolder, FileChoice::Many))
        files.push_back(FromQString(file));
    return !files.empty();
}

std::optional<CWString> QtHost::ChooseFile(const CWString& title, const CWString& filter,
    const CWString& initialPath)
{
    ShowWaitingTitle();
    const QStringList chosen = RunOpenFileDialog(DialogOwner(), title, filter, initialPath, FileChoice::One);
    if (chosen.isEmpty())
        return std::nullopt;
    return FromQString(chosen.front());
}

bool QtHost::OpenWebAddress(const CWString& address)
{
    if (const auto url = OpenableUrl(address); url && m_opener(*url))
        return true;
    // The user can still paste the address where it belongs.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(ToQString(address));
    ShowMessage(OpenFailureMessage(address), kInfoCaption, MessageStyle::IconInformation);
    return false;
}

void QtHost::SetTopmost(bool topmost)
{
    QWidget* window = MainWindowPointer();
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Setting the widget's flags would hide the window and make its native
    // window anew; the native window changes in place instead.
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost);
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
    if (topmost && window->isVisible())
        window->raise();
}

QWidget* QtHost::DialogOwner() const
{
    if (QWidget* owner = DialogOwnerOverride())
        return owner;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A window that has just closed can still be the active one until the
    // desktop says otherwise: a box it owned would show over nothing, and go
    // with it.
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->isVisible())
        return active;
    return MainWindowPointer();
}
