/*
 * Drives DirectoryTree through the fixture's BareTreeBox, with a home, program folder and mount
 * table made fresh for each test. The tests check the outline of node texts, the paths that
 * GetNodePath and GetCurrentPath give back, how OnNodeExpanding lists folders, and how LocatePath
 * and LocatePathOrRebuild move the current node and its check. Every test makes its folders on
 * disk before the BuildTree or expansion that is meant to list them. Entries in selections come
 * from FolderSelected, which the fixture wires to record each reason it is called with.
 */
#include "tests/tree/DirectoryTreeFixture.h"

#include "platform/SystemFolders.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using DirectoryTreeTest = DirectoryTreeFixture;

TEST_F(DirectoryTreeTest, TopNodesComeInOrderWithDrivesSystemFoldersAndFavourites)
{
    MakeFolders({ "home/Desktop/a" });
    m_directory.BuildTree();
    // Desktop holds folder a, so it gets one "+" placeholder child. A drive line is its label, a
    // blank, then the mount point in brackets; the labels here are empty, so the root reads "
    // (/)". Each drive has its own placeholder.
    std::string expected = "桌面\n  +\n我的文档\n我的电脑\n   (/)\n    +\n   (" + Native("mnt").string() + ")\n    +\n   ("
        + Native("mnt/nested").string() + ")\n系统夹\n  系统字体\n";
    EXPECT_TRUE(Outline().starts_with(expected)) << Outline();
    LocationHint hint;
    int32_t root = NodeWithText(u" (/)");
    // root + 2 skips the root drive's placeholder and lands on the next drive.
    EXPECT_EQ(m_box.GetItemImage(root, hint), DirectoryImage::RootDrive);
    EXPECT_EQ(m_box.GetItemImage(root + 2, hint), DirectoryImage::Drive);
    EXPECT_EQ(m_box.GetExpandState(NodeWithText(u"我的电脑"), hint), 2);
    // These top nodes answer their own caption as their path, not a folder.
    for (const char16_t* caption : { u"我的电脑", u"系统夹", u"收藏夹" })
        EXPECT_EQ(m_directory.GetNodePath(NodeWithText(caption)), CWString(caption));
    // Node 1 is the desktop's placeholder, which has no path.
    EXPECT_EQ(m_directory.GetNodePath(1), CWString()); // placeholder
    EXPECT_EQ(m_directory.GetNodePath(NodeWithText(u"临时文件目录")), GetSystemFolderPath(SystemFolder::Temporary));
    // A drive's path is its mount point with a trailing "/".
    EXPECT_EQ(m_directory.GetNodePath(root + 2), Folder("mnt"));
    // BuildTree leaves no node current.
    EXPECT_EQ(m_box.GetCurrentIndex(), -1);
    EXPECT_TRUE(Outline().ends_with("收藏夹\n  本软件所在目录\n")) << Outline();
}

TEST_F(DirectoryTreeTest, ALabelHoldingBracketsNeverChangesTheDrivePath)
{
    // The second label holds brackets and a colon of its own, and the third drive is marked not
    // ready.
    m_directory.DriveSource = [this] {
        return std::vector<DriveEntry> { { u"/", u"", true }, { Folder("mnt"), u"x (/y:) (z)", true },
            { u"/not/ready/", u"Gone", false } };
    };
    m_directory.BuildTree();
    // Even with "(/y:)" inside the label, the node's path must be the drive entry's mount point.
    int32_t drive = NodeWithText(u"x (/y:) (z) (" + Path("mnt") + u")");
    ASSERT_GE(drive, 0) << Outline();
    EXPECT_EQ(m_directory.GetNodePath(drive), Folder("mnt"));
    // A drive that is not ready gets no node.
    EXPECT_EQ(NodeWithText(u"Gone (/not/ready)"), -1);
}

TEST_F(DirectoryTreeTest, ListingHidesDotFoldersGrowsLoopsLevelByLevelAndKeepsOddNames)
{
    // A name with units beyond plain letters, made through NativePath so the name on disk matches
    // the one the tree shows.
    const std::u16string odd = std::u16string(u"x\u0201y\u0403");
    MakeFolders({ "home/Desktop/中文/子", "home/Desktop/名(x:)", "home/Desktop/.hidden/a", "home/Desktop/ lead and trail " });
    fs::create_directories(Native("home/Desktop") / NativePath(CWString(odd)));
    // A link to its own folder, so every listing of it holds another "loop".
    fs::create_directory_symlink(".", Native("home/Desktop/loop"));
    m_directory.BuildTree();
    m_directory.OnNodeExpanding(0);
    m_box.SetExpanded(0, true, false, *std::make_unique<LocationHint>());
    std::string listed = Outline().substr(0, Outline().find("我的文档"));
    // Hidden dot folders are left out, and blanks at either end of a name are kept. Order follows
    // code units: blank, "l", "x", then the two Han names. Only "loop" (desktop's folders) and
    // "中文" (which holds 子) get a placeholder.
    EXPECT_EQ(listed, "桌面\n   lead and trail \n  loop\n    +\n  " + CWString(odd).ToUtf8() + "\n  中文\n    +\n  名(x:)\n")
        << listed;
    EXPECT_EQ(m_directory.GetNodePath(NodeWithText(u"中文")), Folder("home/Desktop") + u"中文/");
    int32_t loop = NodeWithText(u"loop");
    // Each expansion lists one level only, so the loop grows to loop/loop/ and stops there.
    m_directory.OnNodeExpanding(loop);
    EXPECT_EQ(m_directory.GetNodePath(NodeWithText(u"loop", loop + 1)), Folder("home/Desktop") + u"loop/loop/");
    // Expanding an expanded node (about to collapse) lists nothing.
    int32_t before = m_box.NodeCount();
    m_directory.OnNodeExpanding(0);
    EXPECT_EQ(m_box.NodeCount(), before);
}

TEST_F(DirectoryTreeTest, AnUnreadableFolderListsNothingAndGetsNoPlaceholder)
{
    // A root process can still read a folder with mode 0.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permissions do not keep root out, so the case cannot be shown";
    MakeFolders({ "home/Desktop/locked/inner", "home/Desktop/open/inner" });
    ::chmod(Native("home/Desktop/locked").c_str(), 0);
    m_directory.BuildTree();
    m_directory.OnNodeExpanding(0);
    ::chmod(Native("home/Desktop/locked").c_str(), 0700);
    // locked is still listed, but with no placeholder, since its contents could not be read.
    EXPECT_TRUE(Outline().starts_with("桌面\n  locked\n  open\n    +\n")) << Outline();
}

TEST_F(DirectoryTreeTest, ListingKeepsTheCurrentNodeWhenRowsAreInsertedAboveIt)
{
    MakeFolders({ "home/Desktop/a", "home/Desktop/b", "home/Desktop/c" });
    m_directory.BuildTree();
    int32_t computer = NodeWithText(u"我的电脑");
    m_box.SetCurrentIndex(computer);
    selections.clear();
    // The desktop's placeholder is replaced by a, b and c, none of which has children. That is one
    // row out and three in, so the current node moves from computer to computer + 2.
    m_directory.OnNodeExpanding(0);
    EXPECT_EQ(m_box.GetCurrentIndex(), computer + 2);
    EXPECT_EQ(m_directory.GetCurrentPath(), CWString(u"我的电脑"));
    ASSERT_FALSE(selections.empty());
    LocationHint hint;
    // The check moves along with the current node.
    EXPECT_EQ(m_box.GetCheckState(computer + 2, hint), 1);
}

TEST_F(DirectoryTreeTest, ListsTenThousandFoldersWithTheirPlaceholders)
{
    fs::path big = Native("home/Desktop/big");
    // Each dN holds x, so each is listed with a placeholder after it.
    for (int i = 0; i < 10000; ++i)
        fs::create_directories(big / ("d" + std::to_string(i)) / "x");
    m_directory.BuildTree();
    m_directory.OnNodeExpanding(0);
    int32_t bigNode = NodeWithText(u"big");
    m_directory.OnNodeExpanding(bigNode);
    int32_t first = bigNode + 1;
    LocationHint hint;
    EXPECT_EQ(m_box.GetItemText(first, hint), CWString(u"d0"));
    EXPECT_EQ(m_box.GetItemText(first + 1, hint), CWString(u"+"));
    // 10000 folders, each followed by its own placeholder, give 20000 descendants.
    EXPECT_EQ(m_box.LastDescendantOf(bigNode) - bigNode, 20000);
}

struct LocateCase {
    const char* name;
    std::string path; // relative to the fixture, "" for none
    // Appended after the fixture path before it is located.
    std::string suffix;
    std::string expectedPath; // "" : -1
};

TEST_F(DirectoryTreeTest, LocateFindsFoldersUnderTheirStartNodesAsATable)
{
    MakeFolders({ "home/Desktop/on desk/deeper", "home/Documents/doc", "mnt/nested/n1/n2", "mnt/m1",
        "mnt/b/home/Desktop/x" });
    std::string desktop = Native("home/Desktop").string();
    const LocateCase cases[] = {
        { "the desktop itself", "home/Desktop", "", desktop + "/" },
        { "the desktop with /", "home/Desktop", "/", desktop + "/" },
        { "on the desktop", "home/Desktop/on desk/deeper", "", desktop + "/on desk/deeper/" },
        { "only blanks", "", "", "" },
        { "documents", "home/Documents/doc", "/", Native("home/Documents/doc").string() + "/" },
        { "deepest drive", "mnt/nested/n1/n2", "", Native("mnt/nested/n1/n2").string() + "/" },
        { "outer drive", "mnt/m1", "", Native("mnt/m1").string() + "/" },
        { "desktop path inside another", "mnt/b/home/Desktop/x", "", Native("mnt/b/home/Desktop/x").string() + "/" },
        { "wrong case", "home/Desktop/ON DESK", "", "" },
        { "missing", "home/Desktop/none", "", "" },
    };
    // Each case rebuilds, so no listing or current node carries over from the one before.
    for (const LocateCase& c : cases) {
        m_directory.BuildTree();
        // A case with no path becomes a string of blanks only.
        int32_t located = m_directory.LocatePath(c.path.empty() ? CWString(u"  ") : Path(c.path) + CWString::FromUtf8(c.suffix));
        SCOPED_TRACE(c.name);
        if (c.expectedPath.empty()) {
            EXPECT_EQ(located, -1);
            EXPECT_EQ(m_box.GetCurrentIndex(), -1);
            continue;
        }
        // A failed locate must leave no node current, as the earlier branch checks.
        ASSERT_GE(located, 0);
        EXPECT_EQ(m_box.GetCurrentIndex(), located);
        EXPECT_EQ(m_directory.GetCurrentPath().ToUtf8(), c.expectedPath);
    }
    // The deepest drive holds it, not the outer one.
    m_directory.BuildTree();
    // Blanks and a tab around the path are trimmed.
    int32_t located = m_directory.LocatePath(u"  " + Path("mnt/nested/n1") + u"\t");
    // Level 2 means n1 lies straight under the nested drive, which sits at level 1 under the
    // computer node.
    EXPECT_EQ(m_box.GetItemLevel(located, *std::make_unique<LocationHint>()), 2);
    EXPECT_EQ(m_box.ParentOf(located), NodeWithText(u" (" + Path("mnt/nested") + u")"));
}

TEST_F(DirectoryTreeTest, LocateBlanksTrimmedAroundButKeptInNames)
{
    MakeFolders({ "home/Desktop/ padded /in" });
    m_directory.BuildTree();
    // Only the blanks around the path are trimmed. The blanks inside " padded " are part of the
    // name and must match.
    ASSERT_GE(m_directory.LocatePath(u" " + Path("home/Desktop/ padded /in") + u" "), 0);
    EXPECT_EQ(m_directory.GetCurrentPath(), Folder("home/Desktop/ padded /in"));
}

TEST_F(DirectoryTreeTest, AFolderCreatedAfterListingIsFoundAfterOneRebuild)
{
    MakeFolders({ "home/Desktop/a" });
    m_directory.BuildTree();
    ASSERT_GE(m_directory.LocatePath(Path("home/Desktop/a")), 0);
    MakeFolders({ "home/Desktop/later" });
    int32_t current = m_box.GetCurrentIndex();
    // The listing predates "later", so the locate fails and leaves the current node where it was.
    EXPECT_EQ(m_directory.LocatePath(Path("home/Desktop/later")), -1);
    EXPECT_EQ(m_box.GetCurrentIndex(), current);
    // After the rebuild the new folder is listed and can be found.
    m_directory.LocatePathOrRebuild(Path("home/Desktop/later"));
    EXPECT_EQ(m_directory.GetCurrentPath(), Folder("home/Desktop/later"));
}

TEST_F(DirectoryTreeTest, ASingleCheckFollowsTheCurrentNodeAndRightClicksSelectNothing)
{
    MakeFolders({ "home/Desktop/a", "home/Desktop/b" });
    m_directory.BuildTree();
    m_directory.LocatePath(Path("home/Desktop/a"));
    int32_t a = m_box.GetCurrentIndex();
    m_directory.LocatePath(Path("home/Desktop/b"));
    int32_t b = m_box.GetCurrentIndex();
    LocationHint hint;
    EXPECT_EQ(m_box.GetCheckState(a, hint), 0);
    // Only the current node carries the check.
    EXPECT_EQ(m_box.GetCheckState(b, hint), 1);
    selections.clear();
    // The reason is handed to the next current-node change. With 3, the reason this test's name
    // calls a right click, no selection is reported and the check stays put.
    m_box.SelectReason = 3;
    m_box.SetCurrentIndex(a);
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(m_box.GetCheckState(a, hint), 0);
}

}
