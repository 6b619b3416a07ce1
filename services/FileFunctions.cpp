#include "services/FileFunctions.h"

#include "platform/FileFinder.h"
#include "platform/FileSystem.h"
#include "platform/TextOps.h"
#include "text/PathFunctions.h"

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
