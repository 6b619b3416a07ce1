#pragma once

#include "platform/CWString.h"

#include <cstdint>

// Rebuilds an article, in place, as plain text of sentences: tags become line
// breaks, script-like elements go with their content, and the text is cut at
// sentence ends (with `shortest` also at commas, semicolons and colons). A
// full stop ends a sentence only before a blank or a line end, so numbers
// such as 3.14 stay whole. Sentences shorter than minLength are dropped;
// longer than maxLength they are cut to it (truncate) or dropped; 0 or less
// means no limit. Without a sentence range (either bound 0) the sentences go
// one per line; with one, they are grouped into indented paragraphs of a
// random size in the range, optionally wrapped in "<p>" "</p>".
void ProcessSentences(CWString& text, int32_t shortest, int32_t minLength, int32_t maxLength, int32_t truncate,
    int32_t sentencesMin, int32_t sentencesMax, int32_t wrapParagraphs);
