#include "engine/SentenceProcessor.h"

#include "platform/TextOps.h"
#include "text/HtmlStripper.h"
#include "text/LineBreaks.h"

#include <string>
#include <string_view>

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kSentenceEnds = u"\u3002\r\n?\uFF1F!\uFF01";
constexpr std::u16string_view kClauseEnds = u",\uFF0C;\uFF1B:\uFF1A";

// A full stop followed by a blank or a line end ends a sentence; the blank
// goes with it. Other full stops (3.14, a.b) stay as they are.
void MarkSentenceFullStops(CWString& text)
{
    text.ReplaceText(u". ", u"\u3002");
    text.ReplaceText(u".\r", u"\u3002\r");
    text.ReplaceText(u".\n", u"\u3002\n");
}

}

void ProcessSentences(CWString& text, int32_t shortest, int32_t minLength, int32_t maxLength, int32_t truncate,
    int32_t sentencesMin, int32_t sentencesMax, int32_t wrapParagraphs)
{
    StripHtmlTags(text, CWString(), CWString(), u"script,head,style,object", CWString(kLineBreak));
    MarkSentenceFullStops(text);
    std::u16string delimiters(kSentenceEnds);
    if (shortest != 0)
        delimiters += kClauseEnds;
    rg_WenBenShuZuLei sentences = SplitTextByChars(text, delimiters, true, true);
    CWString joiner(kLineBreak);
    text = JoinTextsAsParagraphs(sentences, joiner, 0, 0, 1, minLength, maxLength, truncate, sentencesMin,
        sentencesMax, wrapParagraphs);
}
