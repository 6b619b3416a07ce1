/*
 * Implements the scripted host. Each call first records its request. Message boxes and dialogs
 * then take and pop the front of their answer queue; with the queue empty, a box falls back to the
 * first-button answer and a dialog is cancelled. The pump counts its calls and runs onPump.
 */
#include "tests/support/HeadlessHost.h"

int32_t HeadlessHost::ShowMessage(const CWString& text, const CWString& caption, uint32_t style)
{
    messages.push_back({ text, caption, style });
    // With no scripted answer left, the answer is derived from the box's style.
    if (answers.empty())
        return FirstButtonAnswer(style);
    int32_t answer = answers.front();
    answers.pop_front();
    return answer;
}

void HeadlessHost::ProcessPendingMessages()
{
    // onPump runs where the code under test waits for messages, so a test can change options or
    // keys in the middle of a run.
    ++pumpCount;
    if (onPump)
        onPump();
}

void HeadlessHost::ShowTitleHint(const CWString& hint, const CWString& wait)
{
    titleHints.push_back({ hint, wait });
}

CWString HeadlessHost::ChooseFolder(const CWString& title, const CWString& initialFolder)
{
    dialogs.push_back({ title, CWString(), initialFolder });
    if (chosenFolders.empty())
        return CWString();
    CWString folder = chosenFolders.front();
    chosenFolders.pop_front();
    return folder;
}

bool HeadlessHost::ChooseFiles(const CWString& title, const CWString& filter, const CWString& initialFolder,
    std::vector<CWString>& files)
{
    dialogs.push_back({ title, filter, initialFolder });
    // The list is cleared first, so a cancel leaves no stale files. A queued empty list also
    // counts as a cancel.
    files.clear();
    if (chosenFiles.empty())
        return false;
    files = chosenFiles.front();
    chosenFiles.pop_front();
    return !files.empty();
}

std::optional<CWString> HeadlessHost::ChooseFile(const CWString& title, const CWString& filter,
    const CWString& initialPath)
{
    dialogs.push_back({ title, filter, initialPath });
    if (chosenFile.empty())
        return std::nullopt;
    // A queued entry may itself be nullopt, which is also a cancel.
    std::optional<CWString> file = chosenFile.front();
    chosenFile.pop_front();
    return file;
}
