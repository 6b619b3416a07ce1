#include "platform/Host.h"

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
        WriteErrorLine(text);
        return FirstButtonAnswer(style);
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

void WriteErrorLine(const CWString& text)
{
    std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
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

int32_t FirstButtonAnswer(uint32_t style)
{
    switch (style & MessageStyle::ButtonsMask) {
    case MessageStyle::YesNo:
    case MessageStyle::YesNoCancel:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}
