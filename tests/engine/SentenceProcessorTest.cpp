/*
 * Tests ProcessSentences, which rewrites a text in place so that each sentence sits on its own CR
 * LF line. When both sentence bounds are set, it instead joins sentences with full-width commas
 * into paragraphs that start with two ideographic spaces and end in a full stop, optionally
 * wrapped in <p>. Processed runs the function on a copy of the input with a Settings value.
 * GroupedParagraphs turns grouped output back into sentence lists, checking its shape as it goes.
 * The fixture fixes the tick and the seed so that random paragraph sizes repeat from run to run.
 */
#include "engine/SentenceProcessor.h"

#include "platform/Random.h"
#include "platform/TextOps.h"
#include "text/Random.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every field defaults to zero. The cases show that a zero or negative limit means no limit, and
// that grouping and wrapping happen only when both sentence bounds are nonzero.
struct Settings {
    int32_t shortest = 0;
    int32_t minLength = 0;
    int32_t maxLength = 0;
    int32_t truncate = 0;
    int32_t sentencesMin = 0;
    int32_t sentencesMax = 0;
    int32_t wrap = 0;
};

// ProcessSentences changes its first argument in place, so the input is copied first. The fields
// are passed in the order they are declared in Settings.
CWString Processed(std::u16string_view text, const Settings& s)
{
    CWString result(text);
    ProcessSentences(result, s.shortest, s.minLength, s.maxLength, s.truncate, s.sentencesMin, s.sentencesMax, s.wrap);
    return result;
}

// Paragraphs of a grouped result, each as its list of sentences; checks the
// indent, the closing full stop and the optional wrapping on the way.
std::vector<rg_WenBenShuZuLei> GroupedParagraphs(const CWString& result, bool wrapped)
{
    std::vector<rg_WenBenShuZuLei> paragraphs;
    for (CWString paragraph : SplitTextByString(result, u"\r\n\r\n", false, false)) {
        if (wrapped) {
            EXPECT_TRUE(paragraph.StartsWith(u"<p>") && paragraph.EndsWith(u"</p>")) << paragraph.ToUtf8();
            // Mid(3, Length - 7) drops the three units of "<p>" and the four of "</p>":
            // "<p>xy</p>" has length 9 and gives Mid(3, 2), which is "xy".
            paragraph = paragraph.Mid(3, paragraph.Length() - 7);
        }
        EXPECT_TRUE(paragraph.StartsWith(u"\u3000\u3000") && paragraph.EndsWith(u"\u3002")) << paragraph.ToUtf8();
        paragraphs.push_back(SplitTextByChars(paragraph.Mid(2, paragraph.Length() - 3), u"\uFF0C", false, false));
    }
    return paragraphs;
}

class SentenceProcessorTest : public ::testing::Test {
protected:
    // Holds the tick at 2024 for as long as the fixture lives.
    ScopedFixedTick m_tick { 2024 };
    // Seeded first, so that no draw reseeds from the tick over the test's own seed.
    void SetUp() override
    {
        EnsureRandomSeeded();
        PlatformSrand(2024);
    }
};

}

TEST_F(SentenceProcessorTest, OneSentencePerLine)
{
    struct Case {
        const char* name;
        std::u16string_view text;
        Settings settings;
        std::u16string_view expected;
    };
    const Case cases[] = {
        { "sentence ends", u"A. B? C\uFF01D", {}, u"A\r\nB\r\nC\r\nD" },
        { "all end marks and line ends", u"a\u3002b\uFF1Fc!d\re\nf\r\n\r\ng", {}, u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng" },
        { "clauses stay whole", u"今天天气好，我们去公园；然后回家。", {}, u"今天天气好，我们去公园；然后回家" },
        { "shortest cuts at clauses", u"今天天气好，我们去公园；然后回家。", { .shortest = 1 },
            u"今天天气好\r\n我们去公园\r\n然后回家" },
        { "shortest ASCII and colons", u"a,b;c:d\uFF1Ae", { .shortest = 1 }, u"a\r\nb\r\nc\r\nd\r\ne" },
        { "number and dotted word stay whole", u"Pi is 3.14 today. Yes", {}, u"Pi is 3.14 today\r\nYes" },
        { "dot before a line end", u"one.\r\ntwo.\nthree.\rfour", {}, u"one\r\ntwo\r\nthree\r\nfour" },
        { "dot at the very end stays", u"see a.b. End.", {}, u"see a.b\r\nEnd." },
        { "tags break, script goes", u"<p>One</p><script>x.y()</script><p>Two</p>", {}, u"One\r\nTwo" },
        { "head, style, object go with content",
            u"<head><title>T</title></head><style>p{}</style>A<object>o</object>B<b>C</b>D", {}, u"A\r\nB\r\nC\r\nD" },
        { "upper-case tags break too", u"<P>One</P><BR>Two", {}, u"One\r\nTwo" },
        { "blanks trimmed, blank sentences go", u"\u3000 a \u00A0\u3002 \t\u3002\u3000\u3002b", {}, u"a\r\nb" },
        { "minimum length", u"abc\u3002abcde\u3002abcdefg", { .minLength = 5 }, u"abcde\r\nabcdefg" },
        { "maximum length truncates", u"abc\u3002abcdefg", { .maxLength = 4, .truncate = 1 }, u"abc\r\nabcd" },
        { "maximum length drops", u"abc\u3002abcdefg", { .maxLength = 4 }, u"abc" },
        { "no limits at zero or below", u"a\u3002abcdefg", { .minLength = -1, .maxLength = 0, .truncate = 1 },
            u"a\r\nabcdefg" },
        { "one bound zero: no grouping, no wrapping", u"a\u3002b\u3002c", { .sentencesMin = 2, .wrap = 1 },
            u"a\r\nb\r\nc" },
        { "other bound zero", u"a\u3002b", { .sentencesMax = 3, .wrap = 1 }, u"a\r\nb" },
        { "empty text", u"", {}, u"" },
        { "tags only", u"<p></p><br/><script>a.b</script>", { .sentencesMin = 2, .sentencesMax = 2, .wrap = 1 }, u"" },
        { "code units, not characters", u"\U00020000\U00020001\u3002xyz", { .minLength = 4 }, u"\U00020000\U00020001" },
    };
    // The case name is streamed with each check, so a failure shows which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(Processed(c.text, c.settings), CWString(c.expected)) << c.name;
}

TEST_F(SentenceProcessorTest, FixedParagraphSizeWithWrapping)
{
    Settings settings { .sentencesMin = 2, .sentencesMax = 2, .wrap = 1 };
    // With both bounds at 2, the three sentences give one paragraph of two and one of one.
    EXPECT_EQ(Processed(u"a\u3002b\u3002c", settings),
        CWString(u"<p>\u3000\u3000a\uFF0Cb\u3002</p>\r\n\r\n<p>\u3000\u3000c\u3002</p>"));
    settings.wrap = 0;
    // Tags end sentences before grouping, so "a" and "b" still join into a single paragraph.
    EXPECT_EQ(Processed(u"<p>a</p><p>b</p>", settings), CWString(u"\u3000\u3000a\uFF0Cb\u3002"));
}

TEST_F(SentenceProcessorTest, RandomParagraphSizesKeepEverySentenceInOrder)
{
    std::u16string text;
    rg_WenBenShuZuLei expected;
    for (int i = 0; i < 200; ++i) {
        CWString sentence = u"s" + CWString::FromInt(i);
        // Every third sentence ends in ". " and the others in a full-width exclamation mark, so
        // both kinds of sentence end are used.
        text += sentence.Units() + (i % 3 == 0 ? u". " : u"\uFF01");
        expected.Add(sentence);
    }
    for (int32_t wrap : { 0, 1 }) {
        // The bounds are given the wrong way round. The checks below expect sizes between 2 and 5
        // anyway, so the two bounds act as a range whichever way they come.
        Settings settings { .sentencesMin = 5, .sentencesMax = 2, .wrap = wrap };
        CWString result = Processed(text, settings);
        std::vector<rg_WenBenShuZuLei> paragraphs = GroupedParagraphs(result, wrap != 0);
        rg_WenBenShuZuLei all;
        std::vector<size_t> sizes;
        for (const rg_WenBenShuZuLei& paragraph : paragraphs) {
            sizes.push_back(paragraph.Items().size());
            for (const CWString& sentence : paragraph)
                all.Add(sentence);
        }
        EXPECT_EQ(all.Items(), expected.Items());
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_LE(sizes[i], 5u);
            // The last paragraph takes whatever sentences are left, so it alone may hold fewer
            // than 2.
            if (i + 1 < sizes.size()) {
                EXPECT_GE(sizes[i], 2u);
            }
        }
        // If every paragraph had the same size, the sizes would not be drawn at random.
        EXPECT_NE(std::count(sizes.begin(), sizes.end(), sizes.front()), static_cast<std::ptrdiff_t>(sizes.size()))
            << "the sizes vary";
    }
}

TEST_F(SentenceProcessorTest, SameTickAndSeedGiveTheSameParagraphs)
{
    std::u16string text;
    for (int i = 0; i < 60; ++i)
        text += u"句子" + CWString::FromInt(i).Units() + u"。";
    Settings settings { .sentencesMin = 1, .sentencesMax = 6 };
    // The tick is fixed by the fixture, so reseeding with the same value before each call must
    // give the same paragraphs.
    PlatformSrand(99);
    CWString first = Processed(text, settings);
    PlatformSrand(99);
    EXPECT_EQ(Processed(text, settings), first);
}
