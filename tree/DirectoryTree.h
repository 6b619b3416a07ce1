#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"
#include "platform/Drives.h"
#include "platform/Maps.h"
#include "tree/DirectoryTreeView.h"

#include <cstdint>
#include <functional>
#include <vector>

// Image indexes, which are also the node kinds of the directory tree.
namespace DirectoryImage {
inline constexpr int32_t Placeholder = -1;
inline constexpr int32_t Favourites = 2;
inline constexpr int32_t Shortcut = 3; // a system folder or a favourite
inline constexpr int32_t FolderOpen = 4; // a folder drawn as selected
inline constexpr int32_t Folder = 5;
inline constexpr int32_t Computer = 6;
inline constexpr int32_t Documents = 7;
inline constexpr int32_t SystemFolders = 8;
inline constexpr int32_t RootDrive = 9;
inline constexpr int32_t Drive = 10;
inline constexpr int32_t Desktop = 11;
}

// Command ids of the directory tree's menu.
namespace DirectoryCommand {
inline constexpr int32_t Read = 60002;
inline constexpr int32_t Open = 60003;
inline constexpr int32_t Rename = 60005;
inline constexpr int32_t Delete = 60006;
inline constexpr int32_t CopyName = 60008;
inline constexpr int32_t CopyPath = 60009;
inline constexpr int32_t CheckChildren = 60011;
inline constexpr int32_t RefreshChildren = 60012;
inline constexpr int32_t AddFavourite = 60013;
inline constexpr int32_t NewFolder = 60014;
inline constexpr int32_t Rebuild = 60016;
inline constexpr int32_t JumpToClipboardPath = 60017;
}

// Seconds since 1970 of the local date and time, as favourite ids and new
// folder names count them.
int64_t LocalTimestampNow();

struct MenuItemState {
    int32_t id;
    bool enabled;
};

// The computer's folders in a tree box: the fixed top nodes with the drives,
// the system folders and the favourites, sub-folders listed lazily behind
// "+" placeholders, the path of every node, locating a path, and the
// commands of the context menu. Folder paths end in the separator.
class DirectoryTree {
public:
    explicit DirectoryTree(DirectoryTreeView& view);

    // --- Building, paths, locating ------------------------------------------
    void BuildTree();
    CWString GetNodePath(int32_t node);
    CWString GetCurrentPath();
    void ListSubfolders(int32_t node);
    int32_t OnNodeExpanding(int32_t node);
    // The index of the node made current, or -1 (nothing changed, except
    // folders listed on the way).
    int32_t LocatePath(const CWString& path);
    void LocatePathOrRebuild(const CWString& path);
    int32_t OnCurrentNodeChanged(int32_t node, int32_t reason);

    // --- Favourites ---------------------------------------------------------
    CWString FavouritesSection() const { return TreeName + u"_收藏夹"; }
    void AddFavourite();
    // 0 when the new name was stored, else 1 (the node keeps its name).
    int32_t RenameFavourite(int32_t node, const CWString& oldText, const CWString& newText);
    void DeleteFavourite(int32_t node);

    // --- Menu and commands --------------------------------------------------
    std::vector<MenuItemState> MenuStates();
    void OnMenuCommand(int32_t id);
    // The command a key runs (0: none), by virtual key and modifiers.
    static int32_t CommandForKey(int32_t virtualKey, int32_t modifiers);
    int32_t OnLabelEditStarting(int32_t node);
    int32_t RenameNode(int32_t node, const CWString& oldText, const CWString& newText);
    void NewFolder();

    bool IsFavourite(int32_t node);
    int32_t CurrentImage();

    CWString TreeName = u"目录树";
    int32_t SingleCheck = 1;
    rg_ZhengShuDaoWenBenMoXuHaXiBiao FavouritePaths;
    rg_WenBenShuZuLei SystemFolderPaths;
    // Mount point of each drive node, by its item data.
    rg_WenBenShuZuLei DriveMounts;
    // Where the drives come from (tests give a mount table of their own).
    std::function<std::vector<DriveEntry>()> DriveSource = ListDrives;
    // The local time in seconds since 1970 that ids and new folder names take.
    std::function<int64_t()> Clock = LocalTimestampNow;
    // Receives FolderSelected(reason); its result is FireFolderSelected's.
    std::function<int32_t(int32_t)> FolderSelected;

    int32_t FireFolderSelected(int32_t reason) { return FolderSelected ? FolderSelected(reason) : 0; }

private:
    TreeBoxCore& Tree() { return m_view.Tree(); }
    int32_t ImageOf(int32_t node);
    int32_t ParentImageOf(int32_t node);
    bool IsPlaceholder(int32_t node);
    void AppendWithPlaceholder(const CWString& text, int32_t image, int32_t data, int32_t level, const CWString& path);
    void AppendDrives();
    void AppendSystemFolders();
    void AppendFavourites();
    CWString FolderChainPath(int32_t node);
    int32_t FirstTopNode(int32_t image);
    int32_t DriveNode(int32_t driveIndex);
    // The node a path starts from and the rest of the path below it.
    int32_t StartFor(const CWString& path, CWString& rest);
    int32_t WalkParts(int32_t start, const CWString& rest);
    void KeepCurrentAcross(int32_t node, int32_t delta);
    int32_t NextFreeFavouriteId();
    bool IsProtectedFolder(const CWString& path);
    void TrashFavouriteFolder(const CWString& path);
    void DeleteCurrentFolder();
    void CheckChildren();
    void Rebuild();
    void JumpToClipboardPath();

    DirectoryTreeView& m_view;
};
