/*
 * Notes, deepest first, which folders below a base an output path lacks, and later removes them in
 * that order until rmdir refuses one.
 */
#include "platform/FoldersMade.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

void FoldersMadeOnTheWay::Note(const CWString& folder, const CWString& base)
{
    m_missing.clear();
    const std::filesystem::path stop = NativePath(base);
    struct stat info {};
    // The walk ends at base, at the root, or at the first path lstat finds.
    for (std::filesystem::path at = NativePath(folder); at != stop && at.has_relative_path() && ::lstat(at.c_str(), &info) != 0;
         at = at.parent_path())
        m_missing.push_back(at);
}

void FoldersMadeOnTheWay::RemoveEmpty()
{
    for (const std::filesystem::path& folder : m_missing) {
        if (::rmdir(folder.c_str()) != 0)
            break;
    }
    m_missing.clear();
}
