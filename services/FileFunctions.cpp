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
    // Duplicates go by exact name: every distinct entry is listed.
    std::unordered_set<CWString> listed;
    rg_WenJianChaZhaoLei finder;
    for (const CWString& pattern : SplitTextByString(filter, u"|", true, true)) {
        finder.Start(base, pattern, kind);
        for (CWString name = finder.FindNext(); !name.IsEmpty(); name = finder.FindNext()) {
            if (listed.insert(name).second)
                out.Add(base + name);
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
