#include "platform/HeadlessHost.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

TEST(Host, HeadlessHostRecordsAndAnswersAsScripted)
{
    HeadlessHost host;
    ScopedHost installed(host);
    host.answers = { MessageAnswer::Cancel };
    EXPECT_EQ(ShowMessageBox(u"继续？", u"信息:", MessageStyle::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(ShowMessageBox(u"完成", u"信息:", MessageStyle::IconInformation), MessageAnswer::Ok);
    EXPECT_EQ(ShowMessageBox(u"?", u"信息:", MessageStyle::YesNo), MessageAnswer::Yes);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, CWString(u"继续？"));
    EXPECT_EQ(host.messages[1].style, MessageStyle::IconInformation);

    int pumped = 0;
    host.onPump = [&] { ++pumped; };
    ProcessPendingMessages();
    ProcessPendingMessages();
    EXPECT_EQ(pumped, 2);

    ShowTitleHint(u"正在处理", u"");
    ASSERT_EQ(host.titleHints.size(), 1u);
    EXPECT_EQ(host.titleHints[0].hint, CWString(u"正在处理"));

    EXPECT_EQ(IsKeyDown(kVirtualKeyControl), 0);
    host.keysDown.insert(kVirtualKeyControl);
    EXPECT_EQ(IsKeyDown(kVirtualKeyControl), 1);
}

TEST(Host, ScopedHostRestoresThePreviousHost)
{
    HeadlessHost outer;
    ScopedHost first(outer);
    {
        HeadlessHost inner;
        ScopedHost second(inner);
        EXPECT_EQ(&CurrentHost(), &inner);
    }
    EXPECT_EQ(&CurrentHost(), &outer);
}
