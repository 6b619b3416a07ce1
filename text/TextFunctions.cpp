/*
 * Text helpers over the UTF-16 units of CWString: trimming blanks, bounded replacement,
 * case-insensitive list matching, pulling decimal numbers out of text, measuring wrapped height,
 * rounding up and formatting durations. NumbersIn finds each run of digits and dots and
 * LeadingDecimal parses it; CrLfLines cuts text into lines for the height measure; the duration
 * table, RoundToHundredths and GeneralNumberText together build the duration text. The functions
 * share no state and work only on their arguments.
 */
#include "text/TextFunctions.h"

#include "platform/TextOps.h"
#include "text/LineReader.h"
#include "text/TextConverters.h"


#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

void TrimStart(std::u16string& units)
{
    auto first = std::find_if_not(units.begin(), units.end(), IsBlank);
    units.erase(units.begin(), first);
}

void TrimEnd(std::u16string& units)
{
    auto last = std::find_if_not(units.rbegin(), units.rend(), IsBlank);
    // When every unit is blank, the reverse search reaches rend, whose base is begin, so the whole
    // text is erased.
    units.erase(last.base(), units.end());
}

bool IsNumberUnit(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || unit == u'.';
}

// The value of the longest leading part of a run of digits and dots that
// forms a decimal number: "1.2.3" is 1.2, "." is 0.
double LeadingDecimal(std::u16string_view run)
{
    // The cut ends at the second dot or at the end: "1.2.3" keeps "1.2", "12.5" and "12" keep
    // everything.
    size_t end = run.find(u'.');
    if (end != std::u16string_view::npos)
        end = std::min(run.find(u'.', end + 1), run.size());
    else
        end = run.size();
    // Narrowing each unit to char is exact here, because the run holds only ASCII digits and dots.
    std::string number(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(end));
    // A run of dots alone has no digit for from_chars to parse, so it counts as 0.
    if (number.find_first_of("0123456789") == std::string::npos)
        return 0;
    double value = 0;
    auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    (void)rest;
    // A very long run of digits overflows; no sign can precede it, so it becomes positive
    // infinity.
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    return value;
}

std::vector<double> NumbersIn(std::u16string_view text)
{
    std::vector<double> numbers;
    auto at = text.begin();
    // Each maximal run gives exactly one number, and a minus sign is never part of a run:
    // "a-1.2b3" gives 1.2 and 3.
    while ((at = std::find_if(at, text.end(), IsNumberUnit)) != text.end()) {
        auto end = std::find_if_not(at, text.end(), IsNumberUnit);
        numbers.push_back(LeadingDecimal(std::u16string_view(at, end)));
        at = end;
    }
    return numbers;
}

// Lines cut at CR LF with empty ones kept; a text ending in CR LF gets one
// more empty line than the cut gives.
std::vector<std::u16string_view> CrLfLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    if (text.empty())
        return lines;
    size_t start = 0;
    for (size_t at = text.find(kCrLf); at != std::u16string_view::npos; at = text.find(kCrLf, start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + kCrLf.size();
    }
    lines.push_back(text.substr(start));
    // "a\r\n" gives "a", "" and "", so a trailing CR LF costs two rows in
    // MeasureWrappedTextHeight.
    if (text.ends_with(kCrLf))
        lines.emplace_back();
    return lines;
}

// divisor turns the amount of the previous unit into this one; the unit is kept once the amount
// falls below `below`.
struct DurationUnit {
    double divisor;
    double below;
    std::u16string_view name;
};

constexpr std::array<DurationUnit, 7> kDurationUnits { {
    { 1, 1000, u" 毫秒" },
    { 1000, 60, u" 秒" },
    { 60, 60, u" 分" },
    { 60, 24, u" 时" },
    { 24, 30, u" 天" },
    { 30, 12, u" 月" },
    { 12, std::numeric_limits<double>::infinity(), u" 年" },
} };

// Half away from zero; the tolerance keeps 1.005 (stored as 1.00499...) at 1.01.
double RoundToHundredths(double value)
{
    double hundredths = std::fabs(value) * 100;
    double whole = std::trunc(hundredths);
    // The tolerance sends fractions just under one half upward: 2.345 gives 234.5 hundredths,
    // which rounds up to 2.35.
    if (hundredths - whole + 0.000001 >= 0.5)
        whole += 1;
    return std::copysign(whole / 100, value);
}

// Shortest general form with up to 15 significant digits, exponent in capitals.
CWString GeneralNumberText(double value)
{
    // This also catches the negative zero that rounding a tiny negative amount leaves, which would
    // otherwise print as "-0".
    if (std::fabs(value) < 0.000001)
        return CWString(u"0");
    std::array<char, 64> buffer {};
    // 64 bytes hold any 15-digit general form; trailing zeros are dropped, so 1.50 prints as "1.5"
    // and 1e20 as "1E+20".
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    std::u16string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), u'e', u'E');
    return CWString(std::move(text));
}

}

bool IsBlank(char16_t unit)
{
    // Every control unit counts as blank, tab, CR, LF and NUL included.
    return unit <= 0x20 || unit == 0xA0 || unit == 0x3000;
}

void TrimText(CWString& text, int32_t mode)
{
    std::u16string& units = text.Units();
    switch (mode) {
    case 0:
        // Trimming the end first leaves fewer units to shift when the start is erased.
        TrimEnd(units);
        TrimStart(units);
        break;
    case 1:
        TrimStart(units);
        break;
    case 2:
        TrimEnd(units);
        break;
    case 3:
        std::erase_if(units, IsBlank);
        break;
    default:
        break;
    }
}

CWString TrimmedCopy(const CWString& text)
{
    CWString copy(text);
    TrimText(copy, 0);
    return copy;
}

int32_t FirstCharOrSpace(const CWString& text)
{
    // Only the first code unit is returned, so a surrogate pair gives its high surrogate.
    return text.IsEmpty() ? 32 : text[0];
}

CWString ReplaceText(const CWString& text, std::u16string_view search, std::u16string_view replacement, int32_t count)
{
    // An empty search would match at the same place forever without advancing, so it and a count
    // of 0 return the text unchanged.
    if (search.empty() || count == 0)
        return text;
    std::u16string_view source = text;
    std::u16string result;
    result.reserve(source.size());
    size_t copied = 0;
    // The search resumes after the last match in the source, so matches never overlap: "aaa" with
    // "aa" replaced is changed once.
    for (size_t at = source.find(search); at != std::u16string_view::npos && count != 0; at = source.find(search, copied)) {
        result.append(source.substr(copied, at - copied)).append(replacement);
        copied = at + search.size();
        if (count > 0)
            --count;
    }
    result.append(source.substr(copied));
    return CWString(std::move(result));
}

int32_t ContainsAnyListItem(const CWString& text, const CWString& list, const CWString& suffixes, std::u16string_view separators)
{
    if (text.IsEmpty())
        return 0;
    rg_WenBenShuZuLei items = SplitTextByChars(list, separators, true, true);
    // With list "a,b" and suffixes "x|y" the items become "ax", "ay", "bx", "by"; the bare items
    // are no longer looked for.
    if (!suffixes.IsEmpty()) {
        rg_WenBenShuZuLei endings = SplitTextByChars(suffixes, u"|", false, false);
        rg_WenBenShuZuLei combined;
        for (const CWString& item : items) {
            for (const CWString& ending : endings)
                combined.Add(item + ending);
        }
        items = std::move(combined);
    }
    bool found = std::any_of(items.begin(), items.end(),
        [&](const CWString& item) { return !item.IsEmpty() && text.FindNoCase(item) >= 0; });
    return found ? 1 : 0;
}

double NumberInText(std::u16string_view text, int32_t index)
{
    std::vector<double> numbers = NumbersIn(text);
    int64_t count = static_cast<int64_t>(numbers.size());
    // 64-bit arithmetic keeps the most negative index from overflowing; with three numbers, index
    // -1 gives 3, the last.
    int64_t wanted = index < 0 ? int64_t { index } + count + 1 : index;
    if (wanted <= 0 || wanted > count) {
        double sum = 0;
        for (double number : numbers)
            sum += number;
        return sum;
    }
    return numbers[static_cast<size_t>(wanted - 1)];
}

int32_t MeasureWrappedTextHeight(const CWString& text, int32_t width, const rg_TavenorWeiZhiLei* cell)
{
    rg_TavenorWeiZhiLei cellSize;
    if (cell && !cell->IsNullObject())
        cellSize.CopyFrom(*cell);
    else
        cellSize.SetCellSize(6, 12);
    // A box narrower than one cell still shows one column per row.
    int64_t columns = cellSize.Width > 0 ? std::max(width / cellSize.Width, 1) : 1;
    int64_t rows = 0;
    for (std::u16string_view line : CrLfLines(text)) {
        // Widths are counted in ANSI bytes: a CJK character takes two cells.
        int64_t bytes = int64_t { TextToAnsiBytes(line).Size() } + 1;
        rows += (bytes + columns - 1) / columns;
    }
    int64_t height = rows * cellSize.Height;
    // rows times the cell height can pass the int32 range, so it is clamped before narrowing.
    return static_cast<int32_t>(std::clamp<int64_t>(height, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t CeilToInt(double value, int32_t zeroGivesOne)
{
    if (zeroGivesOne != 0 && value == 0)
        return 1;
    // NaN is handled first, because comparing and clamping it gives no usable range.
    if (std::isnan(value))
        return 0;
    // 2.3 gives trunc(3.3) = 3, and an infinity counts as whole and is clamped.
    double result = value == std::trunc(value) ? value : std::trunc(value + 1);
    result = std::clamp<double>(result, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(result);
}

CWString BoolToText(int32_t value)
{
    return CWString(value != 0 ? u"1" : u"0");
}

CWString FormatDuration(int64_t milliseconds)
{
    double amount = static_cast<double>(milliseconds);
    std::u16string_view unit;
    // 90000 ms: 90000 is not below 1000, 90 is not below 60, 1.5 is below 60, so "1.5 分"; a
    // negative amount stays in milliseconds.
    for (const DurationUnit& step : kDurationUnits) {
        amount /= step.divisor;
        unit = step.name;
        if (amount < step.below)
            break;
    }
    return GeneralNumberText(RoundToHundredths(amount)) + unit;
}

void JoinTrimmedLines(CWString& text, std::u16string_view prefix, std::u16string_view suffix)
{
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = text;
    reader.SetSeparators(CWString(), 0);
    CWString joined;
    joined.Units().reserve(text.Units().size());
    CWString line;
    while (reader.Position <= reader.LastIndex) {
        reader.ReadLine(line);
        // A line is dropped only when it is blank once trimmed, but it is appended untrimmed.
        if (TrimmedCopy(line).IsEmpty())
            continue;
        // CR LF goes only between kept lines, never after the last.
        if (!joined.IsEmpty())
            joined += kCrLf;
        joined.Append(prefix).Append(line).Append(suffix);
    }
    text = std::move(joined);
}
