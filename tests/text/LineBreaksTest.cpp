/*
 * Tests NormalizeLineBreaks, which turns each lone CR or LF into CR LF and leaves pairs alone, and
 * JoinTextsAsParagraphs, which joins items under length rules, base-name and trim flags, paragraph
 * sizes and joiner lists. Fixed cases pin exact outputs. All short mixes and one long text check
 * that content and the line-end count survive and a second pass changes nothing. The join fixture
 * fixes the tick and seeds the platform generator with 4711, so drawn sizes and joiners repeat.
 */
#include "text/LineBreaks.h"

#include "platform/Random.h"
#include "platform/TextOps.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CWString Normalized(std::u16string_view text)
{
    CWString result(text);
    NormalizeLineBreaks(result);
    return result;
}

// Every string of the given length over "a", CR and LF.
std::vector<std::u16string> AllBreakMixes(size_t length)
{
    // The set triples each round, so length 7 gives 3^7 = 2187 strings.
    std::vector<std::u16string> texts { u"" };
    for (size_t i = 0; i < length; ++i) {
        std::vector<std::u16string> longer;
        for (const std::u16string& text : texts) {
            for (char16_t unit : { u'a', u'\r', u'\n' })
                longer.push_back(text + unit);
        }
        texts = std::move(longer);
    }
    return texts;
}

// Line ends read left to right: CR LF, a lone CR or a lone LF.
int32_t LineEnds(std::u16string_view text)
{
    int32_t ends = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR followed by LF steps past the CR, so the pair counts once: "\r\r\n" has two line
        // ends.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        ends += text[i] == u'\r' || text[i] == u'\n';
    }
    return ends;
}

std::u16string WithoutBreaks(std::u16string_view text)
{
    std::u16string kept;
    for (char16_t unit : text) {
        if (unit != u'\r' && unit != u'\n')
            kept += unit;
    }
    return kept;
}

rg_WenBenShuZuLei Items(std::initializer_list<CWString> items)
{
    return rg_WenBenShuZuLei(items);
}

// The paragraphs of a result, each split into its sentences.
std::vector<std::vector<CWString>> ParagraphSentences(const CWString& result)
{
    std::vector<std::vector<CWString>> paragraphs;
    // Each paragraph must open with two ideographic spaces and close with an ideographic full
    // stop. Mid strips these before splitting at the full-width comma.
    rg_WenBenShuZuLei pieces = SplitTextByString(result, u"\r\n\r\n", false, false);
    for (const CWString& paragraph : pieces) {
        EXPECT_TRUE(paragraph.StartsWith(u"\u3000\u3000") && paragraph.EndsWith(u"\u3002")) << paragraph.ToUtf8();
        CWString body = paragraph.Mid(2, paragraph.Length() - 3);
        paragraphs.push_back(SplitTextByChars(body, u"\uFF0C", false, false).Items());
    }
    return paragraphs;
}

class JoinTextsAsParagraphsTest : public ::testing::Test {
protected:
    ScopedFixedTick m_tick { 4711 };
    void SetUp() override { PlatformSrand(4711); }
};

}

TEST(NormalizeLineBreaks, EveryLoneLineEndBecomesCrLf)
{
    struct Case {
        std::u16string_view text;
        std::u16string_view expected;
    };
    // Pairs are read left to right: LF CR is two line ends, and so is CR CR LF. The last case
    // holds units with 0D or 0A in one byte, and only whole 000D and 000A units count as breaks.
    const Case cases[] = {
        { u"a\rb\nc\r\nd", u"a\r\nb\r\nc\r\nd" },
        { u"a\n\rb", u"a\r\n\r\nb" },
        { u"\r\r\n", u"\r\n\r\n" },
        { u"plain text 没有换行", u"plain text 没有换行" },
        { u"", u"" },
        { u"\r", u"\r\n" },
        { u"\n", u"\r\n" },
        { u"\n\n", u"\r\n\r\n" },
        { u"\r\r", u"\r\n\r\n" },
        { u"x\r\n\r", u"x\r\n\r\n" },
        { u"\n\r\n", u"\r\n\r\n" },
        { u"第一行\n第二行\r第三行", u"第一行\r\n第二行\r\n第三行" },
        { u"\u010D\u0D00\u0A0A\uFFFF\u000E\u000C\u800A\u8000\n\u0D0D\u0B0D",
            u"\u010D\u0D00\u0A0A\uFFFF\u000E\u000C\u800A\u8000\r\n\u0D0D\u0B0D" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalized(c.text), CWString(c.expected)) << CWString(c.text).ToUtf8();
}

TEST(NormalizeLineBreaks, LongTextWithAPairAcrossCountingBlocks)
{
    // The CR LF at 16383 and 16384 straddles the 16384-unit mark, and a lone LF sits on the next
    // mark at 32768. The result gains a CR before 32768 and an LF after the final CR.
    std::u16string text(40000, u'a');
    text[16383] = u'\r';
    text[16384] = u'\n';
    text[32768] = u'\n';
    text.back() = u'\r';
    std::u16string expected = text;
    expected.insert(32768, 1, u'\r');
    expected += u'\n';
    EXPECT_EQ(Normalized(text), CWString(expected));
}

TEST(NormalizeLineBreaks, KeepsContentAndEveryLineEndOfAllShortMixes)
{
    // ASSERT stops at the first failing mix, so a broken rule reports once, not across 2187
    // strings.
    for (const std::u16string& text : AllBreakMixes(7)) {
        CWString result = Normalized(text);
        const std::u16string& units = result.Units();
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u'\r') {
                ASSERT_TRUE(i + 1 < units.size() && units[i + 1] == u'\n');
            }
            if (units[i] == u'\n') {
                ASSERT_TRUE(i > 0 && units[i - 1] == u'\r');
            }
        }
        ASSERT_EQ(WithoutBreaks(units), WithoutBreaks(text));
        ASSERT_EQ(LineEnds(units), LineEnds(text));
        ASSERT_EQ(Normalized(units), result) << "a second pass changes nothing";
    }
}

TEST_F(JoinTextsAsParagraphsTest, PlainJoinModesAndLengthRules)
{
    struct Case {
        const char* name;
        rg_WenBenShuZuLei items;
        int32_t joinMode;
        int32_t minLength;
        int32_t maxLength;
        int32_t truncate;
        std::u16string_view expected;
    };
    // With mode 0, only kept non-empty items get joiners. With mode 1, each item after the first
    // position gets one, even an empty item and even when the first item was left out. An item
    // over the maximum is cut to it with truncate 1 and left out with 0.
    const Case cases[] = {
        { "empty between non-empty only", Items({ u"a", u"", u"b" }), 0, 0, 0, 0, u"a-b" },
        { "joiner before every later item", Items({ u"a", u"", u"b" }), 1, 0, 0, 0, u"a--b" },
        { "left-out first item still counts", Items({ u"x", u"yy", u"zzz" }), 1, 2, 0, 0, u"-yy-zzz" },
        { "left-out first item, mode 0", Items({ u"x", u"yy", u"zzz" }), 0, 2, 0, 0, u"yy-zzz" },
        { "too long cut", Items({ u"abcd", u"ab" }), 0, 0, 2, 1, u"ab-ab" },
        { "too long left out", Items({ u"abcd", u"ab" }), 0, 0, 2, 0, u"ab" },
        { "no items", Items({}), 1, 0, 0, 0, u"" },
    };
    for (const Case& c : cases) {
        CWString joiner(u"-");
        CWString result = JoinTextsAsParagraphs(c.items, joiner, c.joinMode, 0, 0, c.minLength, c.maxLength, c.truncate);
        EXPECT_EQ(result, CWString(c.expected)) << c.name;
    }
}

TEST_F(JoinTextsAsParagraphsTest, BaseNamesAndTrimmingShapeItemsBeforeTheLengthRules)
{
    CWString joiner(u"\r\n");
    rg_WenBenShuZuLei paths = Items({ u"/data/文章.一.txt", u"/data/readme", u"notes.md" });
    // The fourth argument keeps base names without their last extension, so the inner dot of 文章.一
    // survives.
    EXPECT_EQ(JoinTextsAsParagraphs(paths, joiner, 1, 1), CWString(u"文章.一\r\nreadme\r\nnotes"));

    rg_WenBenShuZuLei padded = Items({ u"\u3000 ab \u00A0", u" \t ", u" abc" });
    // The fifth argument trims each item, ideographic and no-break spaces too, before the minimum
    // of 3 applies. Untrimmed, all three items are long enough to stay.
    EXPECT_EQ(JoinTextsAsParagraphs(padded, joiner, 0, 0, 1, 3), CWString(u"abc"));
    EXPECT_EQ(JoinTextsAsParagraphs(padded, joiner, 0, 0, 0, 3), CWString(u"\u3000 ab \u00A0\r\n \t \r\n abc"));
}

TEST_F(JoinTextsAsParagraphsTest, FixedParagraphSizes)
{
    struct Case {
        const char* name;
        rg_WenBenShuZuLei items;
        int32_t size;
        int32_t wrap;
        std::u16string_view expected;
    };
    // Sentences are split by a full-width comma, paragraphs by a blank line, and wrap 1 sets them
    // in p tags. Empty items do not count toward a size, and a negative size never closes a
    // paragraph.
    const Case cases[] = {
        { "wrapped, last paragraph short", Items({ u"A", u"B", u"C" }), 2, 1,
            u"<p>\u3000\u3000A\uFF0CB\u3002</p>\r\n\r\n<p>\u3000\u3000C\u3002</p>" },
        { "empty items do not count", Items({ u"A", u"", u"B" }), 2, 0, u"\u3000\u3000A\uFF0CB\u3002" },
        { "negative size keeps one paragraph open", Items({ u"A", u"B", u"C" }), -1, 0,
            u"\u3000\u3000A\uFF0CB\uFF0CC\u3002" },
        { "only empty items", Items({ u"", u"" }), 2, 1, u"" },
    };
    for (const Case& c : cases) {
        CWString joiner(u"\r\n");
        CWString result = JoinTextsAsParagraphs(c.items, joiner, 0, 0, 1, 0, 0, 0, c.size, c.size, c.wrap);
        EXPECT_EQ(result, CWString(c.expected)) << c.name;
    }
}

TEST_F(JoinTextsAsParagraphsTest, OneParagraphBoundZeroMeansPlainLines)
{
    CWString joiner(u"\r\n");
    // With one paragraph bound zero, the items come out as plain lines despite wrap 1.
    EXPECT_EQ(JoinTextsAsParagraphs(Items({ u"a", u"b" }), joiner, 0, 0, 1, 0, 0, 0, 2, 0, 1), CWString(u"a\r\nb"));
}

TEST_F(JoinTextsAsParagraphsTest, RandomParagraphSizesKeepEverySentenceInOrder)
{
    rg_WenBenShuZuLei items;
    for (int32_t i = 0; i < 200; ++i)
        items.Add(CWString::FromInt(i));
    CWString joiner(u"\r\n");
    // Each paragraph draws a size from 2 to 4. The checks need all three sizes to occur among 200
    // items, and only the last paragraph may fall short.
    CWString result = JoinTextsAsParagraphs(items, joiner, 0, 0, 1, 0, 0, 0, 4, 2, 0);
    std::vector<std::vector<CWString>> paragraphs = ParagraphSentences(result);
    std::vector<CWString> sentences;
    std::vector<size_t> sizesSeen(5, 0);
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        size_t size = paragraphs[p].size();
        EXPECT_LE(size, 4u);
        if (p + 1 < paragraphs.size()) {
            EXPECT_GE(size, 2u);
        }
        ++sizesSeen[std::min<size_t>(size, 4)];
        sentences.insert(sentences.end(), paragraphs[p].begin(), paragraphs[p].end());
    }
    EXPECT_EQ(sentences, items.Items());
    EXPECT_GT(sizesSeen[2], 0u);
    EXPECT_GT(sizesSeen[3], 0u);
    EXPECT_GT(sizesSeen[4], 0u);
}

TEST_F(JoinTextsAsParagraphsTest, JoinerChoicesReplaceTheJoinerForEveryItem)
{
    rg_WenBenShuZuLei items = Items({ u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h" });

    // An empty joiner list keeps the given joiner. A list of one replaces it and writes it back to
    // the argument. A longer list draws a joiner for each item.
    CWString given(u"-");
    EXPECT_EQ(JoinTextsAsParagraphs(items, given, 0, 0, 0, 0, 0, 0, 0, 0, 0, Items({})), CWString(u"a-b-c-d-e-f-g-h"));

    CWString single(u"-");
    EXPECT_EQ(JoinTextsAsParagraphs(items, single, 0, 0, 0, 0, 0, 0, 0, 0, 0, Items({ u"+" })),
        CWString(u"a+b+c+d+e+f+g+h"));
    EXPECT_EQ(single, CWString(u"+"));

    CWString drawn(u"-");
    CWString result = JoinTextsAsParagraphs(items, drawn, 0, 0, 0, 0, 0, 0, 0, 0, 0, Items({ u"1", u"2" }));
    // Eight items and seven one-unit joiners make 15 units, so odd indexes hold joiners and even
    // ones the items in order.
    ASSERT_EQ(result.Length(), 15);
    bool sawOne = false;
    bool sawTwo = false;
    for (int32_t i = 1; i < result.Length(); i += 2) {
        EXPECT_TRUE(result[i] == u'1' || result[i] == u'2');
        sawOne |= result[i] == u'1';
        sawTwo |= result[i] == u'2';
        EXPECT_EQ(result[i + 1], items[(i + 1) / 2][0]);
    }
    EXPECT_TRUE(sawOne && sawTwo);
    EXPECT_TRUE(drawn == CWString(u"1") || drawn == CWString(u"2"));
}
