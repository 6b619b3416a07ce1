/*
 * Tests ProcessParagraphs beyond line heads: how text is cut into paragraphs (<p> blocks, lines
 * and "<br>" breaks), dropping the first paragraph, shuffling, and extracting by ratio or by count
 * at a position. It also tests the helpers IsBlankParagraph and ContainsAnyChar. Process gives
 * each call a fresh format and counter. Random outcomes are made repeatable by fixing the tick
 * with ScopedFixedTick and seeding with PlatformSrand.
 */
#include "engine/ParagraphProcessor.h"
#include "platform/Random.h"
#include "platform/TextOps.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Passes 1 for both line-head flags. By default it extracts 3 paragraphs at position 0 with a
// ratio of 50.
CWString Process(CWString text, int32_t operation, int32_t ratioPercent = 50, int32_t count = 3, int32_t position = 0)
{
    CWString format;
    rg_ZhengShuLei running;
    ProcessParagraphs(text, operation, ratioPercent, count, position, 1, 1, format, running);
    return text;
}

// Every paragraph, in the order the cutting left them.
CWString AllParagraphs(const CWString& text)
{
    // A count of a million is more than any text here holds, so extraction from the start returns
    // every paragraph, joined by CR LF.
    return Process(text, ParagraphOperation::ExtractCount, 50, 1000000);
}

// Paragraphs "p<first>" .. "p<first + count - 1>".
CWString NumberedRun(int32_t first, int32_t count)
{
    CWString text;
    for (int32_t i = first; i < first + count; ++i) {
        if (i > first)
            text += u"\r\n";
        text += u"p" + CWString::FromInt(i);
    }
    return text;
}

CWString Numbered(int32_t n)
{
    return NumberedRun(0, n);
}

// Sorting the CR LF pieces lets a shuffled text be compared with its source as a multiset.
std::vector<CWString> SortedPieces(const CWString& text)
{
    std::vector<CWString> pieces = SplitTextByString(text, u"\r\n", false, false).Items();
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// Covers operation values 0 through 6.
TEST(ParagraphProcessorTest, EmptyTextStaysEmptyForEveryOperation)
{
    for (int32_t operation = 0; operation <= 6; ++operation)
        EXPECT_EQ(Process(CWString(), operation), CWString()) << operation;
}

struct CutCase {
    const char16_t* input;
    const char16_t* paragraphs;
};

TEST(ParagraphProcessorTest, CutsIntoBlocksAndLinesInDocumentOrder)
{
    const CutCase cases[] = {
        // Blank lines go, blanks around kept lines stay, "<br>" ends a line.
        { u"a\r\n　 \r\n  b  \r\nx<br>y", u"a\r\n  b  \r\nx<br>\r\ny" },
        { u"<P>one</P>mid<p>two</p>", u"<P>one</P>\r\nmid\r\n<p>two</p>" },
        { u"x\r\n<p>1</p>\r\ny\r\n<p>2</p>z", u"x\r\n<p>1</p>\r\ny\r\n<p>2</p>\r\nz" },
        // A block keeps its own line breaks and "<br>"s.
        { u"<p>a\r\nb<br>c</p>\r\nd", u"<p>a\r\nb<br>c</p>\r\nd" },
        // Repeated lines keep their places between the blocks.
        { u"a\r\n<p>1</p>\r\na\r\n<p>2</p>\r\na", u"a\r\n<p>1</p>\r\na\r\n<p>2</p>\r\na" },
        // Break tags in any case keep their spelling, also beside blocks.
        { u"<p>1</p>a<BR>b<Br />c<br/>d", u"<p>1</p>\r\na<BR>\r\nb<Br />\r\nc<br/>d" },
        // A "<p" without a later "</p>" starts no block.
        { u"<p>a\r\nb", u"<p>a\r\nb" },
        { u"<p>a</p>\r\n<p>b", u"<p>a</p>\r\n<p>b" },
        // Lines of blanks and controls only are no paragraphs.
        { u"a<br>\t \r\nb", u"a<br>\r\nb" },
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(AllParagraphs(c.input), CWString(c.paragraphs)) << CWString(c.input).ToUtf8();
}

// A text of one paragraph comes back empty.
TEST(ParagraphProcessorTest, DropFirstLeavesOutTheFirstParagraph)
{
    EXPECT_EQ(Process(u"a\r\n　 \r\n  b  \r\nx<br>y", ParagraphOperation::DropFirst), CWString(u"  b  \r\nx<br>\r\ny"));
    EXPECT_EQ(Process(u"<P>one</P>mid<p>two</p>", ParagraphOperation::DropFirst), CWString(u"mid\r\n<p>two</p>"));
    EXPECT_EQ(Process(u"only", ParagraphOperation::DropFirst), CWString());
}

// Compares sorted pieces, so each paragraph must appear exactly once, and the result must not end
// with a separator.
TEST(ParagraphProcessorTest, ShuffleEmitsEveryParagraphOnce)
{
    CWString text = Numbered(40) + u"\r\n<p>x</p>\r\n<p>y</p>";
    CWString shuffled = Process(text, ParagraphOperation::Shuffle);
    EXPECT_EQ(SortedPieces(shuffled), SortedPieces(text));
    EXPECT_FALSE(shuffled.EndsWith(u"\r\n"));
    EXPECT_EQ(SortedPieces(Process(u"a\r\nb\r\nc", ParagraphOperation::Shuffle)), SortedPieces(u"a\r\nb\r\nc"));
}

struct RatioCase {
    int32_t paragraphs;
    int32_t ratioPercent;
    int32_t extracted;
};

// The share is truncated and then raised to at least 1. For example, 5 at 50% is 2.5, which gives
// 2, and 5 at 1% is 0.05, which gives 0 and is raised to 1. Ratios above 100 take all 5, and 0 or
// negative ratios take 1.
TEST(ParagraphProcessorTest, ExtractRatioTakesTheTruncatedShareAndAtLeastOne)
{
    const RatioCase cases[] = {
        { 5, 50, 2 }, { 5, 1, 1 }, { 5, 0, 1 }, { 5, -30, 1 }, { 5, 100, 5 }, { 5, 100000, 5 },
        // The double products are just below 29.
        { 29, 100, 28 }, { 58, 50, 28 },
    };
    for (const RatioCase& c : cases) {
        EXPECT_EQ(Process(Numbered(c.paragraphs), ParagraphOperation::ExtractRatio, c.ratioPercent),
            NumberedRun(0, c.extracted))
            << c.paragraphs << " at " << c.ratioPercent << "%";
    }
}

struct PositionCase {
    int32_t paragraphs;
    int32_t count;
    int32_t position;
    int32_t first;
    int32_t extracted;
};

// Middle starts 2 of 5 at p1 and 3 of 6 at p2. End starts at the total minus the count, so 5 - 2 =
// 3. A count above the total takes everything from p0. The unknown position 7 acts as Start. A
// count of 0 at End still takes one paragraph, the last.
TEST(ParagraphProcessorTest, ExtractCountStartsWhereThePositionSays)
{
    const PositionCase cases[] = {
        { 5, 2, ExtractPosition::Start, 0, 2 },
        { 5, 2, ExtractPosition::Middle, 1, 2 },
        { 6, 3, ExtractPosition::Middle, 2, 3 },
        { 5, 9, ExtractPosition::Middle, 0, 5 },
        { 5, 2, ExtractPosition::End, 3, 2 },
        { 5, 9, ExtractPosition::End, 0, 5 },
        { 5, 2, 7, 0, 2 },
        { 5, 0, ExtractPosition::End, 4, 1 },
        { 3, 10, ExtractPosition::Start, 0, 3 },
        { 1, 1, ExtractPosition::Random, 0, 1 },
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(Process(Numbered(c.paragraphs), ParagraphOperation::ExtractCount, 50, c.count, c.position),
            NumberedRun(c.first, c.extracted))
            << c.paragraphs << " paragraphs, " << c.count << " from position " << c.position;
    }
}

// Operations 9 and -1 behave as extraction by count, and the position is still honoured.
TEST(ParagraphProcessorTest, AnUnknownOperationExtractsByCount)
{
    EXPECT_EQ(Process(Numbered(5), 9, 50, 2), NumberedRun(0, 2));
    EXPECT_EQ(Process(Numbered(5), -1, 50, 2, ExtractPosition::End), NumberedRun(3, 2));
}

// Blank paragraphs are emitted in place but do not count toward the 2 requested, so the run
// reaches b before it stops.
TEST(ParagraphProcessorTest, ExtractionCarriesBlankParagraphsAlongUncounted)
{
    CWString text = u"<p> </p>\r\na\r\n<p><br /></p>\r\nb\r\nc";
    EXPECT_EQ(Process(text, ParagraphOperation::ExtractCount, 50, 2), CWString(u"<p> </p>\r\na\r\n<p><br /></p>\r\nb"));
    // Running out of paragraphs gives fewer, still without a trailing CR LF.
    EXPECT_EQ(Process(u"a\r\n<p> </p>", ParagraphOperation::ExtractCount, 50, 2), CWString(u"a\r\n<p> </p>"));
}

// With 10 paragraphs and a count of 4, a run may start at p0 through p6. Over 40 draws, at least
// two different runs must appear.
TEST(ParagraphProcessorTest, RandomExtractionIsAContiguousRunInsideTheText)
{
    ScopedFixedTick tick(1234);
    PlatformSrand(99);
    std::vector<CWString> seen;
    for (int i = 0; i < 40; ++i) {
        CWString run = Process(Numbered(10), ParagraphOperation::ExtractCount, 50, 4, ExtractPosition::Random);
        bool isRun = false;
        for (int32_t first = 0; first <= 6; ++first)
            isRun = isRun || run == NumberedRun(first, 4);
        EXPECT_TRUE(isRun) << run.ToUtf8();
        seen.push_back(run);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

// Fixing the tick and seed inside each call of run makes the shuffle and both random extractions
// repeat exactly. The shuffle of 31 paragraphs must also differ from the input.
TEST(ParagraphProcessorTest, RandomOperationsRepeatWithTheTickAndGeneratorFixed)
{
    CWString text = Numbered(30) + u"\r\n<p>x</p>";
    auto run = [&] {
        ScopedFixedTick tick(777);
        PlatformSrand(5);
        return std::vector<CWString> { Process(text, ParagraphOperation::Shuffle),
            Process(text, ParagraphOperation::ExtractRatio, 20, 3, ExtractPosition::Random),
            Process(text, ParagraphOperation::ExtractCount, 50, 5, ExtractPosition::Random) };
    };
    std::vector<CWString> first = run();
    EXPECT_EQ(run(), first);
    EXPECT_NE(first[0], text);
}

struct BlankCase {
    const char16_t* paragraph;
    bool blank;
};

// Tags, blanks and the contents of script, code and similar elements count as invisible. "&nbsp;"
// counts as visible, a lone "<" with no closing ">" stays text, and an unclosed script is not
// blank.
TEST(ParagraphProcessorTest, BlankParagraphsShowNothingOnceTagsAndSpacesGo)
{
    const BlankCase cases[] = {
        { u"", true },
        { u"<p> </p>", true },
        { u"<p><img src=a.png></p>", true },
        { u"<P>　\t</P>", true },
        { u"<p><SCRIPT>var a = 1;</script></p>", true },
        { u"<code>x < y</code>", true },
        { u"<p><button>ok</button><input value=x>y/input></p>", true },
        { u"<p>&nbsp;</p>", false },
        { u"<p>a</p>", false },
        { u"a < b", false },
        { u"<script>unclosed", false },
    };
    for (const BlankCase& c : cases)
        EXPECT_EQ(IsBlankParagraph(c.paragraph), c.blank) << CWString(c.paragraph).ToUtf8();
}

// Returns 1 when any unit of the second text occurs in the first, otherwise 0. An empty text on
// either side gives 0.
TEST(ParagraphProcessorTest, ContainsAnyCharTestsEveryCharacter)
{
    EXPECT_EQ(ContainsAnyChar(u"abc", u"xc"), 1);
    EXPECT_EQ(ContainsAnyChar(u"abc", u"xyz"), 0);
    EXPECT_EQ(ContainsAnyChar(u"abc", u""), 0);
    EXPECT_EQ(ContainsAnyChar(u"", u"abc"), 0);
}

}
