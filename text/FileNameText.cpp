#include "text/FileNameText.h"

#include "platform/Utf8.h"

#include <algorithm>

namespace {

constexpr char16_t kFullWidthShift = 0xFEE0;
constexpr std::u16string_view kForbidden = u"\\/:*?|<>\"";

bool IsControl(char16_t unit)
{
    return unit < 0x20 || unit == 0x7F;
}

void WidenForbidden(std::u16string& units)
{
    for (char16_t& unit : units) {
        if (kForbidden.find(unit) != std::u16string_view::npos)
            unit = static_cast<char16_t>(unit + kFullWidthShift);
    }
}

void DeleteControls(std::u16string& units)
{
    std::erase_if(units, IsControl);
}

// Units of the character starting at `at`: a surrogate pair stays whole.
size_t CharacterLength(std::u16string_view units, size_t at)
{
    bool pair = IsHighSurrogate(units[at]) && at + 1 < units.size() && IsLowSurrogate(units[at + 1]);
    return pair ? 2 : 1;
}

// Cuts at the last character boundary that keeps both limits; the bytes are
// counted as the name will be written to the file system.
void CutToLimits(std::u16string& units, size_t maxUnits, size_t maxBytes)
{
    size_t at = 0;
    size_t bytes = 0;
    while (at < units.size()) {
        size_t length = CharacterLength(units, at);
        size_t characterBytes = EncodeUtf8(std::u16string_view(units).substr(at, length), Utf8Errors::EscapeBytes).size();
        if (at + length > maxUnits || bytes + characterBytes > maxBytes)
            break;
        at += length;
        bytes += characterBytes;
    }
    units.resize(at);
}

bool IsDotName(std::u16string_view units)
{
    return units == u"." || units == u"..";
}

void WidenDotNames(std::u16string& units)
{
    if (IsDotName(units))
        std::fill(units.begin(), units.end(), static_cast<char16_t>(u'.' + kFullWidthShift));
}

}

void MakeFileNameSafe(CWString& text, int32_t maxBytes)
{
    std::u16string& units = text.Units();
    WidenForbidden(units);
    DeleteControls(units);
    const size_t maxBytesWanted = static_cast<size_t>(std::max(maxBytes, 0));
    // Widened dots take three bytes each, so the cut comes after widening;
    // a cut that leaves "." or ".." (from "..." or "..a") is widened and cut once more.
    WidenDotNames(units);
    CutToLimits(units, kMaxFileNameUnits, maxBytesWanted);
    if (IsDotName(units)) {
        WidenDotNames(units);
        CutToLimits(units, kMaxFileNameUnits, maxBytesWanted);
    }
}

CWString ToSafeFileName(const CWString& text, int32_t maxBytes)
{
    CWString safe(text);
    MakeFileNameSafe(safe, maxBytes);
    return safe;
}
