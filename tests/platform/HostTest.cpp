/*
 * Runs the host-facing free functions (message boxes, message pumping, title hints, key state,
 * file dialogs, web addresses) against a HeadlessHost installed through ScopedHost. The host
 * records every call and answers from fields the test scripts, so results can be checked without a
 * real user interface. A ScopedHost puts the earlier host back when it goes out of scope,
 * including when hosts are nested.
 */
#include "tests/support/HeadlessHost.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

TEST(Host, HeadlessHostRecordsAndAnswersAsScripted)
{
    HeadlessHost host;
    ScopedHost installed(host);
    // Only one answer is scripted. The first box uses it, and the next two get Ok and Yes, the
    // answers the test expects for their styles.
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

TEST(Host, HeadlessDialogsAndAddressesAnswerAsScripted)
{
    HeadlessHost host;
    ScopedHost installed(host);
    // Two scripted picks, a path and then a cancel. A third call has nothing left and also comes
    // back as a cancel.
    host.chosenFile = { CWString(u"/data/a.txt"), std::nullopt };
    EXPECT_EQ(ChooseFile(u"选择", u"全部文件(*.*)|*.*", u"/data/b.txt"), CWString(u"/data/a.txt"));
    EXPECT_EQ(ChooseFile(u"选择", u"", u""), std::nullopt);
    EXPECT_EQ(ChooseFile(u"选择", u"", u""), std::nullopt); // nothing scripted: cancelled
    ASSERT_EQ(host.dialogs.size(), 3u);
    // The third argument of ChooseFile is recorded as initialFolder.
    EXPECT_EQ(host.dialogs[0].initialFolder, CWString(u"/data/b.txt"));

    EXPECT_EQ(OpenWebAddress(u"https://example.com/"), 1);
    host.opensAddresses = false;
    EXPECT_EQ(OpenWebAddress(u"/missing"), 0);
    // The address that failed to open is recorded too.
    EXPECT_EQ(host.openedAddresses.size(), 2u);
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
