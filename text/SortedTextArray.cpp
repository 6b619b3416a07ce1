/*
 * Turns texts into sort keys and sorts texts by binary insertion. Sort sets the mode to descending
 * length, seeds Items with the first text and passes each further text to InsertSorted, which
 * narrows the sorted Items with Compare. Compare asks KeyLess for a strict order of the two keys
 * under SortMode and flips it by Ascending. Items is filled only during Sort; its storage then
 * moves into the caller's array and it is cleared.
 */
#include "text/SortedTextArray.h"

#include "platform/TextOps.h"
#include "text/PathFunctions.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace {

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// Appends the digits at `at` to `out` and moves past them; returns how many.
size_t TakeDigits(std::u16string_view text, size_t& at, std::string& out)
{
    size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        out.push_back(static_cast<char>(text[at++]));
    return at - start;
}

// The magnitude of a number too large or too small for a double: infinity
// when it has integer digits or a positive exponent, else zero.
double OutOfRangeValue(const std::string& number, bool negative)
{
    size_t exponent = number.find_first_of("eE");
    std::string mantissa = number.substr(0, exponent);
    // Only a digit run is ever appended after the "e", so number[exponent + 1] is a sign or a
    // digit. Without an exponent, a digit other than 0 before the point means overflow; with no
    // point, find gives npos, so any such digit counts. A long "0.000…1" is not large and
    // underflows to 0.
    bool large = exponent != std::string::npos ? number[exponent + 1] != '-'
                                               : mantissa.find_first_not_of("0.") < mantissa.find('.');
    double value = large ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

// A date as Windows counts it: days since 1899-12-30, the time of day as the fraction.
constexpr double kNoDate = -657434;

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March so the leap day falls last. As a trace, (1970, 1, 1) gives era
    // 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080, and 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int64_t DaysInMonth(int64_t year, int64_t month)
{
    static constexpr std::array<int64_t, 12> kDays { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// Up to six runs of digits: year, month, day, hour, minute, second.
std::vector<int64_t> DateFields(std::u16string_view text)
{
    std::vector<int64_t> fields;
    for (size_t at = 0; at < text.size() && fields.size() < 6;) {
        if (!IsDigit(text[at])) {
            ++at;
            continue;
        }
        int64_t value = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at)
            value = std::min<int64_t>(value * 10 + (text[at] - u'0'), 1'000'000);
        fields.push_back(value);
    }
    return fields;
}

// Year, month and day (then the time) in that order; a text that holds no
// valid date sorts with the empty text, as the earliest date.
double DateTimeKey(const CWString& text)
{
    std::vector<int64_t> fields = DateFields(text);
    if (fields.size() < 3)
        return kNoDate;
    fields.resize(6, 0);
    // Years below 30 get 2000 added and years from 30 to 99 get 1900. Missing time fields were
    // filled with 0 above.
    int64_t year = fields[0] < 30 ? fields[0] + 2000 : fields[0] < 100 ? fields[0] + 1900 : fields[0];
    int64_t month = fields[1], day = fields[2], hour = fields[3], minute = fields[4], second = fields[5];
    // Month is range-checked before DaysInMonth is called, so kDays is never indexed out of range;
    // this order must stay.
    if (year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return kNoDate;
    double days = static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
    return days + static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
}

int64_t Utf8Length(std::u16string_view text)
{
    int64_t bytes = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        char16_t unit = text[at];
        // A high surrogate followed by a low one is one code point of 4 bytes; a lone surrogate
        // counts as 3.
        bool pair = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00
            && text[at + 1] <= 0xDFFF;
        if (pair) {
            bytes += 4;
            ++at;
        } else {
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

}

bool TextToBool(const CWString& text)
{
    // The true words, then after the empty entry the false ones; a text that
    // is neither is false as well.
    static const std::array<CWString, 7> kWords { u"真", u"true", u"1", u"", u"假", u"false", u"0" };
    CWString word = TrimControlAndSpace(text);
    for (const CWString& entry : kWords) {
        // The loop stops at the empty entry, so only the true words are ever tried; the false
        // words give the same result as any other text.
        if (entry.IsEmpty())
            break;
        if (word.CompareNoCase(entry) == 0)
            return true;
    }
    return false;
}

double TextToNumber(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsControlOrSpace(text[at]))
        ++at;
    bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        ++at;
    std::string number;
    size_t digits = TakeDigits(text, at, number);
    if (at < text.size() && text[at] == u'.') {
        number.push_back('.');
        ++at;
        digits += TakeDigits(text, at, number);
    }
    if (digits == 0)
        return 0;
    size_t exponent = at;
    if (exponent < text.size() && (text[exponent] == u'e' || text[exponent] == u'E')) {
        std::string power = "e";
        ++exponent;
        if (exponent < text.size() && (text[exponent] == u'-' || text[exponent] == u'+'))
            power.push_back(static_cast<char>(text[exponent++]));
        // An "e" without digits after it is left out of the number, so "3e" and "3e+" both read as
        // 3.
        if (TakeDigits(text, exponent, power) > 0)
            number += power;
    }
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        return OutOfRangeValue(number, negative);
    return negative ? -value : value;
}

CWString rg_TavenorPaiXuWenBenZuLei::PinyinKey(const CWString& text)
{
    return Pinyin.Convert(text, 0, 0, CWString(), rg_TavenorHanZiPinYinLei::Replace, u"汉字[拼音]", 100);
}

bool rg_TavenorPaiXuWenBenZuLei::KeyLess(const CWString& a, const CWString& b)
{
    switch (SortMode) {
    case ByText:
        return a.Compare(b) < 0;
    case ByLeadingNumber:
        return TextToNumber(a) < TextToNumber(b);
    case ByDateTime:
        return DateTimeKey(a) < DateTimeKey(b);
    case ByTruth:
        return !TextToBool(a) && TextToBool(b);
    case ByNumberInText:
        return NumberInText(a, ModeArgument) < NumberInText(b, ModeArgument);
    case ByUtf8Length:
        return Utf8Length(a) < Utf8Length(b);
    case ByLength:
        return a.Length() < b.Length();
    case ByExtension:
        return GetPathExtension(a).Compare(GetPathExtension(b)) < 0;
    case ByPinyin:
        return PinyinKey(a).Compare(PinyinKey(b)) < 0;
    default:
        return false;
    }
}

int32_t rg_TavenorPaiXuWenBenZuLei::Compare(const CWString& a, const CWString& b)
{
    // Any other mode gives 0 for every pair, so InsertSorted appends each text and the input order
    // is kept.
    if (SortMode < ByText || SortMode > ByPinyin)
        return 0;
    int32_t less = KeyLess(a, b) ? 1 : 0;
    // When ascending, equal keys give 0, so a new text goes behind its equals. When descending,
    // equal keys give 1, so it goes before them. An Ascending other than 0 or 1 never matches and
    // always gives 0.
    return less == Ascending ? 1 : 0;
}

void rg_TavenorPaiXuWenBenZuLei::InsertSorted(int32_t lastIndex, const CWString& text)
{
    int32_t low = 0;
    int32_t high = std::min(lastIndex, Items.Count() - 1);
    if (high < 0) {
        Items.Insert(0, text);
        return;
    }
    int32_t count = high - low + 1;
    int32_t middle = count / 2;
    // Each pass keeps at least one candidate: a count of 3 leaves 1, and a count of 4 leaves 2 or
    // 1. That keeps Items[low] below in range.
    while (count > 2) {
        if (Compare(text, Items[middle]) == 1)
            high = middle - 1;
        else
            low = middle + 1;
        count = high - low + 1;
        middle = low + count / 2;
    }
    // As a trace, descending by length over lengths 5, 3, 1, a text of length 3 first meets
    // Items[1]: 3 < 3 is false, Compare gives 1 and high becomes 0. Against Items[0] Compare gives
    // 0, so at stays 1 and the text goes before the existing 3.
    int32_t at = high + 1;
    if (Compare(text, Items[low]) == 1)
        at = low;
    else if (count == 2 && Compare(text, Items[high]) == 1)
        at = high;
    Items.Insert(at, text);
}

void rg_TavenorPaiXuWenBenZuLei::Sort(rg_WenBenShuZuLei& array)
{
    Ascending = 0;
    SortMode = ByLength;
    ModeArgument = 0;
    Items.Clear();
    if (array.IsEmpty())
        return;
    Items.Items().reserve(static_cast<size_t>(array.Count()));
    Items.Add(array[0]);
    for (int32_t index = 1; index < array.Count(); ++index)
        InsertSorted(Items.Count() - 1, array[index]);
    // Moves the sorted storage back to the caller's array. Clear then leaves Items empty, whatever
    // the move left behind.
    array.Items() = std::move(Items.Items());
    Items.Clear();
}
