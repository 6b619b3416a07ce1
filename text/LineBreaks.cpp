#include "text/LineBreaks.h"

#include "platform/Random.h"
#include "text/PathFunctions.h"
#include "text/Random.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Line ends that are not part of a CR LF pair; each needs one unit added.
// Written without early exits, and counting each block in 16-bit lanes that
// cannot overflow, so that the compiler vectorises it.
size_t CountLoneLineEnds(std::u16string_view units)
{
    if (units.empty())
        return 0;
    constexpr size_t kBlock = 16384;
    const char16_t* data = units.data();
    const size_t last = units.size() - 1;
    size_t lone = (data[last] == u'\r') | (data[last] == u'\n');
    for (size_t start = 0; start < last; start += kBlock) {
        const size_t stop = std::min(last, start + kBlock);
        uint16_t ends = 0;
        uint16_t pairs = 0;
        for (size_t i = start; i < stop; ++i) {
            uint16_t cr = data[i] == u'\r';
            ends += cr | (data[i] == u'\n');
            pairs += cr & (data[i + 1] == u'\n');
        }
        lone += size_t { ends } - 2 * size_t { pairs };
    }
    return lone;
}

// Copies the units before the next CR or LF and moves both pointers up to
// it. Four units go at once as a 64-bit word: a lane equal to CR or LF turns
// into a zero lane under the XOR, and the lowest lane that the zero test
// flags is always exact. A word is stored whole before it is tested; `out`
// has room for it, since at least as many units are still to be written as
// remain to be read.
void CopyToLineEnd(const char16_t*& at, const char16_t* end, char16_t*& out)
{
    static_assert(std::endian::native == std::endian::little, "lanes are read in little-endian order");
    constexpr uint64_t kLanes = 0x0001000100010001u;
    constexpr uint64_t kLaneHighBits = kLanes << 15;
    constexpr uint64_t kCrLanes = kLanes * u'\r';
    constexpr uint64_t kLfLanes = kLanes * u'\n';
    auto zeroLanes = [](uint64_t word) { return (word - kLanes) & ~word & kLaneHighBits; };
    while (end - at >= 4) {
        uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        std::memcpy(out, &word, sizeof word);
        uint64_t found = zeroLanes(word ^ kCrLanes) | zeroLanes(word ^ kLfLanes);
        if (found != 0) {
            int lane = std::countr_zero(found) / 16;
            at += lane;
            out += lane;
            return;
        }
        at += 4;
        out += 4;
    }
    while (at < end && *at != u'\r' && *at != u'\n')
        *out++ = *at++;
}

// Every line end (CR LF, a lone CR, a lone LF) written as CR LF.
std::u16string WithCrLfLineEnds(std::u16string_view units, size_t lone)
{
    std::u16string result(units.size() + lone, u'\0');
    char16_t* out = result.data();
    const char16_t* at = units.data();
    const char16_t* end = at + units.size();
    while (true) {
        CopyToLineEnd(at, end, out);
        if (at == end)
            break;
        *out++ = u'\r';
        *out++ = u'\n';
        bool crLf = *at == u'\r' && at + 1 < end && at[1] == u'\n';
        at += crLf ? 2 : 1;
    }
    return result;
}

constexpr std::u16string_view kParagraphBreak = u"\r\n\r\n";
constexpr std::u16string_view kParagraphOpen = u"<p>";
constexpr std::u16string_view kParagraphIndent = u"\u3000\u3000";
constexpr std::u16string_view kSentenceJoiner = u"\uFF0C";
constexpr std::u16string_view kParagraphEnd = u"\u3002";
constexpr std::u16string_view kParagraphClose = u"</p>";
// Room reserved per item, so that many short sentences do not reallocate.
constexpr size_t kUnitsPerItem = 7;

struct ItemRules {
    int32_t baseNames;
    int32_t trim;
    int32_t minLength;
    int32_t maxLength;
    int32_t truncate;
};

// The item as it is joined, or false when it is left out.
bool PrepareItem(const ItemRules& rules, CWString& item)
{
    if (rules.baseNames != 0)
        item = GetPathBaseName(item);
    if (rules.trim != 0)
        TrimText(item, 0);
    if (rules.minLength > 0 && item.Length() < rules.minLength)
        return false;
    if (rules.maxLength > 0 && item.Length() > rules.maxLength) {
        if (rules.truncate == 0)
            return false;
        item = item.Left(rules.maxLength);
    }
    return true;
}

class ParagraphBuilder {
public:
    ParagraphBuilder(CWString& result, int32_t wrap) : m_result(result), m_wrap(wrap != 0) { }

    bool IsOpen() const { return m_size != 0; }
    void Open(int32_t size) { m_size = size; }

    void AddSentence(const CWString& sentence)
    {
        if (sentence.IsEmpty())
            return;
        if (m_placed == 0) {
            if (!m_result.IsEmpty())
                m_result += kParagraphBreak;
            if (m_wrap)
                m_result += kParagraphOpen;
            m_result += kParagraphIndent;
        } else {
            m_result += kSentenceJoiner;
        }
        m_result += sentence;
        if (++m_placed == m_size)
            Close();
    }

    void CloseUnfinished()
    {
        if (m_size != 0 && m_placed != 0)
            Close();
    }

private:
    void Close()
    {
        m_result += kParagraphEnd;
        if (m_wrap)
            m_result += kParagraphClose;
        m_size = 0;
        m_placed = 0;
    }

    CWString& m_result;
    bool m_wrap;
    int32_t m_size = 0;
    int32_t m_placed = 0;
};

void DrawJoiner(const rg_WenBenShuZuLei& choices, CWString& joiner)
{
    EnsureRandomSeeded();
    joiner = choices[PlatformRand() % choices.Count()];
}

}

void NormalizeLineBreaks(CWString& text)
{
    size_t lone = CountLoneLineEnds(text.Units());
    if (lone != 0)
        text.Units() = WithCrLfLineEnds(text.Units(), lone);
}

CWString JoinTextsAsParagraphs(const rg_WenBenShuZuLei& items, CWString& joiner, int32_t joinMode, int32_t baseNames,
    int32_t trim, int32_t minLength, int32_t maxLength, int32_t truncate, int32_t paragraphMin, int32_t paragraphMax,
    int32_t wrap, const rg_WenBenShuZuLei& joinerChoices)
{
    CWString result;
    result.Units().reserve(items.Items().size() * kUnitsPerItem);
    const ItemRules rules { baseNames, trim, minLength, maxLength, truncate };
    const bool paragraphs = paragraphMin != 0 && paragraphMax != 0;
    ParagraphBuilder paragraph(result, wrap);
    for (int32_t i = 0; i < items.Count(); ++i) {
        if (!joinerChoices.IsEmpty())
            DrawJoiner(joinerChoices, joiner);
        CWString item = items[i];
        if (!PrepareItem(rules, item))
            continue;
        if (paragraphs && !paragraph.IsOpen())
            paragraph.Open(RandomInRange(paragraphMin, paragraphMax));
        if (paragraph.IsOpen()) {
            paragraph.AddSentence(item);
            continue;
        }
        bool addJoiner = joinMode == 0 ? !result.IsEmpty() && !item.IsEmpty() : i != 0;
        if (addJoiner)
            result += joiner;
        result += item;
    }
    paragraph.CloseUnfinished();
    return result;
}
