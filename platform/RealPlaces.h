#pragma once

#include "platform/CWString.h"

#include <string_view>
#include <unordered_set>
#include <utility>

// Files known by where they really lie: their folder as RealFolders tells it
// (every link on the way followed) and their name in it, held as one text
// each, the least a place can cost.
class RealPlaces {
public:
    // The place of `name` in the real folder, as the set holds it; with no
    // name, the folder's part of every place in it.
    static CWString PlaceOf(const CWString& realFolder, std::u16string_view name);

    // A place as PlaceOf makes it, or a whole real path as RealFolderPath gives it.
    void Add(CWString realPlace) { m_places.insert(std::move(realPlace)); }
    void Remove(const CWString& realPlace) { m_places.erase(realPlace); }
    // Most runs hold no link target at all: nothing is hashed for them.
    [[nodiscard]] bool Contains(const CWString& realPlace) const { return !IsEmpty() && m_places.contains(realPlace); }
    [[nodiscard]] bool IsEmpty() const { return m_places.empty(); }

private:
    std::unordered_set<CWString> m_places;
};
