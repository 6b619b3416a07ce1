#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// UTF-16 text. Positions and lengths count UTF-16 code units, comparison is
// ordinal on unsigned code units, and case mapping touches ASCII letters only:
// that is what article processing relies on to be byte-exact.
class CWString {
public:
    CWString() = default;
    CWString(const char16_t* text) : m_units(text ? text : u"") { }
    CWString(std::u16string text) : m_units(std::move(text)) { }
    CWString(std::u16string_view text) : m_units(text) { }
    CWString(const char16_t* text, int32_t length);
    CWString(int32_t count, char16_t unit) : m_units(count > 0 ? static_cast<size_t>(count) : 0, unit) { }

    static CWString FromUtf8(std::string_view utf8);
    static CWString FromInt(int64_t value);

    int32_t Length() const { return static_cast<int32_t>(m_units.size()); }
    bool IsEmpty() const { return m_units.empty(); }
    const char16_t* Data() const { return m_units.c_str(); }
    char16_t At(int32_t index) const;
    char16_t operator[](int32_t index) const { return m_units[static_cast<size_t>(index)]; }
    const std::u16string& Units() const { return m_units; }
    std::u16string& Units() { return m_units; }
    operator std::u16string_view() const { return m_units; }

    std::string ToUtf8() const;
    // Decimal integer as typed into an edit box: optional leading blanks and
    // sign, then digits up to the first other character; no digits give 0.
    int32_t ToInt() const;

    // The first n units, the last n units, and count units from start (count < 0: to the end).
    CWString Left(int32_t count) const;
    CWString Right(int32_t count) const;
    CWString Mid(int32_t start, int32_t count = -1) const;

    // -1 when not found. A start outside the text finds nothing.
    int32_t Find(std::u16string_view needle, int32_t start = 0) const;
    int32_t Find(char16_t unit, int32_t start = 0) const;
    int32_t FindLast(std::u16string_view needle) const;
    // Folds A-Z and a-z only; every other unit must match exactly.
    int32_t FindNoCase(std::u16string_view needle, int32_t start = 0) const;
    bool StartsWith(std::u16string_view prefix) const;
    bool EndsWith(std::u16string_view suffix) const;

    // Negative, zero or positive, by unsigned code units.
    int32_t Compare(const CWString& other) const;
    int32_t CompareNoCase(const CWString& other) const;

    CWString& MakeLower();
    CWString& MakeUpper();
    CWString& Append(std::u16string_view text);
    CWString& Append(char16_t unit);
    // Inserts at a unit index clamped to 0..Length().
    CWString& InsertAt(int32_t index, std::u16string_view text);
    // Every occurrence, case-sensitive, left to right without rescanning
    // replaced text. Returns the number of replacements.
    int32_t ReplaceText(std::u16string_view from, std::u16string_view to);
    CWString& Remove(int32_t start, int32_t count);
    void Clear() { m_units.clear(); }

    CWString& operator+=(std::u16string_view text) { return Append(text); }
    CWString& operator+=(char16_t unit) { return Append(unit); }
    friend CWString operator+(CWString left, std::u16string_view right) { return left.Append(right); }
    friend CWString operator+(const char16_t* left, const CWString& right) { return CWString(left).Append(right.m_units); }

    friend bool operator==(const CWString&, const CWString&) = default;
    friend std::strong_ordering operator<=>(const CWString& a, const CWString& b) { return a.m_units <=> b.m_units; }

private:
    std::u16string m_units;
};

// The blank set of the platform's splitting functions: code points 0 to 32.
inline bool IsControlOrSpace(char16_t unit) { return unit <= 0x20; }
inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline bool IsAsciiUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }
inline char16_t AsciiLower(char16_t unit) { return IsAsciiUpper(unit) ? static_cast<char16_t>(unit + 32) : unit; }

template <>
struct std::hash<CWString> {
    size_t operator()(const CWString& text) const noexcept { return std::hash<std::u16string>()(text.Units()); }
};
