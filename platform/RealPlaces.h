#pragma once

#include "platform/CWString.h"

#include <string_view>
#include <unordered_set>

// Files known by where they really lie: their folder as RealFolders tells it
// (every link on the way followed) and their name in it, held as one text
// each, the least a place can cost.
class RealPlaces {
public:
    // The place of `name` in the real folder, as the set holds it; with no
    // name, the folder's part of every place in it.
    static CWString PlaceOf(const CWString& realFolder, std::u16string_view name);

    void Add(const CWString& realFolder, std::u16string_view name) { m_places.insert(PlaceOf(realFolder, name)); }
    // A whole real path, as RealFolderPath gives it.
    void Add(CWString realPath) { m_places.insert(std::move(realPath)); }
    void Remove(const CWString& realFolder, std::u16string_view name) { m_places.erase(PlaceOf(realFolder, name)); }
    [[nodiscard]] bool Contains(const CWString& realFolder, std::u16string_view name) const
    {
        // Most runs hold no link target at all: nothing is made for them.
        return !IsEmpty() && Contains(PlaceOf(realFolder, name));
    }
    [[nodiscard]] bool Contains(const CWString& realPlace) const { return m_places.contains(realPlace); }
    [[nodiscard]] bool IsEmpty() const { return m_places.empty(); }

private:
    std::unordered_set<CWString> m_places;
};
