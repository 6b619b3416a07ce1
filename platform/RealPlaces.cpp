#include "platform/RealPlaces.h"

#include "platform/FileSystem.h"

#include <string>

CWString RealPlaces::PlaceOf(const CWString& realFolder, std::u16string_view name)
{
    std::u16string place;
    place.reserve(realFolder.Length() + 1 + name.size());
    place += realFolder.Units();
    // The root is the one real folder that ends in the separator.
    if (place.empty() || place.back() != kPathSeparator)
        place += kPathSeparator;
    place += name;
    return CWString(std::move(place));
}
