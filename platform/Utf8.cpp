/*
 * Converts UTF-8 to UTF-16 and back. On bad input, Replace puts in U+FFFD, while EscapeBytes maps
 * each bad byte to the lone low surrogate 0xDC00 + byte. EncodeUtf8 in EscapeBytes mode turns
 * units 0xDC80–0xDCFF back into their single bytes, so arbitrary bytes survive a round trip.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(std::u16string& out, uint32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // Example: U+1F600 gives 0xF600. 0xF600 >> 10 is 0x3D, which makes 0xD83D, and 0xF600 & 0x3FF
    // is 0x200, which makes 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendInvalid(std::u16string& out, const uint8_t* bytes, size_t count, Utf8Errors errors)
{
    // Replace emits one U+FFFD for the whole bad run. Escaping emits one unit per byte, and every
    // byte here is at least 0x80, so each unit falls in 0xDC80–0xDCFF.
    if (errors == Utf8Errors::Replace) {
        out.push_back(kReplacement);
        return;
    }
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char16_t>(0xDC00 + bytes[i]));
}

// Length of the sequence led by `lead` and the bounds of its first continuation byte.
struct LeadInfo {
    int length;
    uint8_t low;
    uint8_t high;
};

// The narrower first-continuation bounds follow UTF-8's rules. E0 and F0 refuse overlong forms, ED
// refuses surrogates, and F4 refuses anything past U+10FFFF. Leads 0x80–0xC1 and 0xF5–0xFF get
// length 0.
LeadInfo InspectLead(uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return { 2, 0x80, 0xBF };
    if (lead == 0xE0)
        return { 3, 0xA0, 0xBF };
    if (lead == 0xED)
        return { 3, 0x80, 0x9F };
    if (lead >= 0xE1 && lead <= 0xEF)
        return { 3, 0x80, 0xBF };
    if (lead == 0xF0)
        return { 4, 0x90, 0xBF };
    if (lead >= 0xF1 && lead <= 0xF3)
        return { 4, 0x80, 0xBF };
    if (lead == 0xF4)
        return { 4, 0x80, 0x8F };
    return { 0, 0, 0 };
}

}

std::u16string DecodeUtf8(std::string_view utf8, Utf8Errors errors)
{
    std::u16string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    size_t size = utf8.size();
    size_t i = 0;
    while (i < size) {
        uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        LeadInfo info = InspectLead(lead);
        if (info.length == 0) {
            AppendInvalid(out, bytes + i, 1, errors);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
        uint32_t cp = lead & (0xFF >> (info.length + 1));
        size_t j = i + 1;
        bool valid = true;
        for (int k = 1; k < info.length; ++k, ++j) {
            uint8_t low = k == 1 ? info.low : 0x80;
            uint8_t high = k == 1 ? info.high : 0xBF;
            if (j >= size || bytes[j] < low || bytes[j] > high) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (bytes[j] & 0x3F);
        }
        if (valid)
            AppendCodePoint(out, cp);
        else
            AppendInvalid(out, bytes + i, j - i, errors);
        i = j;
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view utf16, Utf8Errors errors)
{
    std::string out;
    // At most three bytes per unit: a surrogate pair takes two units but only four bytes.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (errors == Utf8Errors::EscapeBytes && cp >= 0xDC80 && cp <= 0xDCFF) {
            out.push_back(static_cast<char>(cp - 0xDC00));
            continue;
        } else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
