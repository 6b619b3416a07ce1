#pragma once

#include "platform/CWString.h"

#include <string_view>

// Where the titles and part names built from a random sentence cut an
// article into sentences.
inline constexpr std::u16string_view kRandomSentenceSeparators = u",\uFF0C\u3002\uFF01!\uFF1F?;\uFF1B\r\n";
// Where a title may go into an article's body: before a line end ("\n"
// stands for CR LF) or a sentence end.
inline constexpr std::u16string_view kTitleInsertionBoundaries = u"\\n|\u3002|. |\uFF1F|?|\uFF01|!";

// One readable sentence of the article, which may be HTML: closing tags end
// a sentence, code, script, style, object, select and button elements are
// ignored. Sentences end at any of the separator characters and are looked
// at in random order; the first of 20 to 100 characters that contains one of
// the "|"-separated words (when words is not empty) is taken. Without one,
// the longer of the last sentence of 10 or more characters with a word and
// the last one looked at (empty when that was over 100 characters). Empty
// when the article holds no sentence.
CWString PickRandomSentence(const CWString& text, const CWString& separators, const CWString& words);

// Inserts the text in front of an occurrence, drawn at random, of one of the
// "|"-separated boundary strings ("\n" stands for CR LF), or at the start
// when the article holds none. Without boundaries it goes to a random place
// outside Latin words and tags. An empty article stays empty.
void InsertAtRandomBoundary(CWString& text, const CWString& insertion, const CWString& boundaries);
