/*
 * Finds the text between a start and an end marker: a forward or backward search yields both
 * indexes as a Match, either below 0 meaning no match, and the text between them is cut with the
 * offsets applied. TextBetweenMarkers also records the start index and moves the caller's position
 * past the end marker, and AllTextsBetweenMarkers repeats it until the position turns negative.
 */
#include "text/MarkerText.h"

#include <algorithm>

namespace {

struct MarkerSearch {
    const CWString& text;
    std::u16string_view startMarker;
    std::u16string_view endMarker;
    bool ignoreCase;
};

struct Match {
    int32_t start = -1;
    int32_t end = -1;
};

int32_t Length(std::u16string_view marker)
{
    return static_cast<int32_t>(marker.size());
}

bool Found(const Match& match)
{
    return match.start >= 0 && match.end >= 0;
}

int32_t FindFrom(const MarkerSearch& search, std::u16string_view marker, int32_t from)
{
    return search.ignoreCase ? search.text.FindNoCase(marker, from) : search.text.Find(marker, from);
}

bool UnitsMatch(char16_t a, char16_t b, bool ignoreCase)
{
    return ignoreCase ? AsciiLower(a) == AsciiLower(b) : a == b;
}

// The last occurrence of the marker that lies wholly within the first `limit` units.
int32_t FindLastWithin(const MarkerSearch& search, std::u16string_view marker, int32_t limit)
{
    std::u16string_view head = std::u16string_view(search.text).substr(0, static_cast<size_t>(limit));
    if (marker.size() > head.size())
        return -1;
    // Starts at the last index where the marker still fits and counts down, so the first match is
    // the last one; the post-decrement stops after index 0 without wrapping the unsigned counter.
    for (size_t at = head.size() - marker.size() + 1; at-- > 0;) {
        if (std::equal(marker.begin(), marker.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                [&](char16_t a, char16_t b) { return UnitsMatch(a, b, search.ignoreCase); }))
            return static_cast<int32_t>(at);
    }
    return -1;
}

Match SearchForward(const MarkerSearch& search, int32_t position)
{
    Match match;
    // An empty start marker always gives index 0, whatever the position.
    match.start = search.startMarker.empty() ? 0 : FindFrom(search, search.startMarker, position);
    if (match.start < 0)
        return match;
    match.end = search.endMarker.empty() ? search.text.Length()
                                         : FindFrom(search, search.endMarker, match.start + Length(search.startMarker));
    return match;
}

Match SearchBackward(const MarkerSearch& search, int32_t position)
{
    Match match;
    match.end = search.endMarker.empty() ? search.text.Length() : FindFrom(search, search.endMarker, position);
    if (match.end < 0)
        return match;
    if (search.startMarker.empty())
        match.start = 0;
    else if (match.end > 0)
        match.start = FindLastWithin(search, search.startMarker, match.end - 1);
    // A start before the search position counts as no match, including an empty start marker's 0
    // when the position is above 0.
    if (match.start < position)
        match.start = -1;
    return match;
}

CWString Cut(const CWString& text, int64_t from, int64_t to)
{
    int64_t length = text.Length();
    // Offsets can push either bound outside the text; int64_t keeps index plus offset from
    // overflowing.
    from = std::clamp<int64_t>(from, 0, length);
    to = std::clamp<int64_t>(to, 0, length);
    if (to <= from)
        return CWString();
    return text.Mid(static_cast<int32_t>(from), static_cast<int32_t>(to - from));
}

}

CWString TextBetweenMarkers(const CWString& text, std::u16string_view startMarker, std::u16string_view endMarker,
    rg_ZhengShuLei& position, int32_t backward, int32_t ignoreCase, int32_t startOffset, int32_t endOffset,
    rg_ZhengShuShuZuLei* startPositions)
{
    MarkerSearch search { text, startMarker, endMarker, ignoreCase != 0 };
    // A negative position, such as kNothingFound, searches from the start.
    int32_t from = std::max(position.Value, 0);
    Match match = backward != 0 ? SearchBackward(search, from) : SearchForward(search, from);
    if (!Found(match)) {
        position.Value = kNothingFound;
        return CWString();
    }
    if (startPositions && !startPositions->IsNullObject())
        startPositions->Add(match.start);
    // Example: in "a[bc]d" with "[" and "]" from 0, start is 1 and end 4; the position becomes 5
    // and the cut runs from 2 to 4, giving "bc", or "[bc]" with offsets -1 and 1.
    position.Value = match.end + Length(endMarker);
    return Cut(text, int64_t { match.start } + Length(startMarker) + startOffset, int64_t { match.end } + endOffset);
}

void AllTextsBetweenMarkers(rg_WenBenShuZuLei& result, const CWString& text, std::u16string_view startMarker,
    std::u16string_view endMarker, rg_ZhengShuLei* position, int32_t startOffset, int32_t endOffset,
    rg_ZhengShuShuZuLei* startPositions)
{
    if (startPositions)
        startPositions->Clear();
    result.Clear();
    rg_ZhengShuLei ownPosition;
    rg_ZhengShuLei& at = position && !position->IsNullObject() ? *position : ownPosition;
    while (at.Value >= 0) {
        CWString piece = TextBetweenMarkers(text, startMarker, endMarker, at, 0, 1, startOffset, endOffset, startPositions);
        // An empty piece is dropped after its start index was added, so startPositions can hold
        // more entries than result.
        if (!piece.IsEmpty())
            result.Add(std::move(piece));
        if (startMarker.empty())
            break;
    }
}
