#include "services/FileFunctions.h"

#include "platform/FileFinder.h"
#include "platform/FileSystem.h"
#include "platform/TextOps.h"
#include "text/PathFunctions.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <unordered_set>

rg_WenBenShuZuLei ListLogicalDrives()
{
    rg_WenBenShuZuLei drives(ListMountRoots());
    drives.Add(CWString());
    return drives;
}

int32_t FindFilesInFolder(const CWString& folder, const CWString& filter, rg_WenBenShuZuLei& out, int32_t folders)
{
    out.Clear();
    if (folder.IsEmpty())
        return 0;
    CWString base = AddTrailingBackslash(folder);
    FindKind kind = folders != 0 ? FindKind::Folders : FindKind::Files;
    const rg_WenBenShuZuLei patterns = SplitTextByString(filter, u"|", true, true);
    // Duplicates go by exact name: every distinct entry is listed. One
    // pattern finds every entry once; the names listed are then looked up
    // where they lie in the list, not held a second time.
    const size_t nameAt = static_cast<size_t>(base.Length());
    auto nameOf = [&out, nameAt](size_t index) { return std::u16string_view(out[static_cast<int32_t>(index)]).substr(nameAt); };
    auto hash = [&nameOf](size_t index) { return std::hash<std::u16string_view>()(nameOf(index)); };
    auto same = [&nameOf](size_t a, size_t b) { return nameOf(a) == nameOf(b); };
    std::unordered_set<size_t, decltype(hash), decltype(same)> listed(0, hash, same);
    rg_WenJianChaZhaoLei finder;
    for (const CWString& pattern : patterns) {
        finder.Start(base, pattern, kind);
        std::vector<CWString> names = finder.TakeRest();
        out.Items().reserve(out.Items().size() + names.size());
        for (CWString& name : names) {
            out.Add(base + name);
            // Each name goes as soon as its path is made, so the folder's names and paths are not all held at once.
            std::u16string().swap(name.Units());
            if (patterns.Count() > 1 && !listed.insert(static_cast<size_t>(out.Count() - 1)).second)
                out.RemoveAt(out.Count() - 1);
        }
    }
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
