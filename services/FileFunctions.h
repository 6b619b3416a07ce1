#pragma once

#include "platform/Arrays.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FileFinder.h"
#include "platform/FolderEntries.h"
#include "platform/FileReadWrite.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The command set's file object: the platform's file class under the command
// set's class name. Copies share one file, closed when the last copy goes.
class rg_TavenorWenJianDouXieLei : public Object<rg_TavenorWenJianDouXieLei, rg_WenJianDouXieLei> {
public:
    static constexpr std::string_view kClassName = "rg_TavenorMingLingJi_ChangYongJiChengLei::rg_TavenorWenJianDouXieLei";
};

// The roots the user can browse, each ending in the separator, followed by
// one empty text.
rg_WenBenShuZuLei ListLogicalDrives();

// The entries of the folder that match the "|"-separated patterns of
// `filter`, as FindFilesInFolder lists them, held as the folder and the names,
// with the names that may be links noted; none of the files it leaves out.
FolderEntries ListFolder(
    const CWString& folder, const CWString& filter, FindKind kind, const ListingLeavesOut* leftOut = nullptr);

// Replaces `out` by the entries of the folder that match the "|"-separated
// patterns of `filter` (blanks around a pattern ignored, no pattern: no
// entry), as folder + separator + name: files, or with `folders` nonzero
// sub-folders. Entries come pattern by pattern, each pattern's sorted; an
// entry that several patterns match comes once, with the first. Returns the
// number of entries.
int32_t FindFilesInFolder(const CWString& folder, const CWString& filter, rg_WenBenShuZuLei& out, int32_t folders);

// 1 when the folder holds at least one visible sub-folder, else 0.
int32_t HasSubfolders(const CWString& folder);
// HasSubfolders of every folder, as 0 or 1 in the folders' order. The folders
// are tested side by side on a few threads: each test waits on the file
// system, and a tree tests every sub-folder of a folder it expands.
std::vector<uint8_t> HasSubfoldersEach(const rg_WenBenShuZuLei& folders);

// Writes the bytes as the whole file, creating its missing folders first.
// 1 on success; 0 on failure, with any previous content left whole.
[[nodiscard]] int32_t WriteBytesToFile(const CWString& path, const CByteBuffer& bytes);
[[nodiscard]] int32_t WriteBytesToFile(const CWString& path, std::span<const uint8_t> bytes);
