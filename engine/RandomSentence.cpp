/*
 * Turns an article into plain-text sentences and draws them in the order given by
 * rg_TavenorSuiJiShuBuChongFuLei until one passes the length and word tests. It also places a
 * given text into an article through rg_TavenorCiKuChaRuLei, whose library holds just that text.
 */
#include "engine/RandomSentence.h"

#include "platform/CByteBuffer.h"
#include "platform/TextOps.h"
#include "text/HtmlStripper.h"
#include "text/Random.h"
#include "text/TextFunctions.h"
#include "text/WordListInsertion.h"

namespace {

constexpr int32_t kShortestReadable = 10;
constexpr int32_t kShortestWanted = 20;
constexpr int32_t kLongestWanted = 100;

// The article as plain text in which the text on either side of a closing
// tag never joins into one sentence.
CWString SentenceSource(const CWString& text)
{
    CWString plain = text;
    // A line break before every closing tag stays after stripping, so a separator set holding CR
    // or LF, as kRandomSentenceSeparators does, cuts the text there.
    plain.ReplaceText(u"</", u"\r\n</");
    StripHtmlTags(plain, CWString(), CWString(), u"code,script,style,object,select,button", CWString());
    return plain;
}

}

CWString PickRandomSentence(const CWString& text, const CWString& separators, const CWString& words)
{
    rg_WenBenShuZuLei sentences = SplitTextByChars(SentenceSource(text), separators, true, true);
    rg_TavenorSuiJiShuBuChongFuLei order;
    CWString best;
    CWString current;
    // Draws as many times as there are sentences, each index taken over the whole range.
    for (int32_t draw = 0; draw < sentences.Count(); ++draw) {
        current = sentences[order.Next(0, sentences.Count() - 1)];
        TrimText(current, 0);
        if (current.Length() < kShortestReadable)
            continue;
        if (!words.IsEmpty() && ContainsAnyListItem(current, words, CWString(), u"|") == 0)
            continue;
        // Set after both filters pass but before the length band is checked: a 15-character
        // sentence with a word is kept here even though the loop goes on.
        best = current;
        if (current.Length() < kShortestWanted)
            continue;
        if (current.Length() <= kLongestWanted)
            break;
        // The over-long sentence stays in best, so unless a later draw replaces it, a
        // 120-character sentence is what is returned.
        current.Clear();
    }
    // A later draw skipped only for lacking a word stays in current: a 50-character one then beats
    // a 15-character best.
    return best.Length() > current.Length() ? best : current;
}

void InsertAtRandomBoundary(CWString& text, const CWString& insertion, const CWString& boundaries)
{
    rg_TavenorCiKuChaRuLei inserter;
    inserter.WordLibrary.Add(CByteBuffer::FromTextChars(insertion));
    rg_WenBenShuZuLei noUsedWords;
    noUsedWords.SetNullObject(true);
    int32_t mode = boundaries.IsEmpty() ? rg_TavenorCiKuChaRuLei::RandomPlace : rg_TavenorCiKuChaRuLei::BeforeBoundary;
    inserter.InsertWords(
        text, 1, 1, 0, mode, 0, boundaries, 0, 1, 1, CWString(), CWString(), noUsedWords, 0, CWString());
}
