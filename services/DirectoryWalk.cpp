#include "services/DirectoryWalk.h"

#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "services/FileFunctions.h"
#include "text/PathFunctions.h"
#include "text/TextFunctions.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The folder with every link resolved, so that two routes to one folder give
// one key; empty when the folder cannot be resolved (gone, unreachable).
CWString ResolvedFolder(const CWString& folder)
{
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(NativePath(folder), error);
    return error ? CWString() : PathFromNative(resolved);
}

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
    CWString resolved = ResolvedFolder(folder);
    if (!resolved.IsEmpty())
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
    rg_WenBenShuZuLei subFolders;
    if (recurse != 0)
        FindFilesInFolder(folder, u"*", subFolders, 1);
    FireFolderFilesFound(ListFolder(folder, filter, FindKind::Files), RemoveTrailingBackslash(folder));
    ProcessPendingMessages();
    for (const CWString& subFolder : subFolders) {
        if (!excluded.IsEmpty() && ContainsAnyListItem(GetPathFileName(subFolder), excluded, CWString(), u"|") != 0)
            continue;
        CWString resolved = ResolvedFolder(subFolder);
        if (!EnterOnce(resolved, resolvedFolder, visited))
            continue;
        if (WalkTree(subFolder, resolved, filter, recurse, excluded, visited) == 0)
            return 0;
    }
    return 1;
}

bool rg_TavenorBianLiZiMuLuLei::EnterOnce(const CWString& resolvedSubFolder, const CWString& resolvedFolder,
    VisitedFolders& visited) const
{
    // Unresolved: gone or out of reach. An ancestor holds the folder being
    // walked, so entering it would loop; one already entered was reached
    // again through a link.
    if (resolvedSubFolder.IsEmpty() || IsSameOrAncestor(resolvedSubFolder, resolvedFolder))
        return false;
    for (const CWString& closed : m_barring) {
        if (IsSameOrAncestor(closed, resolvedSubFolder))
            return false;
    }
    return visited.insert(resolvedSubFolder).second;
}
