#pragma once

#include "platform/Host.h"
#include "gui/PacedWindowTitle.h"

#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

// The desktop of the program: Qt's message boxes and file dialogs, its event
// loop as the message pump, and the title of the main window (the window of
// MainWindowPointer) for progress hints, written at the pace of the screen.
class QtHost : public Host {
public:
    // Hands a URL to the desktop; true when it was taken.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Microseconds of a monotonic clock, which paces the message pump.
    using PumpClock = std::function<int64_t()>;

    // The pump asks the event loop at most once per this many microseconds:
    // a run pumps after every file, tens of thousands of times a second for
    // small files, and each ask costs more than a small file; a press still
    // reaches the run within a millisecond and one file.
    static constexpr int64_t kPumpIntervalUs = 1000;

    // The opener is the desktop's by default; tests record instead of
    // launching. The clock is steady_clock's by default; tests move their own.
    explicit QtHost(UrlOpener opener = {}, PumpClock clock = {});

    int32_t ShowMessage(const CWString& text, const CWString& caption, uint32_t style) override;
    void ProcessPendingMessages() override;
    void ShowTitleHint(const CWString& hint, const CWString& seconds) override;
    // Qt knows the state of Shift, Ctrl and Alt only; any other key counts as up.
    bool IsKeyDown(int32_t virtualKey) override;
    CWString ChooseFolder(const CWString& title, const CWString& initialFolder) override;
    bool ChooseFiles(const CWString& title, const CWString& filter, const CWString& initialFolder,
        std::vector<CWString>& files) override;
    std::optional<CWString> ChooseFile(const CWString& title, const CWString& filter,
        const CWString& initialPath) override;
    bool OpenWebAddress(const CWString& address) override;
    void SetTopmost(bool topmost) override;

    // The program's own folder browser, which lives above this layer: while
    // one is installed, ChooseFolder runs it in place of the desktop's dialog.
    using FolderChooser = std::function<CWString(const CWString& title, const CWString& initialFolder)>;
    static void SetFolderChooser(FolderChooser chooser);

private:
    // Dialogs belong to the window the user is working in.
    QWidget* DialogOwner() const;
    // A dialog or message box stops the run's pace: the title it is shown
    // over is the latest hint.
    void ShowWaitingTitle() { m_title.Flush(); }
    // The saved title with the hint (" - " and the text) behind it; the saved
    // title alone for an empty hint.
    void WriteTitle(const CWString& hint);

    UrlOpener m_opener;
    PumpClock m_clock;
    std::optional<int64_t> m_lastPump;
    // The main window's own title, taken at the first hint (even when it is
    // empty, so that a hint never becomes part of it); every hint is shown
    // behind it and an empty hint restores it.
    std::optional<CWString> m_savedTitle;
    PacedWindowTitle m_title;
};
