/*
 * Builds and maintains a folder tree held in a flat store, where each node is an index with a
 * level, an image and a data value. BuildTree lays out the fixed top nodes, the drives, the system
 * folders and the favourites; a node whose folder has sub-folders gets a "+" placeholder child,
 * which ListSubfolders replaces with the real listing when the node is expanded or walked through.
 * GetNodePath turns a node back into a path from its image and data, and LocatePath goes the other
 * way, picking a start node and listing folders one component at a time. Replacing children shifts
 * every later index, so KeepCurrentAcross moves the current index by the same amount.
 */
#include "tree/DirectoryTree.h"

#include "platform/FileSystem.h"
#include "platform/SystemFolders.h"
#include "platform/TextOps.h"
#include "services/FileFunctions.h"
#include "text/PathFunctions.h"
#include "text/TextFunctions.h"

using namespace DirectoryImage;

namespace {

// Placeholder nodes carry this text as well as the Placeholder image; IsPlaceholder checks both.
const char16_t* const kPlaceholderText = u"+";

struct SystemFolderNode {
    const char16_t* text;
    SystemFolder kind;
};

// The shell's favourites and the two Windows folders have no counterpart
// here; "收藏夹" stands for the first, and "/" is the first drive.
constexpr SystemFolderNode kSystemFolders[] = {
    { u"系统字体", SystemFolder::Fonts },
    { u"开始菜单组", SystemFolder::StartMenu },
    { u"程序菜单组", SystemFolder::Programs },
    { u"启动菜单组", SystemFolder::Startup },
    { u"程序数据目录", SystemFolder::ApplicationData },
    { u"临时文件目录", SystemFolder::Temporary },
};

// Only an absolute path names a folder: a relative one would be looked up
// wherever the program happens to run.
bool HasVisibleSubfolders(const CWString& path)
{
    return path.StartsWith(u"/") && HasSubfolders(path) != 0;
}

CWString DriveCaption(const DriveEntry& drive)
{
    CWString shown = drive.mountPoint == u"/" ? drive.mountPoint : RemoveTrailingBackslash(drive.mountPoint);
    return drive.label + u" (" + shown + u")";
}

}

DirectoryTree::DirectoryTree(DirectoryTreeView& view) : m_view(view) { }

int32_t DirectoryTree::ImageOf(int32_t node)
{
    LocationHint hint;
    // Nodes outside the store report Placeholder, so tests for folder, drive or shortcut kinds
    // reject them without a separate range check.
    return Tree().Store().Contains(node) ? Tree().GetItemImage(node, hint) : Placeholder;
}

int32_t DirectoryTree::ParentImageOf(int32_t node)
{
    return Tree().Store().Contains(node) ? ImageOf(Tree().ParentOf(node)) : Placeholder;
}

bool DirectoryTree::IsPlaceholder(int32_t node)
{
    LocationHint hint;
    // Both image and text must match, so a node that merely uses the Placeholder image is not
    // taken for one.
    return Tree().Store().Contains(node) && ImageOf(node) == Placeholder && Tree().GetItemText(node, hint) == kPlaceholderText;
}

void DirectoryTree::AppendWithPlaceholder(const CWString& text, int32_t image, int32_t data, int32_t level,
    const CWString& path)
{
    // The placeholder goes one level below the node just appended, which makes it that node's
    // first child.
    Tree().AppendItem(text, image, data, 0, level);
    if (HasVisibleSubfolders(path))
        Tree().AppendItem(kPlaceholderText, Placeholder, 0, 0, level + 1);
}

void DirectoryTree::BuildTree()
{
    Tree().ClearItems();
    // Redraw stays off while the items are appended and comes back on before the final Relayout.
    Tree().AutoRedraw = 0;
    m_view.ResetScroll();
    m_view.Relayout();
    // The append order fixes the top-level order; drives and system folders go at level 1 under
    // the node appended just before them, and favourites come last.
    AppendWithPlaceholder(u"桌面", Desktop, 0, 0, GetSystemFolderPath(SystemFolder::Desktop));
    AppendWithPlaceholder(u"我的文档", Documents, 0, 0, GetSystemFolderPath(SystemFolder::Documents));
    Tree().AppendItem(u"我的电脑", Computer, 0, TreeRecord::kExpandedBit, 0);
    AppendDrives();
    AppendSystemFolders();
    Tree().AppendItem(u"收藏夹", Favourites, 0, 0, 0);
    AppendFavourites();
    Tree().AutoRedraw = 1;
    m_view.Relayout();
}

void DirectoryTree::AppendDrives()
{
    DriveMounts.Clear();
    for (const DriveEntry& drive : DriveSource()) {
        if (!drive.ready || drive.mountPoint.IsEmpty())
            continue;
        int32_t image = drive.mountPoint == u"/" ? RootDrive : Drive;
        // A drive's data is its index in DriveMounts, read before the Add so it equals the new
        // entry's index; a drive that is not ready or has no mount point gets neither a node nor
        // an index.
        AppendWithPlaceholder(DriveCaption(drive), image, DriveMounts.Count(), 1, drive.mountPoint);
        DriveMounts.Add(drive.mountPoint);
    }
}

void DirectoryTree::AppendSystemFolders()
{
    Tree().AppendItem(u"系统夹", SystemFolders, 0, 0, 0);
    SystemFolderPaths.Clear();
    for (const SystemFolderNode& folder : kSystemFolders) {
        CWString path = GetSystemFolderPath(folder.kind);
        // The same pairing as for drives: the data is the path's index in SystemFolderPaths.
        AppendWithPlaceholder(folder.text, Shortcut, SystemFolderPaths.Count(), 1, path);
        SystemFolderPaths.Add(path);
    }
}

CWString DirectoryTree::GetCurrentPath()
{
    return GetNodePath(Tree().GetCurrentIndex());
}

CWString DirectoryTree::GetNodePath(int32_t node)
{
    // -1 stands for the current node. Virtual nodes return their captions, which never start with
    // "/", so callers that need a real folder test for that prefix.
    if (node == -1)
        node = Tree().GetCurrentIndex();
    if (!Tree().Store().Contains(node))
        return CWString();
    LocationHint hint;
    int32_t data = Tree().GetItemData(node, hint);
    switch (ImageOf(node)) {
    case Desktop: return GetSystemFolderPath(SystemFolder::Desktop);
    case Documents: return GetSystemFolderPath(SystemFolder::Documents);
    case Computer: return u"我的电脑";
    case SystemFolders: return u"系统夹";
    case Favourites: return u"收藏夹";
    case RootDrive:
    case Drive: return data >= 0 && data < DriveMounts.Count() ? DriveMounts[data] : CWString();
    case Shortcut:
        // One Shortcut image serves two uses: under the favourites node the data is an id looked
        // up in FavouritePaths, anywhere else it is an index into SystemFolderPaths.
        if (ParentImageOf(node) == Favourites)
            return FavouritePaths.Find(data) ? *FavouritePaths.Find(data) : CWString();
        return data >= 0 && data < SystemFolderPaths.Count() ? SystemFolderPaths[data] : CWString();
    case FolderOpen:
    case Folder: return FolderChainPath(node);
    default: return CWString();
    }
}

CWString DirectoryTree::FolderChainPath(int32_t node)
{
    CWString suffix;
    LocationHint hint;
    while (Tree().Store().Contains(node) && (ImageOf(node) == Folder || ImageOf(node) == FolderOpen)) {
        // Names are prepended while climbing, so a drive at "/mnt/d/" with folders a and then b
        // below it yields "/mnt/d/a/b/".
        suffix = Tree().GetItemText(node, hint) + u"/" + suffix;
        node = Tree().ParentOf(node);
    }
    // A folder chain with nothing above it has no path.
    CWString base = Tree().Store().Contains(node) ? GetNodePath(node) : CWString();
    // A base that does not end in "/", such as a virtual caption, gives an empty path.
    return base.EndsWith(u"/") ? base + suffix : CWString();
}

void DirectoryTree::ListSubfolders(int32_t node)
{
    CWString path = GetNodePath(node);
    if (!Tree().Store().Contains(node) || !path.StartsWith(u"/") || !FileExists(path))
        return;
    Tree().AutoRedraw = 0;
    rg_WenBenShuZuLei folders;
    FindFilesInFolder(path, u"*.*", folders, 1);
    LocationHint hint;
    int32_t level = Tree().GetItemLevel(node, hint);
    // The path is absolute, and so are its sub-folders'.
    const std::vector<uint8_t> withSubfolders = HasSubfoldersEach(folders);
    TreeRecordBlock block;
    for (int32_t i = 0; i < folders.Count(); ++i) {
        // Each sub-folder becomes a record one level below the node, followed by a placeholder two
        // levels below when it has sub-folders of its own.
        Tree().BuildRecord(block, GetPathFileName(folders[i]), Folder, FolderOpen, level + 1);
        if (withSubfolders[static_cast<size_t>(i)] != 0)
            Tree().BuildRecord(block, kPlaceholderText, Placeholder, Placeholder, level + 2);
    }
    // ReplaceChildren returns how many records it removed, so block.Count() - removed is how far
    // later indexes moved.
    int32_t removed = Tree().ReplaceChildren(node, 2, block, hint);
    KeepCurrentAcross(node, block.Count() - removed);
    Tree().AutoRedraw = 1;
    m_view.Relayout();
}

void DirectoryTree::KeepCurrentAcross(int32_t node, int32_t delta)
{
    int32_t current = Tree().GetCurrentIndex();
    // Nodes at or before the changed node keep their indexes. Example: with node 4 and current 7,
    // three children replaced by ten records give delta 7 and move current to 14; a shifted index
    // outside the store clears the current node to -1.
    if (current <= node)
        return;
    current += delta;
    Tree().CurrentIndex = Tree().Store().Contains(current) ? current : -1;
    m_view.AnnounceCurrent(Tree().CurrentIndex);
}

int32_t DirectoryTree::OnNodeExpanding(int32_t node)
{
    LocationHint hint;
    // Expand states above 1 skip the listing; every path returns 0.
    if (!Tree().Store().Contains(node) || Tree().GetExpandState(node, hint) > 1)
        return 0;
    // The listing runs only when the next node is a placeholder exactly one level deeper, that is,
    // this node's own unlisted child.
    bool childPlaceholder = IsPlaceholder(node + 1) && Tree().Store().Level(node + 1) == Tree().Store().Level(node) + 1;
    if (childPlaceholder)
        ListSubfolders(node);
    return 0;
}

int32_t DirectoryTree::FirstTopNode(int32_t image)
{
    rg_ZhengShuShuZuLei nodes, offsets;
    Tree().GetDescendantsAtLevel(0, nodes, offsets, -1);
    // The first level-0 node with the image wins; -1 when none has it.
    for (int32_t node : nodes) {
        if (ImageOf(node) == image)
            return node;
    }
    return -1;
}

int32_t DirectoryTree::DriveNode(int32_t driveIndex)
{
    rg_ZhengShuShuZuLei nodes, offsets;
    Tree().GetDescendantsAtLevel(1, nodes, offsets, -1);
    LocationHint hint;
    for (int32_t node : nodes) {
        int32_t image = ImageOf(node);
        // Drive nodes are matched by their data, the DriveMounts index that AppendDrives set.
        if ((image == RootDrive || image == Drive) && Tree().GetItemData(node, hint) == driveIndex)
            return node;
    }
    return -1;
}

// Whole components only: "/home/u/Desktop/" is a prefix of
// "/home/u/Desktop/x/" but never of "/mnt/b/home/u/Desktop/x/".
int32_t DirectoryTree::StartFor(const CWString& path, CWString& rest)
{
    CWString desktop = GetSystemFolderPath(SystemFolder::Desktop);
    CWString documents = GetSystemFolderPath(SystemFolder::Documents);
    bool onDesktop = !desktop.IsEmpty() && path.StartsWith(desktop);
    bool inDocuments = !documents.IsEmpty() && path.StartsWith(documents);
    // When both match, the longer prefix wins and a tie goes to the desktop.
    if (onDesktop && inDocuments)
        (desktop.Length() >= documents.Length() ? inDocuments : onDesktop) = false;
    if (onDesktop || inDocuments) {
        rest = path.Mid((onDesktop ? desktop : documents).Length());
        return FirstTopNode(onDesktop ? Desktop : Documents);
    }
    int32_t best = -1;
    // Among the drives the longest matching mount point wins: for "/mnt/d/x/" with mounts "/" and
    // "/mnt/d/", rest becomes "x/". With no match -1 is returned and rest is left as it was.
    for (int32_t i = 0; i < DriveMounts.Count(); ++i) {
        if (path.StartsWith(DriveMounts[i]) && (best < 0 || DriveMounts[i].Length() > DriveMounts[best].Length()))
            best = i;
    }
    if (best < 0)
        return -1;
    rest = path.Mid(DriveMounts[best].Length());
    return DriveNode(best);
}

int32_t DirectoryTree::LocatePath(const CWString& path)
{
    CWString trimmed = path;
    TrimText(trimmed, 0);
    // Only a path that, after TrimText, starts with "/" and exists is located.
    if (!trimmed.StartsWith(u"/") || !FileExists(trimmed))
        return -1;
    CWString rest;
    int32_t start = StartFor(AddTrailingBackslash(trimmed), rest);
    // An empty rest makes the start node itself the target.
    int32_t target = start < 0 || rest.IsEmpty() ? start : WalkParts(start, rest);
    if (target < 0)
        return -1;
    m_view.SetCurrentIndex(target);
    m_view.FocusTree();
    return target;
}

// One component at a time, untrimmed: names may begin or end with blanks.
int32_t DirectoryTree::WalkParts(int32_t start, const CWString& rest)
{
    rg_WenBenShuZuLei parts = SplitTextByChars(rest, u"/", false, true);
    // Listing the start's children first makes start + 1 its first real child.
    if (IsPlaceholder(start + 1))
        ListSubfolders(start);
    int32_t node = start + 1;
    int32_t level = Tree().Store().Level(start) + 1;
    LocationHint hint;
    for (int32_t i = 0; i < parts.Count(); ++i, ++level) {
        // Each part must be found among the siblings at the expected level by exact text, and the
        // matching node's children are listed before the walk descends.
        if (!Tree().Store().Contains(node) || Tree().Store().Level(node) != level)
            return -1;
        while (node >= 0 && Tree().GetItemText(node, hint) != parts[i])
            node = Tree().NextSiblingOf(node);
        if (node < 0)
            return -1;
        if (i + 1 == parts.Count())
            return node;
        if (IsPlaceholder(node + 1))
            ListSubfolders(node);
        ++node;
    }
    // Reached only when rest splits into no parts.
    return -1;
}

void DirectoryTree::LocatePathOrRebuild(const CWString& path)
{
    // A path that exists but is not found, such as a folder made after its parent was listed,
    // rebuilds the whole tree and is tried once more; a missing path is not retried.
    if (LocatePath(path) != -1 || !FileExists(path))
        return;
    BuildTree();
    LocatePath(path);
}

int32_t DirectoryTree::OnCurrentNodeChanged(int32_t node, int32_t reason)
{
    // Reason 3 and a cleared current node fire nothing and return 0.
    if (node == -1 || reason == 3)
        return 0;
    if (SingleCheck != 0) {
        rg_ZhengShuShuZuLei checked;
        int32_t count = Tree().GetCheckedItems(checked);
        LocationHint hint;
        // In single-check mode a lone checked node is unchecked and the new node checked; with
        // none checked the new node is checked; with two or more nothing changes.
        if (count == 1)
            Tree().SetCheckState(checked[0], 0, false, hint);
        if (count <= 1)
            Tree().SetCheckState(node, 1, false, hint);
    }
    return FireFolderSelected(reason);
}
