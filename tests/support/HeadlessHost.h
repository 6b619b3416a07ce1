#pragma once

#include "platform/Host.h"

#include <deque>
#include <functional>
#include <set>
#include <vector>

// A host without a desktop: it records what would have been shown, answers
// message boxes from a script, and lets a test act from inside the message
// pump, which is exactly where a user's click would land during a run.
class HeadlessHost : public Host {
public:
    struct Message {
        CWString text;
        CWString caption;
        uint32_t style = 0;
    };

    // What a dialog was asked to show.
    struct DialogRequest {
        CWString title;
        CWString filter;
        CWString initialFolder; // the single-file dialog: the file or folder it starts at
    };

    struct TitleHint {
        CWString hint;
        CWString wait;
    };

    int32_t ShowMessage(const CWString& text, const CWString& caption, uint32_t style) override;
    void ProcessPendingMessages() override;
    void ShowTitleHint(const CWString& hint, const CWString& wait) override;
    bool IsKeyDown(int32_t virtualKey) override { return keysDown.contains(virtualKey); }
    CWString ChooseFolder(const CWString& title, const CWString& initialFolder) override;
    bool ChooseFiles(const CWString& title, const CWString& filter, const CWString& initialFolder,
        std::vector<CWString>& files) override;
    std::optional<CWString> ChooseFile(const CWString& title, const CWString& filter,
        const CWString& initialPath) override;
    bool OpenWebAddress(const CWString& address) override
    {
        openedAddresses.push_back(address);
        return opensAddresses;
    }
    void SetTopmost(bool topmost) override { this->topmost = topmost; }

    std::vector<Message> messages;
    // Answers in the order asked; when none is left, a box gets its first button.
    std::deque<int32_t> answers;
    std::vector<TitleHint> titleHints;
    std::set<int32_t> keysDown;
    std::function<void()> onPump;
    int64_t pumpCount = 0;
    // Answers of the folder browser (empty: cancelled), of the open-file
    // dialog (no entry or an empty list: cancelled) and of the single-file
    // dialog (no entry or nothing: cancelled), in the order asked.
    std::deque<CWString> chosenFolders;
    std::deque<std::vector<CWString>> chosenFiles;
    std::deque<std::optional<CWString>> chosenFile;
    std::vector<DialogRequest> dialogs;
    std::vector<CWString> openedAddresses;
    // What OpenWebAddress answers.
    bool opensAddresses = true;
    bool topmost = false;
};
