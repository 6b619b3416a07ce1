#pragma once

#include "platform/CWString.h"

#include <unordered_map>
#include <unordered_set>

// Files known by where they really lie: their folder as RealFolders tells it
// (every link on the way followed) and their name in it. Each folder is held
// once for all its names, so a split of a hundred thousand parts costs their
// names only; and a listing asks once for its folder, so that a folder that
// holds none of them costs nothing for each of its entries.
class RealPlaces {
public:
    using Names = std::unordered_set<CWString>;

    void Add(const CWString& realFolder, const CWString& name);
    // The same for a real path, split at its last separator.
    void Add(const CWString& realPath);
    void Remove(const CWString& realFolder, const CWString& name);
    [[nodiscard]] bool Contains(const CWString& realFolder, const CWString& name) const;
    [[nodiscard]] bool Contains(const CWString& realPath) const;
    // The names held in the folder; nothing when it holds none.
    [[nodiscard]] const Names* NamesIn(const CWString& realFolder) const;
    [[nodiscard]] bool IsEmpty() const { return m_folders.empty(); }

private:
    std::unordered_map<CWString, Names> m_folders;
};
