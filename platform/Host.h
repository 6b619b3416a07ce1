#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <optional>
#include <vector>

// Message box styles and answers, with the values of the Windows API so that
// stored and documented numbers keep their meaning.
namespace MessageStyle {
inline constexpr uint32_t Ok = 0x0;
inline constexpr uint32_t OkCancel = 0x1;
inline constexpr uint32_t YesNoCancel = 0x3;
inline constexpr uint32_t YesNo = 0x4;
inline constexpr uint32_t IconError = 0x10;
inline constexpr uint32_t IconQuestion = 0x20;
inline constexpr uint32_t IconWarning = 0x30;
inline constexpr uint32_t IconInformation = 0x40;
inline constexpr uint32_t ButtonsMask = 0xF;
}

namespace MessageAnswer {
inline constexpr int32_t Ok = 1;
inline constexpr int32_t Cancel = 2;
inline constexpr int32_t Yes = 6;
inline constexpr int32_t No = 7;
}

inline constexpr int32_t kVirtualKeyControl = 0x11;

// The answer of a message box with these buttons when nobody is there to
// press one: its first button.
int32_t FirstButtonAnswer(uint32_t style);

// What the core needs of the user's desktop. The GUI installs its own; tests
// install a headless one that records and answers as scripted.
class Host {
public:
    virtual ~Host() = default;

    // Shows a message box (no owner: the platform picks one) and returns the answer.
    virtual int32_t ShowMessage(const CWString& text, const CWString& caption, uint32_t style) = 0;
    // Dispatches every pending window message except the one that quits.
    virtual void ProcessPendingMessages() = 0;
    // Shows a progress hint in the main window's title; an empty hint restores it.
    virtual void ShowTitleHint(const CWString& hint, const CWString& wait) = 0;
    virtual bool IsKeyDown(int32_t virtualKey) = 0;
    // The folder browser: the chosen folder, or an empty text when the user cancelled.
    virtual CWString ChooseFolder(const CWString& title, const CWString& initialFolder) = 0;
    // The open-file dialog with several files allowed; false when the user cancelled.
    // The filter pairs a description and its patterns, separated by "|".
    virtual bool ChooseFiles(const CWString& title, const CWString& filter, const CWString& initialFolder,
        std::vector<CWString>& files)
        = 0;
    // The open-file dialog with one file, starting at a file or folder;
    // nothing when the user cancelled.
    virtual std::optional<CWString> ChooseFile(const CWString& title, const CWString& filter,
        const CWString& initialPath)
        = 0;
    // Opens an http(s) address in the browser or an existing folder in the
    // file manager, and nothing else: never a program or a file. When it
    // cannot, the address goes to the clipboard and a message tells the user
    // where to paste it. True when it opened.
    virtual bool OpenWebAddress(const CWString& address) = 0;
    // Keeps the main window above other windows while a run reports its end.
    virtual void SetTopmost(bool topmost) = 0;
};

// Writes the text and a line break to the error stream, for what must be
// said when nobody is at the window to read a box.
void WriteErrorLine(const CWString& text);

// The host in charge; until one is installed, one that writes messages to the
// error stream, answers their first button and keeps nothing.
Host& CurrentHost();
// Returns the host that was in charge before.
Host* InstallHost(Host* host);

// Installs a host for the lifetime of this object, then restores the previous one.
class ScopedHost {
public:
    explicit ScopedHost(Host& host) : m_previous(InstallHost(&host)) { }
    ~ScopedHost() { InstallHost(m_previous); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* m_previous;
};

inline int32_t ShowMessageBox(const CWString& text, const CWString& caption, uint32_t style)
{
    return CurrentHost().ShowMessage(text, caption, style);
}

inline void ProcessPendingMessages() { CurrentHost().ProcessPendingMessages(); }

inline void ShowTitleHint(const CWString& hint, const CWString& wait) { CurrentHost().ShowTitleHint(hint, wait); }

inline CWString ChooseFolder(const CWString& title, const CWString& initialFolder)
{
    return CurrentHost().ChooseFolder(title, initialFolder);
}

inline bool ChooseFiles(const CWString& title, const CWString& filter, const CWString& initialFolder,
    std::vector<CWString>& files)
{
    return CurrentHost().ChooseFiles(title, filter, initialFolder, files);
}

inline std::optional<CWString> ChooseFile(const CWString& title, const CWString& filter, const CWString& initialPath)
{
    return CurrentHost().ChooseFile(title, filter, initialPath);
}

// 1 when the address opened, 0 after the failure message.
inline int32_t OpenWebAddress(const CWString& address) { return CurrentHost().OpenWebAddress(address) ? 1 : 0; }

inline void SetTopmost(bool topmost) { CurrentHost().SetTopmost(topmost); }

// 1 when the key is down, else 0.
inline int32_t IsKeyDown(int32_t virtualKey) { return CurrentHost().IsKeyDown(virtualKey) ? 1 : 0; }
