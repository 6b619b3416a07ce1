#include "engine/LineHeads.h"

#include "engine/ParagraphText.h"
#include "text/MarkerText.h"
#include "text/TextFunctions.h"

#include <array>

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";
constexpr std::u16string_view kChineseDigits = u"零一二三四五六七八九";

struct Place {
    int32_t size;
    std::u16string_view unit;
};
constexpr std::array<Place, 4> kPlaces = { { { 1000, u"千" }, { 100, u"百" }, { 10, u"十" }, { 1, u"" } } };
constexpr std::array<Place, 3> kGroups = { { { 100000000, u"亿" }, { 10000, u"万" }, { 1, u"" } } };

// 1..9999 digit by digit; one 零 stands for each run of zeros inside, none
// for the zeros at the end.
CWString ChineseNumeralsBelowTenThousand(int32_t number)
{
    CWString text;
    bool zeroPending = false;
    for (const Place& place : kPlaces) {
        int32_t digit = number / place.size % 10;
        if (digit == 0) {
            zeroPending = !text.IsEmpty();
            continue;
        }
        if (zeroPending)
            text += kChineseDigits[0];
        text += kChineseDigits[static_cast<size_t>(digit)];
        text += place.unit;
        zeroPending = false;
    }
    return text;
}

CWString SeriesSymbol(std::u16string_view series, int32_t number)
{
    int32_t length = static_cast<int32_t>(series.size());
    int32_t index = ((number - 1) % length + length) % length;
    return CWString(series.substr(static_cast<size_t>(index), 1));
}

struct Placeholder {
    std::u16string_view name;
    CWString (*spell)(int32_t);
};

// In the order in which a format is searched for them.
constexpr std::array<Placeholder, 7> kPlaceholders = { {
    { u"[数字]", [](int32_t n) { return CWString::FromInt(n); } },
    { u"[中文数字]", [](int32_t n) { return NumberToChineseNumerals(n); } },
    { u"[点号数字]", [](int32_t n) { return SeriesSymbol(DottedNumberSeries, n); } },
    { u"[括号数字]", [](int32_t n) { return SeriesSymbol(ParenNumberSeries, n); } },
    { u"[括号中文数字]", [](int32_t n) { return SeriesSymbol(ParenChineseNumberSeries, n); } },
    { u"[圆圈数字]", [](int32_t n) { return SeriesSymbol(CircledNumberSeries, n); } },
    { u"[罗马数字]", [](int32_t n) { return SeriesSymbol(RomanNumberSeries, n); } },
} };

// How every paragraph of one call is treated.
struct LineHeadStyle {
    bool numbered;
    bool deleteLeadingBlanks;
    CWString indent;
};

void ReplaceAt(CWString& text, int32_t at, int32_t length, std::u16string_view replacement)
{
    if (at >= 0)
        text.Units().replace(static_cast<size_t>(at), static_cast<size_t>(length), replacement);
}

void ReplaceFirst(CWString& text, const CWString& search, std::u16string_view replacement)
{
    ReplaceAt(text, text.Find(search), search.Length(), replacement);
}

// A run is a number when it holds a symbol numeral, or a numeral together
// with numbering punctuation: blanks alone, "2023" or a lone ">" are not.
bool IsNumbering(const CWString& run)
{
    if (ContainsAnyChar(run, SymbolNumeralChars))
        return true;
    return ContainsAnyChar(run, NumeralChars) && ContainsAnyChar(run, NumberingPunctuation);
}

// When the text before `anchor` is an image tag, puts a line break behind it,
// so the image no longer shares its line with the text that follows.
void BreakAfterImageTag(CWString& paragraph, const CWString& anchor, std::u16string_view tagTail)
{
    rg_ZhengShuLei position;
    CWString tag = TextBetweenMarkers(paragraph, u"<", anchor, position, 1, 1, 0, 0);
    if (tag.Left(3).MakeLower() != CWString(u"img"))
        return;
    paragraph = ReplaceText(paragraph, tag, tag + tagTail, -1);
}

bool HasVisibleChar(const CWString& text)
{
    return FirstVisibleCharRegex().Replace(text, CWString()) != text;
}

// The number is written as it is: a "$" in it must not act as a reference.
CWString NumberBeforeFirstGroup(const CWString& number)
{
    return ReplaceText(number, u"$", u"$$", -1) + u"$1";
}

// Replaces the paragraph's first leading number, if it has one.
bool ReplaceNumberingHead(CWString& paragraph, const CWString& number, const LineHeadStyle& style,
    rg_TavenorZhengZeBiaoDaShiLei& heads)
{
    int32_t count = heads.Execute(paragraph);
    for (int32_t i = 0; i < count; ++i) {
        CWString head = heads.GetMatch(i);
        if (!IsNumbering(head))
            continue;
        bool afterTag = head.StartsWith(u">");
        if (afterTag)
            BreakAfterImageTag(paragraph, head, u"><br /");
        CWString replacement;
        if (style.deleteLeadingBlanks) {
            replacement = afterTag ? CWString(u">") : CWString();
        } else {
            CWString numeral = TrimmedCopy(afterTag ? head.Mid(1) : head);
            replacement = ReplaceText(head, numeral, u"", -1);
        }
        if (style.numbered)
            replacement += style.indent + number;
        ReplaceFirst(paragraph, head, replacement);
        return true;
    }
    return false;
}

// A text between a ">" and the next "<", and where it begins.
struct TextNode {
    int32_t start = -1;
    CWString text;
};

// The first text between tags that has a visible character; none (start -1)
// when the paragraph has no such text.
TextNode FirstVisibleNode(const CWString& paragraph)
{
    rg_ZhengShuLei at;
    while (at.Value >= 0) {
        rg_ZhengShuShuZuLei tagEnds;
        CWString node = TextBetweenMarkers(paragraph, u">", u"<", at, 0, 1, 0, 0, &tagEnds);
        if (!node.IsEmpty() && HasVisibleChar(node))
            return { tagEnds[0] + 1, node };
    }
    return {};
}

// When the tag that ends right before the node is an image tag, puts a line
// break behind it (and behind every copy of it). The tag is found from where
// the node lies, never by its text, which may also stand inside a tag.
bool BreakAfterImageTagBefore(CWString& paragraph, const TextNode& node)
{
    int32_t open = paragraph.Left(node.start).FindLast(u"<");
    CWString tag = open < 0 ? CWString() : paragraph.Mid(open + 1, node.start - open - 1);
    if (tag.Left(3).MakeLower() != CWString(u"img"))
        return false;
    paragraph = ReplaceText(paragraph, tag, tag + u"<br />", -1);
    return true;
}

// Puts the number before the first visible text between tags, in its place,
// or before the whole line when it has none. False for a blank paragraph
// that keeps no number.
bool PutNumberBeforeText(CWString& paragraph, const CWString& number, const LineHeadStyle& style)
{
    TextNode node = FirstVisibleNode(paragraph);
    if (node.start >= 0) {
        if (BreakAfterImageTagBefore(paragraph, node))
            node = FirstVisibleNode(paragraph);
        CWString replacement = node.text;
        if (style.numbered)
            replacement = FirstVisibleCharRegex().Replace(node.text, NumberBeforeFirstGroup(number));
        if (style.deleteLeadingBlanks)
            TrimText(replacement, 0);
        if (style.numbered)
            replacement = style.indent + replacement;
        ReplaceAt(paragraph, node.start, node.text.Length(), replacement);
        return true;
    }
    if (style.deleteLeadingBlanks)
        TrimText(paragraph, 0);
    if (!style.numbered)
        return true;
    if (IsBlankParagraph(paragraph))
        return false;
    paragraph = style.indent + number + paragraph;
    return true;
}

}

const rg_TavenorZhengZeBiaoDaShiLei& NumberingHeadRegex()
{
    static const rg_TavenorZhengZeBiaoDaShiLei regex = [] {
        rg_TavenorZhengZeBiaoDaShiLei created;
        created.Create(CWString(NumberingHeadPattern), 1);
        return created;
    }();
    return regex;
}

CWString NumberToChineseNumerals(int32_t number)
{
    if (number < 1)
        return CWString(kChineseDigits.substr(0, 1));
    CWString text;
    bool zeroPending = false;
    for (const Place& group : kGroups) {
        int32_t value = number / group.size % 10000;
        if (value == 0) {
            zeroPending = zeroPending || !text.IsEmpty();
            continue;
        }
        // A group below a thousand, or one behind an empty group, is read
        // with a 零 before it.
        if (!text.IsEmpty() && (zeroPending || value < 1000))
            text += kChineseDigits[0];
        text += ChineseNumeralsBelowTenThousand(value);
        text += group.unit;
        zeroPending = false;
    }
    return text;
}

CWString FormatLineHeadNumber(const CWString& format, int32_t number)
{
    for (const Placeholder& placeholder : kPlaceholders) {
        int32_t at = format.Find(placeholder.name);
        if (at < 0)
            continue;
        CWString text = format;
        ReplaceAt(text, at, static_cast<int32_t>(placeholder.name.size()), placeholder.spell(number));
        return text;
    }
    return format;
}

void RenumberLineHeads(CWString& text, const rg_WenBenShuZuLei& paragraphs, int32_t operation,
    int32_t deleteLeadingBlanks, int32_t addIndent, CWString& numberFormat, rg_ZhengShuLei& runningNumber)
{
    LineHeadStyle style { operation == ParagraphOperation::LineHeadsNumbered, deleteLeadingBlanks != 0,
        addIndent != 0 ? CWString(LineHeadIndent) : CWString() };
    bool running = !runningNumber.IsNullObject() && runningNumber.Value > 0;
    int32_t number = running ? runningNumber.Value : 1;
    if (style.numbered && numberFormat.IsEmpty())
        numberFormat = CWString(DefaultNumberFormat);
    rg_TavenorZhengZeBiaoDaShiLei heads = NumberingHeadRegex();
    text.Clear();
    for (int32_t i = 0; i < paragraphs.Count(); ++i) {
        CWString paragraph = paragraphs[i];
        CWString numberText = style.numbered ? FormatLineHeadNumber(numberFormat, number) : CWString();
        bool numberUsed = ReplaceNumberingHead(paragraph, numberText, style, heads)
            || PutNumberBeforeText(paragraph, numberText, style);
        text += paragraph;
        if (i + 1 < paragraphs.Count())
            text += kCrLf;
        if (!numberUsed)
            continue;
        ++number;
        if (running)
            runningNumber.Value = number;
    }
}
