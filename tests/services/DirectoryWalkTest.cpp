/*
 * Runs rg_TavenorBianLiZiMuLuLei over a temporary tree built in SetUp, holding hidden, FIFO,
 * dangling, non-UTF-8, linked and result-named entries. Each FolderFilesFound event is logged as
 * one line, alongside each host pump. WalkFolder and WalkInputs report a folder's matching files
 * before its sub-folders and pump the host after each report. They return 1, or 0 once StopFlag is
 * set. The tests check which entries are reported, how links are followed, how StopFlag ends a
 * walk, and how the class copies, compares and streams.
 */
#include "services/DirectoryWalk.h"

#include "platform/ObjectStream.h"
#include "tests/support/HeadlessHost.h"

#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Names of result folders to skip, separated by |; a sub-folder whose name contains any of them is
// skipped too, as 旧聚合结果 shows.
const CWString kResultFolders = u"聚合结果|分割结果|原文件备份";

// A tree with everything a walk meets in real input folders:
//   a.txt b.txt c.log pipe.txt(FIFO) dangling(link to nothing)
//   .hidden/h.txt
//   sub1/s1.txt  sub1/deep/d.txt
//   sub2/ (no files)  sub2/up -> ..  sub2/self -> .  sub2/again -> ../sub1  sub2/top -> /
//   w<byte FF>/w.txt (a name that is not UTF-8)
//   zlink -> a folder outside the tree holding o.txt
//   聚合结果/r.txt  旧聚合结果/r.txt  分割结果/  原文件备份/
class DirectoryWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::path root = Root();
        fs::create_directories(root / ".hidden");
        fs::create_directories(root / "sub1" / "deep");
        fs::create_directories(root / "sub2");
        fs::create_directories(root / "w\xff");
        fs::create_directories(m_outside.Native() / "elsewhere");
        for (const char* folder : { "聚合结果", "旧聚合结果", "分割结果", "原文件备份" })
            fs::create_directories(root / fs::u8path(folder));
        for (const char* file : { "a.txt", "b.txt", "c.log", ".hidden/h.txt", "sub1/s1.txt", "sub1/deep/d.txt",
                 "w\xff/w.txt", "聚合结果/r.txt", "旧聚合结果/r.txt" })
            Touch(root / fs::u8path(file));
        Touch(m_outside.Native() / "elsewhere" / "o.txt");
        // A special file whose name matches *.txt lets the tests check that it is not reported.
        ASSERT_EQ(::mkfifo((root / "pipe.txt").c_str(), 0600), 0);
        // These links lead to sub2's parent, to sub2 itself, to the sibling sub1 and to the file
        // system root.
        fs::create_directory_symlink("..", root / "sub2" / "up");
        fs::create_directory_symlink(".", root / "sub2" / "self");
        fs::create_directory_symlink("../sub1", root / "sub2" / "again");
        fs::create_directory_symlink("/", root / "sub2" / "top");
        fs::create_symlink("nowhere", root / "dangling");
        fs::create_directory_symlink(m_outside.Native() / "elsewhere", root / "zlink");

        // Every event must come from m_walk with id 7; its line enters m_log before onEvent runs,
        // so a test hook sees the log including the current folder.
        m_walk.FolderFilesFound.Bind(m_receiver, 7, [this](rg_TavenorBianLiZiMuLuLei& sender, int32_t id,
                                                        const FolderEntries& files, const CWString& folder) {
            EXPECT_EQ(&sender, &m_walk);
            EXPECT_EQ(id, 7);
            m_log.push_back(Describe(files, folder));
            if (onEvent)
                onEvent(folder);
            return 0;
        });
        // Pumps are logged as pump, interleaved with the event lines, so their order can be
        // checked; onPump lets a test act at that point.
        m_host.onPump = [this] {
            m_log.push_back("pump");
            if (onPump)
                onPump();
        };
    }

    fs::path Root() const { return m_tree.Native() / "in"; }
    CWString RootPath() const { return PathFromNative(Root()); }
    CWString PathOf(const char* relative) const { return PathFromNative(Root() / fs::u8path(relative)); }

    static void Touch(const fs::path& path) { TempFolder::WriteBytes(PathFromNative(path), { 'x' }); }

    // "folder: file file", relative to the tree; "." for its top, "-" for loose files.
    std::string Describe(const FolderEntries& files, const CWString& folder) const
    {
        // An empty folder marks loose files, which are reported with no folder.
        std::string line = folder.IsEmpty() ? "-" : Relative(folder);
        line += ":";
        for (const CWString& file : files)
            line += " " + Relative(file);
        return line;
    }

    std::string Relative(const CWString& path) const
    {
        fs::path native = NativePath(path);
        return native.native().starts_with(Root().native()) ? native.lexically_relative(Root()).string() : native.string();
    }

    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& entry : m_log) {
            if (entry != "pump")
                events.push_back(entry);
        }
        return events;
    }

    TempFolder m_tree;
    TempFolder m_outside;
    HeadlessHost m_host;
    ScopedHost m_scopedHost { m_host };
    CEventTarget m_receiver;
    rg_TavenorBianLiZiMuLuLei m_walk;
    std::vector<std::string> m_log;
    std::function<void(const CWString& folder)> onEvent;
    std::function<void()> onPump;
};

}

TEST_F(DirectoryWalk, ReportsEachFolderBeforeItsSubFoldersAndPumpsAfterEach)
{
    // The trailing slash on the start path is accepted.
    EXPECT_EQ(m_walk.WalkFolder(RootPath() + u"/", u"*.txt", 1, kResultFolders), 1);

    // Hidden, FIFO and dangling entries never show; result folders (also by a
    // fragment of their name) are left out; links back into the tree end
    // there, while a link to a folder outside it is followed.
    EXPECT_EQ(m_log, (std::vector<std::string> {
                         ".: a.txt b.txt", "pump",
                         "sub1: sub1/s1.txt", "pump",
                         "sub1/deep: sub1/deep/d.txt", "pump",
                         "sub2:", "pump",
                         "w\xff: w\xff/w.txt", "pump",
                         "zlink: zlink/o.txt", "pump",
                     }));
}

TEST_F(DirectoryWalk, WithoutRecursionOnlyTheFolderItself)
{
    EXPECT_EQ(m_walk.WalkFolder(RootPath(), u"*.log|*.txt", 0, kResultFolders), 1);
    // Files are grouped by pattern in the order the patterns are given, so c.log comes before
    // a.txt and b.txt.
    EXPECT_EQ(Events(), (std::vector<std::string> { ".: c.log a.txt b.txt" }));
}

TEST_F(DirectoryWalk, AFolderGivenDirectlyIsWalkedWhateverItsName)
{
    // Exclusion applies only to sub-folders; the start folder is walked even though its name is in
    // the list.
    EXPECT_EQ(m_walk.WalkFolder(PathOf("聚合结果"), u"*.*", 1, kResultFolders), 1);
    EXPECT_EQ(Events(), (std::vector<std::string> { "聚合结果: 聚合结果/r.txt" }));
}

TEST_F(DirectoryWalk, WithoutExcludedNamesResultFoldersAreWalkedToo)
{
    EXPECT_EQ(m_walk.WalkFolder(RootPath(), u"r.txt", 1, CWString()), 1);
    std::vector<std::string> events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "聚合结果: 聚合结果/r.txt"), events.end());
    // With an empty list, 分割结果 is reported even though it holds no files.
    EXPECT_NE(std::find(events.begin(), events.end(), "分割结果:"), events.end());
}

TEST_F(DirectoryWalk, AFolderCreatedByTheHandlerIsNotWalked)
{
    onEvent = [this](const CWString& folder) {
        if (folder == RootPath()) {
            // This folder is created while the root's event runs, and the walk never reports it.
            fs::create_directories(Root() / "new");
            Touch(Root() / "new" / "n.txt");
        }
    };
    EXPECT_EQ(m_walk.WalkFolder(RootPath(), u"*.txt", 1, kResultFolders), 1);
    for (const std::string& event : Events())
        EXPECT_FALSE(event.starts_with("new")) << event;
}

TEST_F(DirectoryWalk, ALinkOutOfTheWalkedFolderIsFollowedButNeverUpward)
{
    EXPECT_EQ(m_walk.WalkFolder(PathOf("sub2"), u"*.txt", 1, kResultFolders), 1);
    // From sub2, again leads out of the walked folder into sub1 and is followed down to deep,
    // while up, self and top lead to sub2 or above it and are not followed.
    EXPECT_EQ(Events(), (std::vector<std::string> {
                            "sub2:",
                            "sub2/again: sub2/again/s1.txt",
                            "sub2/again/deep: sub2/again/deep/d.txt",
                        }));
}

// Each folder reported tells where it really lies, through links too; and
// the files at its owner's own places are never reported, whatever link
// leads there.
TEST_F(DirectoryWalk, EachListingKnowsItsRealFolderAndLeavesOutTheOwnersPlaces)
{
    fs::create_symlink("a.txt", Root() / "to-a.txt");
    RealPlaces placed;
    // OwnPlaces holds the real paths of a.txt and d.txt; neither file is reported, and to-a.txt, a
    // link to a.txt, is left out too.
    placed.Add(RealFolderPath(PathOf("a.txt")));
    placed.Add(RealFolderPath(PathOf("sub1/deep/d.txt")));
    m_walk.OwnPlaces = &placed;
    std::vector<std::string> real;
    onEvent = [&](const CWString&) { real.push_back(m_walk.RealFolderOfListing().ToUtf8()); };
    EXPECT_EQ(m_walk.WalkFolder(PathOf("sub2"), u"*.txt", 1, kResultFolders), 1);
    EXPECT_EQ(m_walk.WalkFolder(RootPath(), u"*.txt", 0, kResultFolders), 1);

    // Through again, the listing's real folder is sub1, and sub1/deep reports nothing because
    // d.txt is an own place.
    EXPECT_EQ(Events(), (std::vector<std::string> { "sub2:", "sub2/again: sub2/again/s1.txt", "sub2/again/deep:", ".: b.txt" }));
    EXPECT_EQ(real, (std::vector<std::string> { RealFolderPath(PathOf("sub2")).ToUtf8(),
                        RealFolderPath(PathOf("sub1")).ToUtf8(), RealFolderPath(PathOf("sub1/deep")).ToUtf8(),
                        RealFolderPath(RootPath()).ToUtf8() }));
    EXPECT_TRUE(m_walk.RealFolderOfListing().IsEmpty()) << "only while a folder is reported";
}

TEST_F(DirectoryWalk, LooseFilesComeFirstUnfilteredThenEachFolderOnce)
{
    rg_WenBenShuZuLei files { PathOf("c.log"), PathOf("no such file.txt") };
    rg_WenBenShuZuLei folders { PathOf("sub1"), PathOf("sub2") };
    // The missing file is still reported: loose files are passed on as given, without the *.txt
    // filter or an existence check.
    EXPECT_EQ(m_walk.WalkInputs(files, folders, u"*.txt", 1, kResultFolders), 1);
    // sub2/again leads into sub1, which this walk has been through already.
    EXPECT_EQ(m_log, (std::vector<std::string> {
                         "-: c.log no such file.txt", "pump",
                         "sub1: sub1/s1.txt", "pump",
                         "sub1/deep: sub1/deep/d.txt", "pump",
                         "sub2:", "pump",
                     }));
}

TEST_F(DirectoryWalk, NoLooseFilesNoEventButStillAPump)
{
    EXPECT_EQ(m_walk.WalkInputs({}, {}, u"*.txt", 1, kResultFolders), 1);
    EXPECT_EQ(m_log, (std::vector<std::string> { "pump" }));
}

TEST_F(DirectoryWalk, AStopPressedDuringThePumpEndsTheWalkBeforeTheNextFolder)
{
    onPump = [this] {
        // After the root and sub1 events the pump sets the flag, so sub1/deep is never reported
        // and the walk returns 0.
        if (Events().size() == 2)
            m_walk.StopFlag = 1;
    };
    rg_WenBenShuZuLei folders { RootPath(), PathOf("sub2") };
    EXPECT_EQ(m_walk.WalkInputs({}, folders, u"*.txt", 1, kResultFolders), 0);
    EXPECT_EQ(Events(), (std::vector<std::string> { ".: a.txt b.txt", "sub1: sub1/s1.txt" }));
    // The flag is the owner's to clear; until then no walk starts.
    EXPECT_EQ(m_walk.StopFlag, 1);
    m_log.clear();
    // With StopFlag still set, the walk returns 0 at once, with no event and no pump.
    EXPECT_EQ(m_walk.WalkFolder(PathOf("sub1"), u"*.txt", 1, kResultFolders), 0);
    EXPECT_TRUE(m_log.empty());
    m_walk.StopFlag = 0;
    EXPECT_EQ(m_walk.WalkFolder(PathOf("sub1"), u"*.txt", 1, kResultFolders), 1);
    EXPECT_EQ(Events(), (std::vector<std::string> { "sub1: sub1/s1.txt", "sub1/deep: sub1/deep/d.txt" }));
}

TEST_F(DirectoryWalk, AStopSetByTheHandlerKeepsTheFoldersSubFoldersOut)
{
    onEvent = [this](const CWString& folder) {
        // Set from sub1's handler, the flag keeps sub1/deep out even though sub1 has already been
        // listed.
        if (folder == PathOf("sub1"))
            m_walk.StopFlag = 1;
    };
    EXPECT_EQ(m_walk.WalkFolder(RootPath(), u"*.txt", 1, kResultFolders), 0);
    EXPECT_EQ(Events(), (std::vector<std::string> { ".: a.txt b.txt", "sub1: sub1/s1.txt" }));
}

TEST_F(DirectoryWalk, LooseFilesAreReportedEvenWhenStopped)
{
    m_walk.StopFlag = 1;
    rg_WenBenShuZuLei files { PathOf("a.txt") };
    rg_WenBenShuZuLei folders { PathOf("sub1") };
    EXPECT_EQ(m_walk.WalkInputs(files, folders, u"*.txt", 1, kResultFolders), 0);
    // Loose files and their pump come before the stop check; sub1 is skipped.
    EXPECT_EQ(m_log, (std::vector<std::string> { "-: a.txt", "pump" }));
}

TEST_F(DirectoryWalk, UnboundOrGoneReceiverDropsTheEvent)
{
    rg_TavenorBianLiZiMuLuLei unbound;
    // An unbound event returns 0, and the walk still completes with 1.
    EXPECT_EQ(unbound.FireFolderFilesFound({}, u"x"), 0);
    EXPECT_EQ(unbound.WalkFolder(PathOf("sub1"), u"*.txt", 1, kResultFolders), 1);

    rg_TavenorBianLiZiMuLuLei walk;
    {
        CEventTarget receiver;
        walk.FolderFilesFound.Bind(receiver, 1, [](auto&, int32_t, const auto&, const CWString&) { return 42; });
        EXPECT_EQ(walk.FireFolderFilesFound({}, u"x"), 42);
    }
    // The receiver has been destroyed, so firing drops the event and returns 0 instead of 42.
    EXPECT_EQ(walk.FireFolderFilesFound({}, u"x"), 0);
}

TEST(DirectoryWalkFrame, CopiesComparesAndStreamsOnlyTheStopFlag)
{
    CEventTarget receiver;
    rg_TavenorBianLiZiMuLuLei walk;
    walk.FolderFilesFound.Bind(receiver, 1, [](auto&, int32_t, const auto&, const CWString&) { return 0; });
    walk.StopFlag = 1;

    // Clone copies StopFlag but not the event binding, and IsEqual holds although the bindings
    // differ.
    auto clone = walk.Clone();
    auto& copy = static_cast<rg_TavenorBianLiZiMuLuLei&>(*clone);
    EXPECT_EQ(copy.StopFlag, 1);
    EXPECT_FALSE(copy.FolderFilesFound.IsBound());
    EXPECT_TRUE(copy.IsEqual(walk));

    CObjectStream stream;
    walk.SaveToStream(stream);
    // StopFlag streams as four little-endian bytes, so 1 gives 1, 0, 0, 0.
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t> { 1, 0, 0, 0 }));
    rg_TavenorBianLiZiMuLuLei loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.StopFlag, 1);

    walk.Reset();
    EXPECT_EQ(walk.StopFlag, 0);
    EXPECT_FALSE(walk.IsEqual(copy));

    // Two bytes cannot hold the four-byte flag, so the load fails with kShortRead.
    CObjectStream shortStream(std::vector<uint8_t> { 1, 0 });
    loaded.LoadFromStream(shortStream);
    EXPECT_EQ(shortStream.Error(), CObjectStream::kShortRead);
}
