/*
 * Drives the directory tree's commands against folders made by the fixture. Results are read back
 * from the tree box, from the messages and keys recorded by the host, and from the settings file.
 * Favourites live in one section of that file as two keys per entry: the id followed by 名称 holds
 * the name, and the same id followed by 路径 holds the path. The helpers decode the saved UTF-16
 * file so it can be compared with an expected section. A test usually makes folders, calls
 * BuildTree, selects a node by path or index, and runs a menu command. RenameNode answers 0 when
 * it accepts a name and 1 when it refuses one, and the test then sets the box text itself.
 */
#include "tests/tree/DirectoryTreeFixture.h"

#include "platform/Host.h"
#include "platform/SystemFolders.h"

#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace DirectoryCommand;

namespace {

class DirectoryCommandsTest : public DirectoryTreeFixture {
protected:
    std::vector<uint8_t> SavedBytes()
    {
        // Save must report 1. The bytes are then read from disk, so the tests see exactly what a
        // restart would load.
        EXPECT_EQ(SettingsStore().Save(SettingsFile()), 1);
        return TempFolder::ReadBytes(SettingsFile());
    }
    // The saved file as text, without its byte-order mark.
    std::string SavedText()
    {
        std::vector<uint8_t> bytes = SavedBytes();
        EXPECT_GE(bytes.size(), 2u);
        std::u16string units;
        // Units are read as little-endian pairs from offset 2; the i + 1 bound drops a trailing
        // odd byte.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        return CWString(units).ToUtf8();
    }
    std::vector<std::string> FavouriteNames()
    {
        std::vector<std::string> names;
        // The favourites root is the first top node with image 2. The level-1 nodes after it are
        // the favourites, in tree order, while deeper nodes such as the "+" placeholder child are
        // skipped.
        int32_t favourites = m_box.FindFirstTopNodeWithImage2();
        LocationHint hint;
        for (int32_t node = favourites + 1; node < m_box.NodeCount(); ++node) {
            if (m_box.GetItemLevel(node, hint) == 1)
                names.push_back(m_box.GetItemText(node, hint).ToUtf8());
        }
        return names;
    }
    int32_t FavouriteNode(const CWString& name) { return NodeWithText(name, m_box.FindFirstTopNodeWithImage2()); }
    // A favourite's item data is its id, the number that starts its settings keys.
    int32_t FavouriteId(const CWString& name)
    {
        LocationHint hint;
        return m_box.GetItemData(FavouriteNode(name), hint);
    }
    // Keyed by command id, so a table can compare enabled states regardless of menu order.
    std::map<int32_t, bool> States()
    {
        std::map<int32_t, bool> states;
        for (const MenuItemState& item : m_directory.MenuStates())
            states[item.id] = item.enabled;
        return states;
    }
};

TEST_F(DirectoryCommandsTest, AFreshSettingsFileGetsTheProgramFolderAsItsFavourite)
{
    // With no favourites saved, BuildTree adds the program folder as the only favourite and writes
    // its name and path under a single id.
    m_directory.BuildTree();
    EXPECT_EQ(FavouriteNames(), std::vector<std::string> { "本软件所在目录" });
    int32_t id = FavouriteId(u"本软件所在目录");
    EXPECT_EQ(m_directory.GetNodePath(FavouriteNode(u"本软件所在目录")), Folder("program"));
    std::string expected = "[目录树_收藏夹]\r\n" + std::to_string(id) + "名称=本软件所在目录\r\n" + std::to_string(id)
        + "路径=" + Folder("program").ToUtf8();
    EXPECT_EQ(SavedText(), expected);
}

TEST_F(DirectoryCommandsTest, FavouritesAddRenameDeleteAndSurviveASaveAndReload)
{
    MakeFolders({ "home/Desktop/甲/子", "home/Desktop/乙" });
    m_directory.BuildTree();
    m_directory.LocatePath(Path("home/Desktop/甲"));
    m_directory.OnMenuCommand(AddFavourite);
    m_directory.LocatePath(Path("home/Desktop/乙"));
    m_directory.OnMenuCommand(AddFavourite);
    // Both added in one second keep their own ids.
    EXPECT_EQ(FavouriteNames(), (std::vector<std::string> { "本软件所在目录", "甲", "乙" }));
    int32_t first = FavouriteId(u"甲");
    int32_t second = FavouriteId(u"乙");
    EXPECT_NE(first, second);
    int32_t jia = FavouriteNode(u"甲");
    // Each favourite gets one placeholder child whose text is "+".
    EXPECT_EQ(m_box.GetItemText(jia + 1, *std::make_unique<LocationHint>()), CWString(u"+"));
    // An empty or unchanged name is refused with 1. A new name is accepted with 0, but the node
    // text changes only through the SetItem call below.
    EXPECT_EQ(m_directory.RenameNode(jia, u"甲", u""), 1);
    EXPECT_EQ(m_directory.RenameNode(jia, u"甲", u"甲"), 1);
    EXPECT_EQ(m_directory.RenameNode(jia, u"甲", u"常用 甲"), 0);
    m_box.SetItem(jia, std::make_unique<CWString>(u"常用 甲").get(), kKeepState, kKeepState, *std::make_unique<LocationHint>());
    // The section keeps the order in which favourites were added, and the renamed favourite keeps
    // its old id under its new name.
    std::string text = SavedText();
    std::string program = std::to_string(FavouriteId(u"本软件所在目录"));
    std::string expected = "[目录树_收藏夹]\r\n" + program + "名称=本软件所在目录\r\n" + program + "路径="
        + Folder("program").ToUtf8() + "\r\n" + std::to_string(first) + "名称=常用 甲\r\n" + std::to_string(first)
        + "路径=" + Folder("home/Desktop/甲").ToUtf8() + "\r\n" + std::to_string(second) + "名称=乙\r\n"
        + std::to_string(second) + "路径=" + Folder("home/Desktop/乙").ToUtf8();
    EXPECT_EQ(text, expected);
    // Closing and reloading the store before rebuilding shows that the names and paths come back
    // from what was saved.
    SettingsStore().Close();
    SettingsStore().Load(SettingsFile(), 2);
    m_directory.BuildTree();
    EXPECT_EQ(FavouriteNames(), (std::vector<std::string> { "本软件所在目录", "常用 甲", "乙" }));
    EXPECT_EQ(m_directory.GetNodePath(FavouriteNode(u"常用 甲")), Folder("home/Desktop/甲"));

    // Delete without Ctrl: the favourite goes, its folder stays.
    m_box.SetCurrentIndex(FavouriteNode(u"乙"));
    m_directory.OnMenuCommand(Delete);
    // The confirmation gives the favourite's name after the question, followed by CR LF.
    EXPECT_TRUE(m_host.messages.back().text.StartsWith(u"确定要删除收藏项吗？乙\r\n"));
    EXPECT_EQ(FavouriteNames(), (std::vector<std::string> { "本软件所在目录", "常用 甲" }));
    EXPECT_TRUE(fs::exists(Native("home/Desktop/乙")));
    // Ctrl-delete: the folder goes to the trash as well.
    m_host.keysDown.insert(kVirtualKeyControl);
    m_box.SetCurrentIndex(FavouriteNode(u"常用 甲"));
    m_directory.OnMenuCommand(Delete);
    EXPECT_FALSE(fs::exists(Native("home/Desktop/甲")));
    // The trashed folder keeps its contents and lands under the files folder of the home trash.
    EXPECT_TRUE(fs::exists(Native("home/.local/share/Trash/files/甲/子")));
    // Deleting the last one brings the default back at the next build.
    m_box.SetCurrentIndex(FavouriteNode(u"本软件所在目录"));
    m_directory.OnMenuCommand(Delete);
    EXPECT_TRUE(FavouriteNames().empty());
    EXPECT_TRUE(fs::exists(Native("program")));
    // With no favourites left, the next BuildTree adds the program-folder favourite again.
    // Deleting that favourite left the folder itself in place.
    m_directory.BuildTree();
    EXPECT_EQ(FavouriteNames(), std::vector<std::string> { "本软件所在目录" });
}

// Hand-edited keys whose number is no id: each is a broken favourite (id 0,
// path read from "0路径", which is absent), and the good ones keep their paths.
TEST_F(DirectoryCommandsTest, AFavouriteKeyTooLargeForAnIdIsBrokenAndChangesNothingElse)
{
    MakeFolders({ "home/Desktop/甲" });
    const struct {
        const char* digits;
        const char* name;
        int32_t id;
        CWString path;
    } favourites[] = {
        { "5", "甲", 5, Folder("home/Desktop/甲") },
        { "2147483647", "最大", 2147483647, u"/max/" },
        { "2147483648", "刚过", 0, u"" },
        { "4294967301", "回绕到五", 0, u"" },
        { "99999999999", "文章", 0, u"" },
        { "123456789012345678901234567890", "很长", 0, u"" },
    };
    for (const auto& f : favourites) {
        SettingsStore().WriteValue(u"目录树_收藏夹", CWString::FromUtf8(f.digits) + u"名称", CWString::FromUtf8(f.name));
        // Broken entries get a path of their own, so reading one would show up; the expected empty
        // path proves the key never became an id.
        const CWString path = f.id == 0 ? CWString(u"/x/") + CWString::FromUtf8(f.digits) + u"/" : f.path;
        SettingsStore().WriteValue(u"目录树_收藏夹", CWString::FromUtf8(f.digits) + u"路径", path);
    }
    const std::string before = SavedText();
    m_directory.BuildTree();
    std::vector<std::string> names;
    for (const auto& f : favourites) {
        names.push_back(f.name);
        const int32_t node = FavouriteNode(CWString::FromUtf8(f.name));
        // 4294967301 is 2^32 + 5, which would collide with favourite 5 if it wrapped to 32 bits.
        // The expected 0 shows the key was rejected instead, as was 2147483648, one past the
        // largest 32-bit id.
        EXPECT_EQ(FavouriteId(CWString::FromUtf8(f.name)), f.id) << f.digits;
        EXPECT_EQ(m_directory.GetNodePath(node), f.path) << f.digits;
    }
    EXPECT_EQ(FavouriteNames(), names);
    // Building must not rewrite the broken keys, so the saved file matches the one written before
    // the build.
    EXPECT_EQ(SavedText(), before);
}

// Ids count seconds; past 2038 they no longer fit 32 bits and must still be
// positive ids whose keys read back, so no path is lost at the next start.
TEST_F(DirectoryCommandsTest, FavouriteIdsMadeAnyTimeKeepTheirPathsAcrossARestart)
{
    MakeFolders({ "home/Desktop/甲", "home/Desktop/乙" });
    // Seconds just under, at and just past 2^31 − 1, past 2^32, and a negative value. Each round
    // starts from a removed and reloaded settings file, so no favourite from the previous round
    // remains.
    const int64_t clocks[] = { 2147483646, 2147483647, 2147483648, 4294967296 + 7, -3 };
    for (int64_t seconds : clocks) {
        SCOPED_TRACE(seconds);
        SettingsStore().Close();
        std::filesystem::remove(Native("program/软件配置.ini"));
        SettingsStore().Load(SettingsFile(), 2);
        m_directory.Clock = [seconds] { return seconds; };
        // The default favourite and both added ones are all made in one second.
        m_directory.BuildTree();
        for (const char* folder : { "home/Desktop/甲", "home/Desktop/乙" }) {
            m_directory.LocatePath(Path(folder));
            m_directory.OnMenuCommand(AddFavourite);
        }
        std::set<int32_t> ids;
        for (const char16_t* name : { u"本软件所在目录", u"甲", u"乙" }) {
            const int32_t id = FavouriteId(name);
            // Ids must stay positive and distinct, since an id of 0 makes a broken favourite with
            // no path.
            EXPECT_GT(id, 0);
            ids.insert(id);
        }
        EXPECT_EQ(ids.size(), 3u);
        // Saving and then reloading checks that every id's keys read back to the right path.
        SavedBytes();
        SettingsStore().Close();
        SettingsStore().Load(SettingsFile(), 2);
        m_directory.BuildTree();
        EXPECT_EQ(FavouriteNames(), (std::vector<std::string> { "本软件所在目录", "甲", "乙" }));
        EXPECT_EQ(m_directory.GetNodePath(FavouriteNode(u"本软件所在目录")), Folder("program"));
        EXPECT_EQ(m_directory.GetNodePath(FavouriteNode(u"甲")), Folder("home/Desktop/甲"));
        EXPECT_EQ(m_directory.GetNodePath(FavouriteNode(u"乙")), Folder("home/Desktop/乙"));
    }
}

TEST_F(DirectoryCommandsTest, CtrlDeleteRefusesFoldersThatHoldTheSystemHomeOrProgram)
{
    std::string section = "[目录树_收藏夹]\r\n";
    // The paths are empty, relative, the root, home, the program folder, home's parent, the mnt
    // folder, and a dotted spelling of home. Ctrl-delete must refuse to trash any of these
    // folders, yet still drop the favourite itself.
    const std::pair<const char*, CWString> paths[] = {
        { "empty", u"" }, { "relative", u"relative/" }, { "root", u"/" }, { "home", HomeFolder() },
        { "program", Folder("program") }, { "above home", Folder("") }, { "drive", Folder("mnt") },
        { "dotted home", Folder("home/Desktop/..") },
    };
    // Ids start at 1. The empty path writes no 路径 key at all.
    int32_t id = 1;
    for (const auto& [name, path] : paths) {
        SettingsStore().WriteValue(u"目录树_收藏夹", CWString::FromInt(id) + u"名称", CWString::FromUtf8(name));
        if (!path.IsEmpty())
            SettingsStore().WriteValue(u"目录树_收藏夹", CWString::FromInt(id) + u"路径", path);
        ++id;
    }
    m_directory.BuildTree();
    m_host.keysDown.insert(kVirtualKeyControl);
    for (const auto& [name, path] : paths) {
        m_box.SetCurrentIndex(FavouriteNode(CWString::FromUtf8(name)));
        size_t shown = m_host.messages.size();
        m_directory.OnMenuCommand(Delete);
        // Each refused delete shows two messages, the last one captioned 信息:. The assert stops the
        // loop at the first favourite that shows a different count.
        ASSERT_EQ(m_host.messages.size(), shown + 2) << name;
        EXPECT_EQ(m_host.messages.back().caption, CWString(u"信息:"));
        EXPECT_EQ(FavouriteNode(CWString::FromUtf8(name)), -1) << name;
    }
    EXPECT_TRUE(fs::exists(Native("home/Desktop")));
    EXPECT_TRUE(fs::exists(Native("program")));
    // No trash folder appearing shows that nothing was moved for any of these paths.
    EXPECT_FALSE(fs::exists(Native("home/.local/share/Trash/files")));
}

TEST_F(DirectoryCommandsTest, FolderRenameDeleteAndNewFolderAsATable)
{
    MakeFolders({ "home/Desktop/p/old", "home/Desktop/p/taken", "home/Desktop/q" });
    m_directory.BuildTree();
    m_directory.LocatePath(Path("home/Desktop/p/old"));
    int32_t old = m_box.GetCurrentIndex();
    // A name with a slash, a dot name, an empty name, an existing sibling and the unchanged name
    // are each refused with 1. Only 新的 renames the folder, and taken stays empty, so nothing was
    // moved into it.
    const std::pair<const char16_t*, int32_t> renames[] = {
        { u"a/b", 1 }, { u"..", 1 }, { u".", 1 }, { u"", 1 }, { u"taken", 1 }, { u"old", 1 }, { u"新的", 0 },
    };
    for (const auto& [name, result] : renames)
        EXPECT_EQ(m_directory.RenameNode(old, u"old", name), result) << CWString(name).ToUtf8();
    EXPECT_TRUE(fs::exists(Native("home/Desktop/p/新的")));
    EXPECT_TRUE(fs::is_empty(Native("home/Desktop/p/taken")));
    // The edited node is renamed, not the one a drop made current meanwhile.
    CWString renamed = u"新的";
    // After the test sets the node text, GetNodePath reflects the new name.
    m_box.SetItem(old, &renamed, kKeepState, kKeepState, *std::make_unique<LocationHint>());
    EXPECT_EQ(m_directory.GetNodePath(old), Folder("home/Desktop/p/新的"));
    MakeFolders({ "home/Desktop/p/edit" });
    m_directory.LocatePath(Path("home/Desktop/p"));
    // RefreshChildren makes the tree list a folder created after the build.
    m_directory.OnMenuCommand(RefreshChildren);
    m_directory.LocatePath(Path("home/Desktop/p/edit"));
    int32_t edited = m_box.GetCurrentIndex();
    m_directory.LocatePath(Path("home/Desktop/q"));
    // The current node is moved to q first. RenameNode must act on the node index passed to it, so
    // edit is renamed while q stays.
    EXPECT_EQ(m_directory.RenameNode(edited, u"edit", u"edited"), 0);
    EXPECT_TRUE(fs::exists(Native("home/Desktop/p/edited")));
    EXPECT_TRUE(fs::exists(Native("home/Desktop/q")));

    // Delete asks, then trashes the folder and drops its node.
    m_directory.LocatePath(Path("home/Desktop/p/taken"));
    // The first Delete takes the queued Cancel and keeps the folder. The second has no queued
    // answer, goes ahead, and its confirmation gives the full folder path.
    m_host.answers = { MessageAnswer::Cancel };
    m_directory.OnMenuCommand(Delete);
    EXPECT_TRUE(fs::exists(Native("home/Desktop/p/taken")));
    m_directory.OnMenuCommand(Delete);
    EXPECT_FALSE(fs::exists(Native("home/Desktop/p/taken")));
    EXPECT_EQ(m_host.messages.back().text, u"确定要删除到回收站吗？" + Folder("home/Desktop/p/taken"));
    // The deleted folder's node is removed from the tree as well.
    EXPECT_EQ(NodeWithText(u"taken"), -1);
}

TEST_F(DirectoryCommandsTest, NewFolderUnderUnlistedAndListedFoldersOpensItsNameForEditing)
{
    MakeFolders({ "home/Desktop/unlisted/child", "home/Desktop/leaf" });
    m_directory.BuildTree();
    for (const char* parent : { "home/Desktop/unlisted", "home/Desktop/leaf" }) {
        m_directory.LocatePath(Path(parent));
        // Resetting editing means the check below proves that NewFolder itself opened the new node
        // for editing.
        m_box.editing = -1;
        m_directory.NewFolder();
        int32_t current = m_box.GetCurrentIndex();
        CWString path = m_directory.GetCurrentPath();
        SCOPED_TRACE(parent);
        EXPECT_TRUE(path.StartsWith(Folder(parent) + u"新文件夹")) << path.ToUtf8();
        EXPECT_TRUE(fs::is_directory(NativePath(path)));
        EXPECT_EQ(m_box.editing, current);
        // For both parents the new node sits directly under the parent's node.
        EXPECT_EQ(m_box.ParentOf(current), NodeWithText(CWString::FromUtf8(fs::path(parent).filename().string())));
    }
    // Nothing is made under a node without a folder.
    m_box.SetCurrentIndex(NodeWithText(u"我的电脑"));
    // 我的电脑 has no folder, so NewFolder makes nothing and the current path stays the node's text.
    m_directory.NewFolder();
    EXPECT_EQ(m_directory.GetCurrentPath(), CWString(u"我的电脑"));
}

TEST_F(DirectoryCommandsTest, MenuStatesFollowTheNodeKind)
{
    MakeFolders({ "home/Desktop/f" });
    m_directory.BuildTree();
    struct Case {
        const char* kind;
        int32_t node;
        std::map<int32_t, bool> states;
    };
    m_directory.LocatePath(Path("home/Desktop/f"));
    int32_t folder = m_box.GetCurrentIndex();
    auto all = [](bool open, bool fresh, bool del, bool rename, bool copy, bool refresh, bool add) {
        return std::map<int32_t, bool> { { Open, open }, { NewFolder, fresh }, { Delete, del }, { Rename, rename },
            { CopyPath, copy }, { RefreshChildren, refresh }, { AddFavourite, add } };
    };
    // The three top group nodes enable nothing. Drives, system folders, the desktop (node 0) and
    // no node enable all but Delete, Rename and AddFavourite. A favourite enables all but
    // AddFavourite, and only a plain folder enables all seven.
    const Case cases[] = {
        { "computer", NodeWithText(u"我的电脑"), all(false, false, false, false, false, false, false) },
        { "system folders", NodeWithText(u"系统夹"), all(false, false, false, false, false, false, false) },
        { "favourites", NodeWithText(u"收藏夹"), all(false, false, false, false, false, false, false) },
        { "drive", NodeWithText(u" (/)"), all(true, true, false, false, true, true, false) },
        { "system folder", NodeWithText(u"系统字体"), all(true, true, false, false, true, true, false) },
        { "favourite", NodeWithText(u"本软件所在目录"), all(true, true, true, true, true, true, false) },
        { "folder", folder, all(true, true, true, true, true, true, true) },
        { "desktop", 0, all(true, true, false, false, true, true, false) },
        { "no node", -1, all(true, true, false, false, true, true, false) },
    };
    for (const Case& c : cases) {
        m_box.SetCurrentIndex(c.node);
        EXPECT_EQ(States(), c.states) << c.kind;
    }
    // Label editing is refused with 1 on the drive, the system folder and the desktop, matching
    // their disabled Rename.
    for (int32_t node : { NodeWithText(u" (/)"), NodeWithText(u"系统字体"), 0 })
        EXPECT_EQ(m_directory.OnLabelEditStarting(node), 1);
}

TEST_F(DirectoryCommandsTest, ShortcutsClipboardAndCheckingChildren)
{
    // Modifier flags are combined with OR. A key with no mapping, or with modifiers that do not
    // match one, gives 0.
    const std::tuple<int32_t, int32_t, int32_t> keys[] = {
        { 0x2E, 0, Delete }, { 0x43, 0x2000 | 0x8000, CopyName }, { 0x43, 0x2000, CopyPath }, { 0x43, 0, 0 },
        { 0x72, 0x4000, Open }, { 0x74, 0, Read }, { 0x76, 0, AddFavourite }, { 0x71, 0, 0 },
    };
    for (const auto& [key, modifiers, command] : keys)
        EXPECT_EQ(DirectoryTree::CommandForKey(key, modifiers), command) << key;

    MakeFolders({ "home/Desktop/f/a", "home/Desktop/f/b/c", "home/Desktop/g.txt.d" });
    // The file inside a lets JumpToClipboardPath be handed a file rather than a folder.
    std::ofstream(Native("home/Desktop/f/a/file.txt")) << "x";
    m_directory.BuildTree();
    m_directory.LocatePath(Path("home/Desktop/f"));
    m_directory.OnMenuCommand(CopyPath);
    EXPECT_EQ(m_box.clipboard, Folder("home/Desktop/f"));
    m_directory.OnMenuCommand(CopyName);
    EXPECT_EQ(m_box.clipboard, CWString(u"f"));
    m_directory.OnMenuCommand(Open);
    EXPECT_EQ(m_host.openedAddresses.back(), Folder("home/Desktop/f"));
    // Clearing selections leaves only what Read reports, a single 0.
    selections.clear();
    m_directory.OnMenuCommand(Read);
    EXPECT_EQ(selections, std::vector<int32_t> { 0 });

    // A path to a file jumps to the folder that holds it. A path that does not exist only brings a
    // message naming that path.
    m_box.clipboard = Path("home/Desktop/f/a/file.txt");
    m_directory.OnMenuCommand(JumpToClipboardPath);
    EXPECT_EQ(m_directory.GetCurrentPath(), Folder("home/Desktop/f/a"));
    m_box.clipboard = Path("home/Desktop/none");
    m_directory.OnMenuCommand(JumpToClipboardPath);
    EXPECT_EQ(m_host.messages.back().text, u"剪贴板中的路径不存在：" + Path("home/Desktop/none"));

    m_directory.LocatePath(Path("home/Desktop/f"));
    int32_t f = m_box.GetCurrentIndex();
    // CheckChildren checks f and its direct children a and b, but not the grandchild c. With
    // Control held, the same command leaves f as the only checked node.
    m_directory.OnMenuCommand(CheckChildren);
    rg_ZhengShuShuZuLei checked;
    EXPECT_EQ(m_box.GetCheckedItems(checked), 3); // f itself, a and b; not c
    m_host.keysDown.insert(kVirtualKeyControl);
    m_directory.OnMenuCommand(CheckChildren);
    EXPECT_EQ(m_box.GetCheckedItems(checked), 1);
    EXPECT_EQ(checked[0], f);

    // Rebuild restores the same current path after rebuilding the tree.
    m_directory.OnMenuCommand(Rebuild);
    EXPECT_EQ(m_directory.GetCurrentPath(), Folder("home/Desktop/f"));
}

}
