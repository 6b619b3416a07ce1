/*
 * Implements a string of UTF-16 code units held in a std::u16string, with conversion to and from
 * UTF-8 and integers, slicing, searching, comparison and editing. Positions and counts arrive as
 * signed int32 and are clamped to the text, so out-of-range arguments shrink the result instead of
 * failing. Lookups report -1 when nothing is found. Case folding goes through AsciiLower, and
 * MakeUpper changes only a to z.
 */
#include "platform/CWString.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <limits>

namespace {

// Zero or less gives 0, and more than the limit gives the limit.
size_t Clamp(int32_t value, size_t limit)
{
    if (value <= 0)
        return 0;
    return std::min(static_cast<size_t>(value), limit);
}

// Compares length units of both after AsciiLower; each caller guarantees that both have that many.
bool EqualNoCase(const char16_t* a, const char16_t* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

}

CWString::CWString(const char16_t* text, int32_t length)
{
    // A null pointer or a length of zero or less gives an empty string.
    if (text && length > 0)
        m_units.assign(text, static_cast<size_t>(length));
}

CWString CWString::FromUtf8(std::string_view utf8)
{
    return CWString(DecodeUtf8(utf8));
}

CWString CWString::FromInt(int64_t value)
{
    // to_string gives only ASCII digits and a minus sign, so each char widens unchanged to one
    // code unit.
    std::string digits = std::to_string(value);
    return CWString(std::u16string(digits.begin(), digits.end()));
}

char16_t CWString::At(int32_t index) const
{
    if (index < 0 || index >= Length())
        return 0;
    return m_units[static_cast<size_t>(index)];
}

std::string CWString::ToUtf8() const
{
    return EncodeUtf8(m_units);
}

int32_t CWString::ToInt() const
{
    // Skips leading spaces and tab through carriage return, takes one optional sign, then reads
    // digits up to the first other unit. With no digits the result is 0.
    size_t i = 0;
    while (i < m_units.size() && (m_units[i] == u' ' || (m_units[i] >= u'\t' && m_units[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < m_units.size() && (m_units[i] == u'-' || m_units[i] == u'+'))
        negative = m_units[i++] == u'-';
    int64_t value = 0;
    // The value saturates at 2^31 so that the most negative int32 can be read. "-2147483648"
    // negates to INT32_MIN, while "99999999999" stops at 2^31 and is cut to 2147483647.
    constexpr int64_t limit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < m_units.size() && m_units[i] >= u'0' && m_units[i] <= u'9'; ++i)
        value = std::min(value * 10 + (m_units[i] - u'0'), limit);
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min(value, limit - 1));
}

CWString CWString::Left(int32_t count) const
{
    return CWString(m_units.substr(0, Clamp(count, m_units.size())));
}

CWString CWString::Right(int32_t count) const
{
    size_t n = Clamp(count, m_units.size());
    // Takes from the end: "abcdef".Right(2) starts at 6 - 2 = 4 and gives "ef". A count beyond the
    // length gives the whole string.
    return CWString(m_units.substr(m_units.size() - n));
}

CWString CWString::Mid(int32_t start, int32_t count) const
{
    size_t from = Clamp(start, m_units.size());
    // Unlike the other counts, a negative count here means up to the end: "abcdef".Mid(2, -1) is
    // "cdef", while Mid(4, 10) is cut to "ef".
    size_t n = count < 0 ? m_units.size() - from : Clamp(count, m_units.size() - from);
    return CWString(m_units.substr(from, n));
}

int32_t CWString::Find(std::u16string_view needle, int32_t start) const
{
    // A start equal to the length is allowed, and an empty needle is found there.
    if (start < 0 || start > Length())
        return -1;
    size_t at = std::u16string_view(m_units).find(needle, static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t CWString::Find(char16_t unit, int32_t start) const
{
    return Find(std::u16string_view(&unit, 1), start);
}

int32_t CWString::FindLast(std::u16string_view needle) const
{
    // Searches the whole string, and an empty needle is found at the length.
    size_t at = std::u16string_view(m_units).rfind(needle);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t CWString::FindNoCase(std::u16string_view needle, int32_t start) const
{
    // A needle longer than the text cannot match. Otherwise each start from start up to the last
    // one that leaves room for the needle is tried in turn.
    if (start < 0 || start > Length() || needle.size() > m_units.size())
        return -1;
    size_t last = m_units.size() - needle.size();
    for (size_t i = static_cast<size_t>(start); i <= last; ++i) {
        if (EqualNoCase(m_units.data() + i, needle.data(), needle.size()))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool CWString::StartsWith(std::u16string_view prefix) const
{
    return std::u16string_view(m_units).starts_with(prefix);
}

bool CWString::EndsWith(std::u16string_view suffix) const
{
    return std::u16string_view(m_units).ends_with(suffix);
}

int32_t CWString::Compare(const CWString& other) const
{
    // Compares code unit values and reduces the result to -1, 0 or 1.
    int result = m_units.compare(other.m_units);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int32_t CWString::CompareNoCase(const CWString& other) const
{
    size_t common = std::min(m_units.size(), other.m_units.size());
    for (size_t i = 0; i < common; ++i) {
        char16_t a = AsciiLower(m_units[i]);
        char16_t b = AsciiLower(other.m_units[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // When one is a prefix of the other, the shorter sorts first.
    if (m_units.size() == other.m_units.size())
        return 0;
    return m_units.size() < other.m_units.size() ? -1 : 1;
}

CWString& CWString::MakeLower()
{
    for (char16_t& unit : m_units)
        unit = AsciiLower(unit);
    return *this;
}

CWString& CWString::MakeUpper()
{
    for (char16_t& unit : m_units) {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - 32);
    }
    return *this;
}

CWString& CWString::Append(std::u16string_view text)
{
    m_units.append(text);
    return *this;
}

CWString& CWString::Append(char16_t unit)
{
    m_units.push_back(unit);
    return *this;
}

CWString& CWString::InsertAt(int32_t index, std::u16string_view text)
{
    m_units.insert(Clamp(index, m_units.size()), text);
    return *this;
}

int32_t CWString::ReplaceText(std::u16string_view from, std::u16string_view to)
{
    // An empty pattern would match everywhere without advancing, so it replaces nothing and
    // returns 0.
    if (from.empty())
        return 0;
    std::u16string_view source(m_units);
    size_t at = source.find(from);
    if (at == std::u16string_view::npos)
        return 0;
    std::u16string result;
    result.reserve(m_units.size());
    int32_t count = 0;
    size_t copied = 0;
    // Matches are found left to right without overlap, and each search resumes after the last
    // replaced match. Replacing "aa" with "b" in "aaa" gives "ba" and a count of 1. The text is
    // rebuilt into a new string rather than edited in place.
    for (; at != std::u16string_view::npos; at = source.find(from, copied)) {
        result.append(source.substr(copied, at - copied)).append(to);
        copied = at + from.size();
        ++count;
    }
    result.append(source.substr(copied));
    m_units = std::move(result);
    return count;
}

CWString& CWString::Remove(int32_t start, int32_t count)
{
    // Both the start and the count are clamped, so a removal past the end stops there and a
    // negative count removes nothing.
    size_t from = Clamp(start, m_units.size());
    m_units.erase(from, Clamp(count, m_units.size() - from));
    return *this;
}
