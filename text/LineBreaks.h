#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"

#include <cstdint>

// Makes every line end CR LF: a lone CR or a lone LF becomes CR LF, an
// existing CR LF stays, and LF CR becomes two line ends. A text that needs
// no change is left untouched.
void NormalizeLineBreaks(CWString& text);

// Joins the items into one text.
// Plain mode: joinMode 0 puts the joiner only between two non-empty parts,
// any other joinMode before every item but the first (left-out items too).
// Each item may first be reduced to its file base name (baseNames), trimmed
// of blanks (trim), left out when shorter than minLength, and cut to
// maxLength (truncate) or left out when longer (minLength/maxLength > 0).
// Paragraph mode (paragraphMin and paragraphMax both nonzero): each paragraph
// gathers a random number of non-empty items in that range, indented with two
// ideographic spaces, joined by "，", closed by "。", optionally wrapped in
// "<p>" "</p>", and paragraphs are separated by an empty line.
// When joinerChoices is not empty, the joiner is replaced by a random choice
// of it before every item, and the caller's joiner keeps the last one.
CWString JoinTextsAsParagraphs(const rg_WenBenShuZuLei& items, CWString& joiner, int32_t joinMode, int32_t baseNames,
    int32_t trim = 0, int32_t minLength = 0, int32_t maxLength = 0, int32_t truncate = 0, int32_t paragraphMin = 0,
    int32_t paragraphMax = 0, int32_t wrap = 0, const rg_WenBenShuZuLei& joinerChoices = {});
