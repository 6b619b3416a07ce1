#include "platform/Host.h"

#include "platform/HeadlessHost.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<Host*> g_installedHost { nullptr };

// The desktop of a program that installed none: messages go to the error
// stream and get their first button; nothing is kept, so a long run does not
// grow with what it would have shown.
class ConsoleHost : public Host {
public:
    int32_t ShowMessage(const CWString& text, const CWString&, uint32_t style) override
    {
        std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
        return HeadlessHost::FirstButton(style);
    }
    void ProcessPendingMessages() override { }
    void ShowTitleHint(const CWString&, const CWString&) override { }
    bool IsKeyDown(int32_t) override { return false; }
    CWString ChooseFolder(const CWString&, const CWString&) override { return CWString(); }
    bool ChooseFiles(const CWString&, const CWString&, const CWString&, std::vector<CWString>&) override { return false; }
    std::optional<CWString> ChooseFile(const CWString&, const CWString&, const CWString&) override
    {
        return std::nullopt;
    }
    bool OpenWebAddress(const CWString&) override { return false; }
    void SetTopmost(bool) override { }
};

Host& FallbackHost()
{
    static ConsoleHost host;
    return host;
}

}

Host& CurrentHost()
{
    Host* host = g_installedHost.load();
    return host ? *host : FallbackHost();
}

Host* InstallHost(Host* host)
{
    return g_installedHost.exchange(host);
}

int32_t HeadlessHost::FirstButton(uint32_t style)
{
    switch (style & MessageStyle::ButtonsMask) {
    case MessageStyle::YesNo:
    case MessageStyle::YesNoCancel:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}

int32_t HeadlessHost::ShowMessage(const CWString& text, const CWString& caption, uint32_t style)
{
    messages.push_back({ text, caption, style });
    if (answers.empty())
        return FirstButton(style);
    int32_t answer = answers.front();
    answers.pop_front();
    return answer;
}

void HeadlessHost::ProcessPendingMessages()
{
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
    std::optional<CWString> file = chosenFile.front();
    chosenFile.pop_front();
    return file;
}
