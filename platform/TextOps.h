#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"

#include <initializer_list>

// Cuts the text at every occurrence of any of the separator characters, or
// of the delimiter text. With `trim`, each piece loses code points 0-32 at
// both ends; with `dropEmpty`, pieces that are (then) empty are left out.
// An empty text gives no pieces.
rg_WenBenShuZuLei SplitTextByChars(const CWString& text, std::u16string_view separators, bool trim, bool dropEmpty);
rg_WenBenShuZuLei SplitTextByString(const CWString& text, std::u16string_view delimiter, bool trim, bool dropEmpty);

// The text without code points 0-32 at either end.
CWString TrimControlAndSpace(std::u16string_view text);

// The value at the index, clamped: a negative index gives the first value, an
// index past the end the last. No values give an empty text or 0.
CWString PickText(int32_t index, std::initializer_list<CWString> values);
int32_t PickInt(int32_t index, std::initializer_list<int32_t> values);
