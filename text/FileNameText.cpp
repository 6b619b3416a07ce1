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

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\u3000';
}

}

// A name that begins with a dot is hidden: the user would look into an empty
// folder for it. The dots go, and the blanks that would then begin the name;
// a name of dots alone ("." and "..", which name folders) is left empty.
void DropLeadingDots(std::u16string& units)
{
    if (units.empty() || units.front() != u'.')
        return;
    const auto kept = std::find_if(units.begin(), units.end(), [](char16_t unit) { return unit != u'.' && !IsBlank(unit); });
    units.erase(units.begin(), kept);
}

void MakeFileNameSafe(CWString& text, int32_t maxBytes)
{
    std::u16string& units = text.Units();
    WidenForbidden(units);
    DeleteControls(units);
    DropLeadingDots(units);
    // A cut keeps the front of the name, so it never makes a name hidden again.
    CutToLimits(units, kMaxFileNameUnits, static_cast<size_t>(std::max(maxBytes, 0)));
}

CWString ToSafeFileName(const CWString& text, int32_t maxBytes)
{
    CWString safe(text);
    MakeFileNameSafe(safe, maxBytes);
    return safe;
}
