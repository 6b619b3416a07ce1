#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"

// Turns HTML into plain text, in place. First every element named in the
// drop list goes from its start tag through its end tag; then tags go and the
// text between them stays. Lists are ","-separated names, compared with the
// lower-cased tag, so only lower-case names take effect. A non-empty remove
// list removes only the tags it names; otherwise a non-empty keep list removes
// all but the tags it names; with both empty every tag goes. The remove list
// "-1" leaves the tags alone. Every removed element or tag leaves the
// replacement in its place. An unclosed element or "<" stays.
void StripHtmlTags(CWString& text, const CWString& removeList, const CWString& keepList, const CWString& dropList,
    const CWString& replacement);

// Reduces the text of one tag, as found between "<" and ">", to its name:
// "</div>" gives "div", "<img src=x.png>" gives "img".
void NormalizeTagText(CWString& tagText);

// Sorts the ranges (starts[i], lengths[i]) by start, then merges those that
// overlap or touch, leaving disjoint ranges in ascending order.
void SortIntArrayWithPartner(rg_ZhengShuShuZuLei& starts, rg_ZhengShuShuZuLei& lengths);
