#include "services/FileFunctions.h"

#include "platform/FileFinder.h"
#include "platform/FileSystem.h"
#include "platform/TextOps.h"
#include "text/PathFunctions.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

rg_WenBenShuZuLei ListLogicalDrives()
{
    rg_WenBenShuZuLei drives(ListMountRoots());
    drives.Add(CWString());
    return drives;
}

FolderEntries ListFolder(
    const CWString& folder, const CWString& filter, FindKind kind, const ListingLeavesOut* leftOut)
{
    if (folder.IsEmpty())
        return FolderEntries();
    const CWString base = AddTrailingBackslash(folder);
    const rg_WenBenShuZuLei patterns = SplitTextByString(filter, u"|", true, true);
    if (patterns.IsEmpty())
        return FolderEntries(base);
    // One reading of the folder for all patterns: every distinct entry is
    // listed once, under the first pattern it matches.
    rg_WenJianChaZhaoLei finder;
    finder.Start(base, patterns.Items(), kind, leftOut);
    return finder.TakeRestIn(base);
}

int32_t FindFilesInFolder(const CWString& folder, const CWString& filter, rg_WenBenShuZuLei& out, int32_t folders)
{
    out = ListFolder(folder, filter, folders != 0 ? FindKind::Folders : FindKind::Files).Paths();
    return out.Count();
}

int32_t HasSubfolders(const CWString& folder)
{
    return rg_WenJianChaZhaoLei::HasAny(AddTrailingBackslash(folder), u"*", FindKind::Folders) ? 1 : 0;
}

namespace {

// Enough threads to keep the file system busy; more only wait on one another.
constexpr unsigned kMostTestThreads = 4;
// Folders taken at a time, so that a slow folder holds up no thread's share.
constexpr size_t kFoldersPerTake = 64;

unsigned TestThreadCount(size_t folders)
{
    const size_t takes = (folders + kFoldersPerTake - 1) / kFoldersPerTake;
    const size_t useful = std::min<size_t>(takes, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<size_t>(useful, 1, kMostTestThreads));
}

}

std::vector<uint8_t> HasSubfoldersEach(const rg_WenBenShuZuLei& folders)
{
    const std::vector<CWString>& paths = folders.Items();
    std::vector<uint8_t> found(paths.size(), 0);
    std::atomic<size_t> next { 0 };
    auto work = [&paths, &found, &next] {
        for (size_t first = next.fetch_add(kFoldersPerTake); first < paths.size();
             first = next.fetch_add(kFoldersPerTake)) {
            for (size_t i = first; i < std::min(first + kFoldersPerTake, paths.size()); ++i)
                found[i] = static_cast<uint8_t>(HasSubfolders(paths[i]));
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned i = 1; i < TestThreadCount(paths.size()); ++i) {
            // Without a helper the calling thread still tests every folder.
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;
            }
        }
        work();
    }
    return found;
}

int32_t WriteBytesToFile(const CWString& path, const CByteBuffer& bytes)
{
    return WriteBytesToFile(path, bytes.Bytes());
}

int32_t WriteBytesToFile(const CWString& path, std::span<const uint8_t> bytes)
{
    CWString folder = GetPathDirectory(path);
    if (!FileExists(folder) && !CreateDirectoryPath(folder))
        return 0;
    return ReplaceFileContent(path, bytes) ? 1 : 0;
}
