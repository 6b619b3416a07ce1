#include "text/HtmlStripper.h"

#include "platform/Maps.h"
#include "platform/TextOps.h"

#include <algorithm>
#include <string>
#include <string_view>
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

std::u16string CutRanges(std::u16string_view source, Ranges& ranges, std::u16string_view replacement)
{
    SortIntArrayWithPartner(ranges.starts, ranges.lengths);
    std::u16string out;
    out.reserve(source.size());
    size_t next = 0;
    for (int32_t i = 0; i < ranges.starts.Count(); ++i) {
        size_t start = static_cast<size_t>(ranges.starts[i]);
        if (start > next)
            out += source.substr(next, start - next);
        out += replacement;
        next = start + static_cast<size_t>(ranges.lengths[i]);
    }
    if (next < source.size())
        out += source.substr(next);
    return out;
}

std::u16string LowerAscii(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& unit : lower)
        unit = AsciiLower(unit);
    return lower;
}

// Each element from "<name" through the next "</name>". Names are matched
// as given against the lower-cased text, and "<name" also starts longer
// names ("<codex>" for "code").
void FindDroppedElements(std::u16string_view text, const CWString& dropList, Ranges& ranges)
{
    std::u16string lower = LowerAscii(text);
    for (const CWString& name : ListNames(dropList)) {
        std::u16string open = u"<" + name.Units();
        std::u16string close = u"</" + name.Units() + u">";
        size_t from = 0;
        for (;;) {
            size_t start = lower.find(open, from);
            size_t end = start == kNone ? kNone : lower.find(close, start + open.size());
            if (end == kNone)
                break;
            from = end + close.size();
            ranges.Add(start, from - start);
        }
    }
}

// Where the tag opened by the "<" at `open` ends (behind its ">"): at the
// first ">" with no "<" between it and the last "<" seen, so "<a <b> c>" is
// one tag. When no such ">" follows, a stray "<" reaches through the end of
// the first tag behind it; kNone when no tag closes at all.
size_t TagEnd(std::u16string_view text, size_t open)
{
    size_t late = kNone;
    size_t from = open + 1;
    for (;;) {
        size_t close = text.find(u'>', from);
        if (close == kNone)
            return late;
        bool opensInside = text.substr(from, close - from).find(u'<') != kNone;
        from = close + 1;
        if (!opensInside)
            return from;
        if (late == kNone)
            late = from;
    }
}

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
    for (size_t from = 0;;) {
        size_t open = text.find(u'<', from);
        size_t end = open == kNone ? kNone : TagEnd(text, open);
        if (end == kNone)
            return;
        if (filter.Removes(text.substr(open, end - open)))
            ranges.Add(open, end - open);
        from = end;
    }
}

using Range = std::pair<int32_t, int32_t>;

// Of ranges with the same start only the longest stays.
void KeepLongestPerStart(std::vector<Range>& sorted)
{
    size_t kept = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (kept > 0 && sorted[kept - 1].first == sorted[i].first)
            sorted[kept - 1].second = std::max(sorted[kept - 1].second, sorted[i].second);
        else
            sorted[kept++] = sorted[i];
    }
    sorted.resize(kept);
}

// A range that starts inside the one before it, or right at its end, joins it.
void MergeOverlapping(std::vector<Range>& sorted)
{
    size_t kept = 0;
    int64_t end = -1;
    for (size_t i = 0; i < sorted.size(); ++i) {
        auto [start, length] = sorted[i];
        int64_t rangeEnd = int64_t { start } + length;
        if (start > end) {
            sorted[kept++] = sorted[i];
            end = rangeEnd;
        } else if (rangeEnd > end) {
            sorted[kept - 1].second = static_cast<int32_t>(rangeEnd - sorted[kept - 1].first);
            end = rangeEnd;
        }
    }
    sorted.resize(kept);
}

}

void StripHtmlTags(CWString& text, const CWString& removeList, const CWString& keepList, const CWString& dropList,
    const CWString& replacement)
{
    std::u16string& units = text.Units();
    if (!dropList.IsEmpty()) {
        Ranges dropped;
        FindDroppedElements(units, dropList, dropped);
        units = CutRanges(units, dropped, replacement);
    }
    if (removeList.Units() != kTagPassOff) {
        Ranges tags;
        FindTags(units, TagFilter(removeList, keepList), tags);
        units = CutRanges(units, tags, replacement);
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
    std::vector<Range> ranges;
    int32_t count = std::min(starts.Count(), lengths.Count());
    ranges.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        ranges.emplace_back(starts[i], lengths[i]);
    auto byStart = [](const Range& a, const Range& b) { return a.first < b.first; };
    // Stable: of equal starts, the one found first stays first.
    if (!std::is_sorted(ranges.begin(), ranges.end(), byStart))
        std::stable_sort(ranges.begin(), ranges.end(), byStart);
    KeepLongestPerStart(ranges);
    MergeOverlapping(ranges);
    starts.Clear();
    lengths.Clear();
    for (auto [start, length] : ranges) {
        starts.Add(start);
        lengths.Add(length);
    }
}
