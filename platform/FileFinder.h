#pragma once

#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/FolderEntries.h"
#include "platform/RealPlaces.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class FindKind {
    Files, // regular files, and links to them
    Folders, // folders, and links to them
};

// What a listing leaves out: the files held in `places`, wherever they lie
// in the folder listed (which really lies at `realFolder`) or a link there
// leads to them.
struct ListingLeavesOut {
    const RealPlaces& places;
    const CWString& realFolder;
};

// Whether a name matches a wildcard pattern as file searches match: ASCII
// case ignored, "*" for any run of characters, "?" for exactly one, and a
// pattern that ends in ".*" also matching the name without that dot ("*.*"
// matches every name). A pattern that holds a separator or ".." matches
// nothing, so no pattern can reach outside the folder searched.
bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern);

// The platform's file-find class: the visible entries of one folder whose
// names match a pattern. Hidden entries (names starting with ".") and
// anything that is neither a file nor a folder (FIFOs, sockets, devices,
// dangling links) are never found. Names come sorted ordinally with ASCII
// case ignored, so that every machine lists a folder in the same order.
class rg_WenJianChaZhaoLei : public Object<rg_WenJianChaZhaoLei> {
public:
    static constexpr std::string_view kClassName = "rg_WenJianChaZhaoLei";

    // Starts a new search; false (and nothing found) for a folder that cannot be read.
    bool Start(const CWString& folder, const CWString& pattern, FindKind kind);
    // The same in one reading of the folder for entries that match any of
    // the patterns: those the first pattern matches, sorted, then those the
    // second matches and the first does not, and so on; each entry once.
    bool Start(const CWString& folder, std::span<const CWString> patterns, FindKind kind);
    // The same without the files it leaves out.
    bool Start(
        const CWString& folder, std::span<const CWString> patterns, FindKind kind, const ListingLeavesOut* leftOut);
    // The next name, without its folder; an empty text once all were found.
    CWString FindNext();
    // The names not found yet, all at once, handed over rather than copied;
    // the search is over then.
    std::vector<CWString> TakeRest();
    // The same as a listing of the folder `base` (its path with the trailing
    // separator), names packed rather than one text each.
    FolderEntries TakeRestIn(const CWString& base);

    // Whether the folder holds at least one such entry; stops at the first.
    static bool HasAny(const CWString& folder, const CWString& pattern, FindKind kind);

private:
    FolderEntries m_names;
    int32_t m_next = 0;
};

// The roots a user can browse: "/" first, then the mount points of real file
// systems at places meant for users (such as /home, /media/*, /mnt/*,
// /run/media/*), each ending in "/", sorted.
std::vector<CWString> ListMountRoots();
// A field of a mount table without its "\ooo" escapes (blanks, tabs,
// newlines and backslashes in names).
std::string UnescapeMountField(const std::string& field);
// The same from a mount table in the format of /proc/self/mounts.
std::vector<CWString> MountRootsFromTable(std::string_view table);
