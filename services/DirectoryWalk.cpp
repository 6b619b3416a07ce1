#include "services/DirectoryWalk.h"

#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/RealFolders.h"
#include "services/FileFunctions.h"
#include "text/PathFunctions.h"
#include "text/TextFunctions.h"

#include <optional>

namespace {

// Both resolved; the root is the one resolved folder that ends in the separator.
bool IsSameOrAncestor(const CWString& folder, const CWString& of)
{
    if (folder.IsEmpty() || !of.StartsWith(folder.Units()))
        return false;
    int32_t end = folder.Length();
    return end == of.Length() || folder[end - 1] == kPathSeparator || of[end] == kPathSeparator;
}

}

int32_t rg_TavenorBianLiZiMuLuLei::WalkFolder(const CWString& folder, const CWString& filter, int32_t recurse,
    const CWString& excluded)
{
    VisitedFolders visited;
    return WalkGivenFolder(folder, filter, recurse, excluded, visited);
}

int32_t rg_TavenorBianLiZiMuLuLei::WalkInputs(const rg_WenBenShuZuLei& files, const rg_WenBenShuZuLei& folders,
    const CWString& filter, int32_t recurse, const CWString& excluded)
{
    if (!files.IsEmpty())
        FireFolderFilesFound(FolderEntries::FromPaths(files.Items()), CWString());
    ProcessPendingMessages();
    // One record for all folders: a link from one into another does not
    // bring its files twice.
    VisitedFolders visited;
    for (const CWString& folder : folders) {
        if (WalkGivenFolder(folder, filter, recurse, excluded, visited) == 0)
            return 0;
    }
    return 1;
}

int32_t rg_TavenorBianLiZiMuLuLei::FireFolderFilesFound(const FolderEntries& files, const CWString& folder)
{
    return FolderFilesFound.Fire(*this, files, folder);
}

int32_t rg_TavenorBianLiZiMuLuLei::WalkGivenFolder(const CWString& folder, const CWString& filter, int32_t recurse,
    const CWString& excluded, VisitedFolders& visited)
{
    // Two routes to one folder give one key: every link on the way is followed.
    CWString resolved = RealFolderPath(RemoveTrailingBackslash(folder));
    visited.insert(resolved);
    // Results kept beside the inputs, in or above the folder given, close
    // nothing below it: every folder of the walk lies there.
    m_barring.clear();
    for (const CWString& closed : ClosedFolders) {
        if (!IsSameOrAncestor(closed, resolved))
            m_barring.push_back(closed);
    }
    return WalkTree(folder, resolved, filter, recurse, excluded, visited);
}

int32_t rg_TavenorBianLiZiMuLuLei::WalkTree(const CWString& folder, const CWString& resolvedFolder,
    const CWString& filter, int32_t recurse, const CWString& excluded, VisitedFolders& visited)
{
    if (StopFlag != 0)
        return 0;
    // Listed before the folder is reported, so that a folder the handler
    // creates here (a result folder) is not walked in the same run.
    FolderEntries subFolders;
    if (recurse != 0)
        subFolders = ListFolder(folder, u"*", FindKind::Folders);
    m_listedRealFolder = resolvedFolder;
    const std::optional<ListingLeavesOut> leftOut
        = OwnPlaces != nullptr ? std::optional<ListingLeavesOut>({ *OwnPlaces, resolvedFolder }) : std::nullopt;
    FireFolderFilesFound(ListFolder(folder, filter, FindKind::Files, leftOut ? &*leftOut : nullptr),
        RemoveTrailingBackslash(folder));
    m_listedRealFolder.Clear();
    ProcessPendingMessages();
    for (int32_t i = 0; i < subFolders.Count(); ++i) {
        const CWString name = subFolders.Name(i);
        if (!excluded.IsEmpty() && ContainsAnyListItem(name, excluded, CWString(), u"|") != 0)
            continue;
        // A sub-folder that is no link lies where its name says, below a
        // folder whose real place is known: no look is needed.
        const RealFolders::Kind kind
            = subFolders.IsLinked(name) ? RealFolders::Kind::Unknown : RealFolders::Kind::PlainFolder;
        CWString resolved = RealFolders::OfChild(resolvedFolder, name.Units(), kind);
        if (!EnterOnce(resolved, resolvedFolder, visited))
            continue;
        if (WalkTree(subFolders.Path(i), resolved, filter, recurse, excluded, visited) == 0)
            return 0;
    }
    return 1;
}

bool rg_TavenorBianLiZiMuLuLei::EnterOnce(const CWString& resolvedSubFolder, const CWString& resolvedFolder,
    VisitedFolders& visited) const
{
    // An ancestor holds the folder being walked, so entering it would loop;
    // one already entered was reached again through a link.
    if (resolvedSubFolder.IsEmpty() || IsSameOrAncestor(resolvedSubFolder, resolvedFolder))
        return false;
    for (const CWString& closed : m_barring) {
        if (IsSameOrAncestor(closed, resolvedSubFolder))
            return false;
    }
    return visited.insert(resolvedSubFolder).second;
}
