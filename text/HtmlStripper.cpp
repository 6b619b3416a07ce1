#include "text/HtmlStripper.h"

#include "platform/Maps.h"
#include "platform/TextOps.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr std::u16string_view kTagPassOff = u"-1";
constexpr size_t kNone = std::u16string_view::npos;

rg_WenBenShuZuLei ListNames(const CWString& list) { return SplitTextByString(list, u",", true, true); }

rg_WenBenHaXiJi NameSet(const CWString& list)
{
    rg_WenBenHaXiJi names;
    for (const CWString& name : ListNames(list))
        names.Insert(name);
    return names;
}

// Pieces of the text to cut out, collected first and applied in one sweep.
struct Ranges {
    rg_ZhengShuShuZuLei starts;
    rg_ZhengShuShuZuLei lengths;

    void Add(size_t start, size_t length)
    {
        starts.Add(static_cast<int32_t>(start));
        lengths.Add(static_cast<int32_t>(length));
    }
};

// Writes the source without the ranges, each replaced, to `out` and returns
// the units written. `out` may be the source itself when no replacement is
// longer than its range: the writing never overtakes the reading.
size_t WriteCut(char16_t* out, std::u16string_view source, const Ranges& ranges, std::u16string_view replacement)
{
    size_t written = 0;
    auto put = [&](const char16_t* units, size_t count) {
        std::char_traits<char16_t>::move(out + written, units, count);
        written += count;
    };
    size_t next = 0;
    for (int32_t i = 0; i < ranges.starts.Count(); ++i) {
        size_t start = static_cast<size_t>(ranges.starts[i]);
        if (start > next)
            put(source.data() + next, start - next);
        put(replacement.data(), replacement.size());
        next = start + static_cast<size_t>(ranges.lengths[i]);
    }
    if (next < source.size())
        put(source.data() + next, source.size() - next);
    return written;
}

// Rewrites the text in place when it can, which spares a second buffer as
// large as the text.
void CutRanges(std::u16string& text, Ranges& ranges, std::u16string_view replacement)
{
    SortIntArrayWithPartner(ranges.starts, ranges.lengths);
    bool fits = std::all_of(ranges.lengths.begin(), ranges.lengths.end(),
        [&](int32_t length) { return static_cast<size_t>(length) >= replacement.size(); });
    if (fits) {
        text.resize(WriteCut(text.data(), text, ranges, replacement));
        return;
    }
    std::u16string out(text.size() + static_cast<size_t>(ranges.starts.Count()) * replacement.size(), u'\0');
    out.resize(WriteCut(out.data(), text, ranges, replacement));
    text = std::move(out);
}

// Whether the text, with A-Z lower-cased, holds the needle at `at`.
bool HoldsLowered(std::u16string_view text, size_t at, std::u16string_view needle)
{
    if (text.size() - at < needle.size())
        return false;
    for (size_t i = 0; i < needle.size(); ++i) {
        if (AsciiLower(text[at + i]) != needle[i])
            return false;
    }
    return true;
}

// Each element runs from "<name" through the next "</name>". Names are
// matched as given against the text with A-Z lower-cased, so only lower-case
// names take effect, and "<name" also starts longer names ("<codex>" for
// "code"). One pass over the "<" of the text serves every name.
void FindDroppedElements(std::u16string_view text, const rg_WenBenShuZuLei& names, Ranges& ranges)
{
    struct Element {
        std::u16string open;
        std::u16string close;
        size_t from = 0;
        size_t start = kNone;
    };
    std::vector<Element> elements;
    for (const CWString& name : names)
        elements.push_back({ u"<" + name.Units(), u"</" + name.Units() + u">" });
    for (size_t at = text.find(u'<'); at != kNone; at = text.find(u'<', at + 1)) {
        for (Element& element : elements) {
            if (at < element.from)
                continue;
            if (element.start == kNone) {
                if (HoldsLowered(text, at, element.open)) {
                    element.start = at;
                    element.from = at + element.open.size();
                }
            } else if (HoldsLowered(text, at, element.close)) {
                element.from = at + element.close.size();
                ranges.Add(element.start, element.from - element.start);
                element.start = kNone;
            }
        }
    }
}

// Finds where tags end. A tag ends at the first ">" with no "<" between it
// and the last "<" seen, so "<a <b> c>" is one tag. A stray "<" therefore
// reaches through the next ">" that follows a stretch free of "<" (after
// ordinary tags that can be far away), or, when there is none, through the
// end of the first tag behind it. Tags are looked up in text order and a
// search that found no such ">" is remembered, so the text is scanned once
// however many stray "<" it holds.
class TagScanner {
public:
    explicit TagScanner(std::u16string_view text) : m_text(text) { }

    // Behind the ">" that ends the tag opened at `open`; kNone when none does.
    size_t TagEnd(size_t open)
    {
        Close close = NextClose(open + 1);
        if (close.at == kNone || close.bare)
            return close.at == kNone ? kNone : close.at + 1;
        size_t bare = BareCloseAfter(close.at);
        return (bare == kNone ? close.at : bare) + 1;
    }

private:
    // The first ">" from a position on, and whether no "<" comes before it.
    struct Close {
        size_t at;
        bool bare;
    };

    Close NextClose(size_t from) const
    {
        for (size_t at = from; at < m_text.size(); ++at) {
            if (m_text[at] == u'>')
                return { at, true };
            if (m_text[at] == u'<')
                return { m_text.find(u'>', at), false };
        }
        return { kNone, false };
    }

    // The first ">" behind the ">" at `close` whose stretch from the ">"
    // before it holds no "<".
    size_t BareCloseAfter(size_t close)
    {
        if (m_noBareCloseAfter != kNone && close > m_noBareCloseAfter)
            return kNone;
        for (size_t from = close + 1;;) {
            Close next = NextClose(from);
            if (next.at == kNone)
                m_noBareCloseAfter = close;
            if (next.at == kNone || next.bare)
                return next.at;
            from = next.at + 1;
        }
    }

    std::u16string_view m_text;
    size_t m_noBareCloseAfter = kNone;
};

class TagFilter {
public:
    TagFilter(const CWString& removeList, const CWString& keepList)
        : m_byRemoveList(!removeList.IsEmpty()), m_remove(NameSet(removeList)), m_keep(NameSet(keepList)) { }

    bool Removes(std::u16string_view tag) const
    {
        if (!m_byRemoveList && m_keep.IsEmpty())
            return true;
        CWString name(tag);
        NormalizeTagText(name.MakeLower());
        return m_byRemoveList ? m_remove.Contains(name) : !m_keep.Contains(name);
    }

private:
    bool m_byRemoveList;
    rg_WenBenHaXiJi m_remove;
    rg_WenBenHaXiJi m_keep;
};

void FindTags(std::u16string_view text, const TagFilter& filter, Ranges& ranges)
{
    TagScanner scanner(text);
    for (size_t from = 0;;) {
        size_t open = text.find(u'<', from);
        size_t end = open == kNone ? kNone : scanner.TagEnd(open);
        if (end == kNone)
            return;
        if (filter.Removes(text.substr(open, end - open)))
            ranges.Add(open, end - open);
        from = end;
    }
}

// Ranges as two parallel arrays of starts and lengths.
struct RangeArrays {
    std::vector<int32_t>& starts;
    std::vector<int32_t>& lengths;

    void Keep(size_t count)
    {
        starts.resize(count);
        lengths.resize(count);
    }
};

// Stable, so of equal starts the one found first stays first. Ranges found
// in text order are sorted already.
void SortByStart(RangeArrays ranges)
{
    if (std::is_sorted(ranges.starts.begin(), ranges.starts.end()))
        return;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(ranges.starts.size());
    for (size_t i = 0; i < ranges.starts.size(); ++i)
        pairs.emplace_back(ranges.starts[i], ranges.lengths[i]);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < pairs.size(); ++i)
        std::tie(ranges.starts[i], ranges.lengths[i]) = pairs[i];
}

// Of sorted ranges with the same start only the longest stays.
void KeepLongestPerStart(RangeArrays ranges)
{
    size_t kept = 0;
    for (size_t i = 0; i < ranges.starts.size(); ++i) {
        if (kept > 0 && ranges.starts[kept - 1] == ranges.starts[i]) {
            ranges.lengths[kept - 1] = std::max(ranges.lengths[kept - 1], ranges.lengths[i]);
        } else {
            ranges.starts[kept] = ranges.starts[i];
            ranges.lengths[kept++] = ranges.lengths[i];
        }
    }
    ranges.Keep(kept);
}

// A sorted range that starts inside the one before it, or right at its end,
// joins it.
void MergeOverlapping(RangeArrays ranges)
{
    size_t kept = 0;
    int64_t end = -1;
    for (size_t i = 0; i < ranges.starts.size(); ++i) {
        int32_t start = ranges.starts[i];
        int64_t rangeEnd = int64_t { start } + ranges.lengths[i];
        if (start > end) {
            ranges.starts[kept] = start;
            ranges.lengths[kept++] = ranges.lengths[i];
            end = rangeEnd;
        } else if (rangeEnd > end) {
            ranges.lengths[kept - 1] = static_cast<int32_t>(rangeEnd - ranges.starts[kept - 1]);
            end = rangeEnd;
        }
    }
    ranges.Keep(kept);
}

}

void StripHtmlTags(CWString& text, const CWString& removeList, const CWString& keepList, const CWString& dropList,
    const CWString& replacement)
{
    // Everything the passes need is taken before the text changes, in case a
    // list or the replacement is the text itself.
    const std::u16string replacementUnits = replacement.Units();
    const bool tagPass = removeList.Units() != kTagPassOff;
    const TagFilter filter(removeList, keepList);
    const bool dropPass = !dropList.IsEmpty();
    const rg_WenBenShuZuLei dropNames = ListNames(dropList);
    std::u16string& units = text.Units();
    if (dropPass) {
        Ranges dropped;
        FindDroppedElements(units, dropNames, dropped);
        CutRanges(units, dropped, replacementUnits);
    }
    if (tagPass) {
        Ranges tags;
        FindTags(units, filter, tags);
        CutRanges(units, tags, replacementUnits);
    }
}

void NormalizeTagText(CWString& tagText)
{
    tagText.ReplaceText(u"\r", u" ");
    tagText.ReplaceText(u"\n", u" ");
    tagText.ReplaceText(u"/", u"");
    int32_t open = tagText.Find(u'<');
    int32_t nameEnd = tagText.Find(u' ');
    if (nameEnd < 0)
        nameEnd = tagText.Find(u'>');
    if (nameEnd < 0)
        nameEnd = tagText.Length() + 1;
    tagText = tagText.Mid(open + 1, std::max(nameEnd - open - 1, 0));
}

void SortIntArrayWithPartner(rg_ZhengShuShuZuLei& starts, rg_ZhengShuShuZuLei& lengths)
{
    RangeArrays ranges { starts.Items(), lengths.Items() };
    ranges.Keep(std::min(ranges.starts.size(), ranges.lengths.size()));
    SortByStart(ranges);
    KeepLongestPerStart(ranges);
    MergeOverlapping(ranges);
}
