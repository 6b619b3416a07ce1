/*
 * Turns the tree's current node into menu availability and key presses into command ids, and runs
 * each command id against the directory tree. Commands act on the current node or on
 * GetCurrentPath(); those that change the disk (delete, rename, new folder) ask first or check the
 * node's kind, then bring the tree back in line with the disk by dropping nodes, relisting
 * children or locating a path again.
 */
#include "tree/DirectoryTree.h"

#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/SafeRename.h"
#include "platform/Trash.h"
#include "text/PathFunctions.h"

using namespace DirectoryImage;

namespace {

// Folder and FolderOpen are the nodes listed from the disk below a drive or another real folder.
bool IsFolderKind(int32_t image) { return image == Folder || image == FolderOpen; }
// The kinds without a folder of their own.
bool IsVirtualKind(int32_t image) { return image == Favourites || image == Computer || image == SystemFolders; }

int32_t RandomThreeDigits()
{
    // Seeded once per thread from the tick count; the result always lies in 100..999, e.g. a raw
    // value of 5 gives 105.
    thread_local bool seeded = false;
    if (!seeded) {
        PlatformSrand(static_cast<uint32_t>(GetTickCount()));
        seeded = true;
    }
    return PlatformRand() % 900 + 100;
}

// Bit masks tested against CommandForKey's modifiers argument.
constexpr int32_t kCtrl = 0x2000;
constexpr int32_t kShift = 0x8000;

}

int32_t DirectoryTree::CurrentImage()
{
    int32_t current = Tree().GetCurrentIndex();
    // -1 means no current node, which MenuStates then treats as a real kind.
    return current < 0 ? -1 : ImageOf(current);
}

bool DirectoryTree::IsFavourite(int32_t node)
{
    // Only a Shortcut whose parent is the favourites node counts; shortcuts under the system
    // folders node do not.
    return Tree().Store().Contains(node) && ImageOf(node) == Shortcut && ParentImageOf(node) == Favourites;
}

// Drive labels cannot be set here, so renaming a drive is greyed.
std::vector<MenuItemState> DirectoryTree::MenuStates()
{
    int32_t kind = CurrentImage();
    bool favourite = IsFavourite(Tree().GetCurrentIndex());
    bool real = !IsVirtualKind(kind);
    return {
        { DirectoryCommand::Open, real },
        { DirectoryCommand::NewFolder, real },
        { DirectoryCommand::Delete, IsFolderKind(kind) || favourite },
        { DirectoryCommand::Rename, IsFolderKind(kind) || favourite },
        { DirectoryCommand::CopyPath, real },
        { DirectoryCommand::RefreshChildren, real },
        { DirectoryCommand::AddFavourite, IsFolderKind(kind) },
    };
}

int32_t DirectoryTree::CommandForKey(int32_t virtualKey, int32_t modifiers)
{
    // 0 stands for no command. 0x43 maps to a command only with the Ctrl bit set, and the Shift
    // bit then picks CopyName over CopyPath; the other keys ignore the modifiers.
    bool ctrl = (modifiers & kCtrl) != 0;
    switch (virtualKey) {
    case 0x2E: return DirectoryCommand::Delete;
    case 0x43: return !ctrl ? 0 : (modifiers & kShift) != 0 ? DirectoryCommand::CopyName : DirectoryCommand::CopyPath;
    case 0x72: return DirectoryCommand::Open;
    case 0x74: return DirectoryCommand::Read;
    case 0x76: return DirectoryCommand::AddFavourite;
    default: return 0;
    }
}

void DirectoryTree::OnMenuCommand(int32_t id)
{
    LocationHint hint;
    int32_t current = Tree().GetCurrentIndex();
    switch (id) {
    case DirectoryCommand::Read: FireFolderSelected(0); break;
    case DirectoryCommand::Open: OpenWebAddress(GetCurrentPath()); break;
    case DirectoryCommand::Rename: m_view.BeginLabelEdit(current); break;
    case DirectoryCommand::Delete:
        // A favourite is a Shortcut, not a folder kind, so it is tested first; for any other kind
        // Delete does nothing.
        if (IsFavourite(current))
            DeleteFavourite(current);
        else if (IsFolderKind(CurrentImage()))
            DeleteCurrentFolder();
        break;
    case DirectoryCommand::CopyName:
        // With no current node an empty text goes to the clipboard.
        m_view.SetClipboardText(current >= 0 ? Tree().GetItemText(current, hint) : CWString());
        break;
    case DirectoryCommand::CopyPath: m_view.SetClipboardText(GetCurrentPath()); break;
    case DirectoryCommand::CheckChildren: CheckChildren(); break;
    case DirectoryCommand::RefreshChildren: ListSubfolders(current); break;
    case DirectoryCommand::AddFavourite: AddFavourite(); break;
    case DirectoryCommand::NewFolder: NewFolder(); break;
    case DirectoryCommand::Rebuild: Rebuild(); break;
    case DirectoryCommand::JumpToClipboardPath: JumpToClipboardPath(); break;
    default: break;
    }
}

void DirectoryTree::DeleteCurrentFolder()
{
    CWString path = GetCurrentPath();
    // Only an Ok answer goes on, and the node leaves the tree only after the move to the trash
    // succeeds, so a failure leaves it shown.
    if (ShowMessageBox(u"确定要删除到回收站吗？" + path, u"信息:", 0x31) != MessageAnswer::Ok)
        return;
    if (!MoveToTrash(path))
        return;
    LocationHint hint;
    Tree().ReplaceChildren(Tree().GetCurrentIndex(), 0, TreeRecordBlock(), hint);
}

void DirectoryTree::CheckChildren()
{
    rg_ZhengShuShuZuLei children, offsets;
    if (Tree().GetDescendantsAtLevel(-1, children, offsets, Tree().GetCurrentIndex()) < 1)
        return;
    // Holding the control key unchecks every child; otherwise all are checked. Each change skips
    // redrawing and one Relayout follows.
    int32_t state = IsKeyDown(kVirtualKeyControl) ? 0 : 1;
    LocationHint hint;
    for (int32_t child : children)
        Tree().SetCheckState(child, state, false, hint, Redraw::Suppressed);
    m_view.Relayout();
}

void DirectoryTree::Rebuild()
{
    // The path is read before BuildTree clears the items, then found again in the new tree.
    CWString path = GetCurrentPath();
    BuildTree();
    LocatePathOrRebuild(path);
}

void DirectoryTree::JumpToClipboardPath()
{
    CWString path = m_view.ClipboardText();
    if (!FileExists(path)) {
        ShowMessageBox(u"剪贴板中的路径不存在：" + path, u"信息:", 0);
        return;
    }
    // A path to a file selects the folder that holds it.
    LocatePathOrRebuild(FolderExists(path) ? path : GetPathDirectory(path));
}

int32_t DirectoryTree::OnLabelEditStarting(int32_t node)
{
    int32_t kind = ImageOf(node);
    // 0 for folders and favourites, 1 for any other kind.
    return IsFolderKind(kind) || IsFavourite(node) ? 0 : 1;
}

// The edited node's own folder is renamed: a drop may have made another
// node current while the edit was open.
int32_t DirectoryTree::RenameNode(int32_t node, const CWString& oldText, const CWString& newText)
{
    if (IsFavourite(node))
        return RenameFavourite(node, oldText, newText);
    // An empty or unchanged name returns 1 without touching the disk; 0 means the rename worked.
    if (!IsFolderKind(ImageOf(node)) || newText.IsEmpty() || newText == oldText)
        return 1;
    return RenameEntryInPlace(GetNodePath(node), newText) ? 0 : 1;
}

void DirectoryTree::NewFolder()
{
    CWString parent = GetCurrentPath();
    // Virtual nodes give captions rather than paths, so only an absolute, existing folder gets a
    // new child.
    if (!parent.StartsWith(u"/") || !FolderExists(parent))
        return;
    // The clock value plus three random digits make a clash between quickly repeated calls
    // unlikely.
    CWString name = u"新文件夹" + CWString::FromInt(Clock()) + CWString::FromInt(RandomThreeDigits());
    CWString full = AddTrailingBackslash(parent) + name;
    if (!CreateDirectoryPath(full)) {
        ShowMessageBox(u"创建文件夹失败：" + full, u"信息:", 0);
        return;
    }
    int32_t current = Tree().GetCurrentIndex();
    // A placeholder right after the node means its children were never listed: listing them picks
    // up the new folder and LocatePathOrRebuild selects it. Otherwise the folder is inserted by
    // hand and made current.
    if (IsPlaceholder(current + 1)) {
        ListSubfolders(current);
        LocatePathOrRebuild(full);
    } else {
        LocationHint hint;
        m_view.SetCurrentIndex(Tree().InsertItem(current, name, Folder, FolderOpen, 0, hint));
    }
    m_view.BeginLabelEdit(Tree().GetCurrentIndex());
}
