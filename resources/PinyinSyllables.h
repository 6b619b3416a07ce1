#pragma once

#include <span>
#include <string_view>

// The syllables that the packed pinyin readings point into, by row. The
// toneless table writes u-umlaut as v ("lv"); the toned one carries the tone
// marks, the neutral tone none ("de").
extern const std::span<const std::u16string_view> TonelessSyllableTable;
extern const std::span<const std::u16string_view> TonedSyllableTable;
