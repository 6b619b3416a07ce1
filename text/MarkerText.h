#pragma once

#include "platform/Arrays.h"
#include "platform/BoxedInt.h"
#include "platform/CWString.h"

#include <cstdint>
#include <string_view>

// The search position value that means nothing (more) was found.
inline constexpr int32_t kNothingFound = -2;

// The text between a start and an end marker, searched from `position`, which
// moves behind the end marker (kNothingFound when there is no match). An
// empty start marker stands for the text's start, an empty end marker for its
// end. Backward: the end marker is found first and the start marker is the
// last one ending at least one unit before it. The offsets widen (negative
// start, positive end) or narrow the cut; the result is clamped to the text.
// When given, `startPositions` receives the start marker's index.
CWString TextBetweenMarkers(const CWString& text, std::u16string_view startMarker, std::u16string_view endMarker,
    rg_ZhengShuLei& position, int32_t backward, int32_t ignoreCase, int32_t startOffset, int32_t endOffset,
    rg_ZhengShuShuZuLei* startPositions = nullptr);

// Every non-empty text between the markers, searched forward ignoring ASCII
// case, from `position` (absent: 0; below 0: nothing). An empty start marker
// would find the same text again and again, so it gives at most one text.
void AllTextsBetweenMarkers(rg_WenBenShuZuLei& result, const CWString& text, std::u16string_view startMarker,
    std::u16string_view endMarker, rg_ZhengShuLei* position, int32_t startOffset, int32_t endOffset,
    rg_ZhengShuShuZuLei* startPositions = nullptr);
