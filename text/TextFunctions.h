#pragma once

#include "platform/CWString.h"
#include "text/PositionRecord.h"

#include <cstdint>
#include <string_view>

// Blanks: U+0000-U+0020, the no-break space U+00A0 and the ideographic space U+3000.
bool IsBlank(char16_t unit);

// Mode 0 trims blanks at both ends, 1 at the start, 2 at the end, 3 removes
// every blank; any other mode leaves the text alone.
void TrimText(CWString& text, int32_t mode);
CWString TrimmedCopy(const CWString& text);
// The first code unit, or 32 (a space) for an empty text.
int32_t FirstCharOrSpace(const CWString& text);

// Case-sensitive, left to right, never rescanning an inserted replacement.
// count < 0 replaces every occurrence, count > 0 at most that many, 0 none.
CWString ReplaceText(const CWString& text, std::u16string_view search, std::u16string_view replacement, int32_t count);

// 1 when the text contains, ignoring ASCII case, one of the items of `list`
// (cut at any of `separators`, trimmed, empty ones left out), each combined
// with every "|"-separated suffix of `suffixes` when that is not empty; else 0.
int32_t ContainsAnyListItem(const CWString& text, const CWString& list, const CWString& suffixes, std::u16string_view separators);

// The index-th (1-based; negative counts from the end) number made of the
// digits and dots of the text; any other index gives the sum of all numbers.
double NumberInText(std::u16string_view text, int32_t index);

// Pixels that the text needs when wrapped in a box `width` pixels wide, each
// line taking rows of cell-width columns by its size in the ANSI code page.
// Without a cell record a 6 by 12 cell is assumed.
int32_t MeasureWrappedTextHeight(const CWString& text, int32_t width, const rg_TavenorWeiZhiLei* cell = nullptr);

// A whole value as it is, any other value + 1 truncated toward zero; with
// zeroGivesOne, 0 gives 1.
int32_t CeilToInt(double value, int32_t zeroGivesOne);
CWString BoolToText(int32_t value);
// Milliseconds in the largest fitting unit with up to two decimals: "1.5 秒".
CWString FormatDuration(int64_t milliseconds);

// Drops the lines that are blank and joins the others with CR LF, each
// wrapped in the prefix and suffix; the kept lines keep their own blanks.
void JoinTrimmedLines(CWString& text, std::u16string_view prefix, std::u16string_view suffix);
