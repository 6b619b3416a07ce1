#pragma once

#include "platform/CWString.h"

#include <string_view>
#include <unordered_map>

// Where folders really lie, as RealFolderPath tells, found from the parent's
// real place with one look at the file system a folder, and kept: a run
// asks for the folder of every output and input, and a lookup of a whole
// path costs one look a name on the way.
class RealFolders {
public:
    // How much a listing already told of a sub-folder.
    enum class Kind {
        // A folder, no link: its place is its name in its parent's.
        PlainFolder,
        // A link, or an entry whose kind the listing did not say.
        Unknown,
    };

    // The real place of a folder, its parents looked up first and kept.
    const CWString& Of(const CWString& folder);
    // Remembers what a caller found already (a walk holds the real place of
    // every folder it lists).
    void Note(const CWString& folder, const CWString& real);
    void Clear() { m_known.clear(); }

    // The real place of the sub-folder `name` of a folder whose real place is
    // `realParent`. One look at most; a link is followed to its end.
    static CWString OfChild(const CWString& realParent, std::u16string_view name, Kind kind = Kind::Unknown);

private:
    struct Known {
        CWString real;
        // Nothing lies there: nothing lies below it either, so no look is needed.
        bool missing = false;
    };
    const Known& Look(const CWString& folder);

    std::unordered_map<CWString, Known> m_known;
};
