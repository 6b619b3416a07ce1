#pragma once

#include "engine/ParagraphText.h"
#include "platform/BoxedInt.h"
#include "platform/CWString.h"

#include <cstdint>
#include <string_view>

// Where an extracted run of paragraphs begins; any other value works as Start.
namespace ExtractPosition {
inline constexpr int32_t Start = 0;
inline constexpr int32_t Middle = 1;
inline constexpr int32_t End = 2;
inline constexpr int32_t Random = 3;
}

// Reworks an article paragraph by paragraph. A paragraph is a "<p".."</p>"
// block (markers in any case) or a line outside such blocks; blank lines go.
// The result puts CR LF between paragraphs and none behind the last.
//   Shuffle            every paragraph once, in random order
//   ExtractRatio       a run of ratioPercent % of the paragraphs (at least one)
//   ExtractCount       a run of `count` non-blank paragraphs, blank ones
//                      between them carried along; both begin at `position`
//   LineHeads(Numbered) see RenumberLineHeads
//   DropFirst          every paragraph but the first
// Arguments an operation does not use are ignored.
void ProcessParagraphs(CWString& text, int32_t operation, int32_t ratioPercent, int32_t count, int32_t position,
    int32_t deleteLeadingBlanks, int32_t addIndent, CWString& numberFormat, rg_ZhengShuLei& runningNumber);
