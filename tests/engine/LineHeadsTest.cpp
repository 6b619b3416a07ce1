/*
 * Tests the line-head operations of ProcessParagraphs. The numbered operation puts a formatted
 * running number before each paragraph's first visible text, replacing any old leading number; the
 * plain operation only removes such numbers. Both Renumber helpers call ProcessParagraphs. The
 * first takes the format and running counter by reference, so a test can see what the call writes
 * back into them. Other tests call FormatLineHeadNumber and NumberToChineseNumerals directly, and
 * check the sizes of the constant pattern and character tables.
 */
#include "engine/LineHeads.h"
#include "engine/ParagraphProcessor.h"
#include "platform/TextOps.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

// Plain int32_t copies of the two operation values, so they fit the int32_t operation field of
// HeadCase and the parameter of Renumber.
constexpr int32_t kLineHeads = ParagraphOperation::LineHeads;
constexpr int32_t kNumbered = ParagraphOperation::LineHeadsNumbered;

// Passes fixed extraction arguments (50, 3, 0) that these tests never vary. format and running go
// by reference, so the caller sees the default format or the advanced counter that the call leaves
// behind.
CWString Renumber(CWString text, int32_t operation, int32_t deleteLeadingBlanks, int32_t addIndent,
    CWString& format, rg_ZhengShuLei& running)
{
    // ProcessParagraphs rewrites text in place; the copy that is returned is the result under
    // test.
    ProcessParagraphs(text, operation, 50, 3, 0, deleteLeadingBlanks, addIndent, format, running);
    return text;
}

// Uses a fresh default counter. The restarting test shows that such a counter numbers from 1 and
// keeps Value at 0.
CWString Renumber(CWString text, int32_t operation, int32_t deleteLeadingBlanks, int32_t addIndent = 0,
    CWString format = CWString())
{
    rg_ZhengShuLei running;
    return Renumber(std::move(text), operation, deleteLeadingBlanks, addIndent, format, running);
}

// One table row: the operation, the two flags handed to ProcessParagraphs, the input text and the
// exact text expected back.
struct HeadCase {
    int32_t operation;
    int32_t deleteLeadingBlanks;
    int32_t addIndent;
    const char16_t* input;
    const char16_t* output;
};

// The rows pin several rules. A flag of 0 keeps the blanks that follow an old number, so "1. a"
// becomes " 1.a". addIndent 1 puts two ideographic spaces before the number. An img tag before the
// text gets a "<br />" after it.
TEST(LineHeadsTest, ReplacesOrDeletesLeadingNumbers)
{
    const HeadCase cases[] = {
        { kNumbered, 1, 0, u"1. a\r\nb", u"1.a\r\n2.b" },
        // The blanks behind an old number stay.
        { kNumbered, 0, 0, u"1. a\r\nb", u" 1.a\r\n2.b" },
        { kNumbered, 0, 0, u"<p>  3. a</p>", u"<p>   1.a</p>" },
        { kNumbered, 1, 1, u"<p>一、标题</p>", u"<p>　　1.标题</p>" },
        { kNumbered, 0, 1, u"b", u"　　1.b" },
        { kLineHeads, 1, 0, u"<p><img src=a.png>1. x</p>", u"<p><img src=a.png><br />x</p>" },
        { kLineHeads, 0, 0, u"<p><IMG src=a.png>1. x</p>", u"<p><IMG src=a.png><br /> x</p>" },
        { kLineHeads, 1, 0, u"（三）内容\r\n⑤内容\r\n【2】内容\r\n⒛ 内容", u"内容\r\n内容\r\n内容\r\n内容" },
        { kLineHeads, 0, 0, u"  1. a", u"   a" },
        // Runs without numbering punctuation are no numbers.
        { kLineHeads, 1, 0, u"2023年的计划", u"2023年的计划" },
        { kNumbered, 1, 0, u"2023年的计划", u"1.2023年的计划" },
        { kLineHeads, 0, 0, u"<p>  a</p>", u"<p>  a</p>" },
        { kLineHeads, 1, 0, u"<p>  a  </p>", u"<p>a</p>" },
        // The number goes before the first visible text between tags.
        { kNumbered, 0, 0, u"<p> Hello</p>", u"<p> 1.Hello</p>" },
        { kNumbered, 1, 0, u"<p> Hello</p>", u"<p>1.Hello</p>" },
        { kNumbered, 1, 0, u"<p class=x>Text</p>", u"<p class=x>1.Text</p>" },
        { kNumbered, 1, 0, u"text <b>bold</b> more", u"text <b>1.bold</b> more" },
        { kNumbered, 1, 0, u"<p><img src=a.png>Text</p>", u"<p><img src=a.png><br />1.Text</p>" },
        { kNumbered, 1, 0, u"<p>&nbsp;</p>", u"<p>1.&nbsp;</p>" },
        // A blank paragraph is left as it is and uses no number.
        { kNumbered, 1, 0, u"<p> </p>\r\nx", u"<p> </p>\r\n1.x" },
        { kNumbered, 1, 0, u"<p><img src=a.png></p>\r\nx", u"<p><img src=a.png></p>\r\n1.x" },
    };
    // Each row starts with a fresh counter through the short Renumber, so every case numbers from
    // 1.
    for (const HeadCase& c : cases) {
        EXPECT_EQ(Renumber(c.input, c.operation, c.deleteLeadingBlanks, c.addIndent), CWString(c.output))
            << CWString(c.input).ToUtf8() << " operation " << c.operation << " delete " << c.deleteLeadingBlanks;
    }
}

// An empty format is filled in with "[数字]." only by the numbered operation. The plain operation
// leaves the caller's format empty.
TEST(LineHeadsTest, AnEmptyFormatBecomesTheDefaultOnlyWhenNumbering)
{
    CWString format;
    rg_ZhengShuLei running;
    Renumber(u"a", kNumbered, 1, 0, format, running);
    EXPECT_EQ(format, CWString(u"[数字]."));

    CWString unused;
    Renumber(u"a", kLineHeads, 1, 0, unused, running);
    EXPECT_EQ(unused, CWString());
}

// "$1", "$&" and "$$" pass through unchanged; only the placeholder is replaced. With number 1,
// "$1[数字]$&$$" becomes "$11$&$$" before the text, whether or not an old number was removed.
TEST(LineHeadsTest, TheFormatIsWrittenLiterally)
{
    const CWString format = u"$1[数字]$&$$";
    EXPECT_EQ(Renumber(u"<p> a</p>", kNumbered, 1, 0, format), CWString(u"<p>$11$&$$a</p>"));
    EXPECT_EQ(Renumber(u"b", kNumbered, 1, 0, format), CWString(u"$11$&$$b"));
    EXPECT_EQ(Renumber(u"1. c", kNumbered, 1, 0, format), CWString(u"$11$&$$c"));
}

// Attribute values that repeat the visible text, such as title=" x" or alt="x", are skipped. The
// number lands after the closing ">" of the tag, never inside its quotes.
TEST(LineHeadsTest, TheNumberGoesBeforeTheVisibleTextAndNeverIntoATag)
{
    // The first visible text also stands inside a tag, in another letter case or the same.
    const HeadCase cases[] = {
        { kNumbered, 1, 1, u"<p><a href=\"https://example.org/wiki/Procfs\">procfs</a> 是一个伪文件系统</p>",
            u"<p><a href=\"https://example.org/wiki/Procfs\">　　1.procfs</a> 是一个伪文件系统</p>" },
        { kNumbered, 0, 0, u"<p title=\" x\"> x</p>", u"<p title=\" x\"> 1.x</p>" },
        { kLineHeads, 1, 0, u"<p title=\" x \"> x </p>", u"<p title=\" x \">x</p>" },
        { kNumbered, 1, 0, u"<p><img alt=\"x\" src=\"x.png\">x</p>", u"<p><img alt=\"x\" src=\"x.png\"><br />1.x</p>" },
        { kNumbered, 1, 0, u"<a title=\"img\">img</a>", u"<a title=\"img\">1.img</a>" },
    };
    for (const HeadCase& c : cases)
        EXPECT_EQ(Renumber(c.input, c.operation, c.deleteLeadingBlanks, c.addIndent), CWString(c.output))
            << CWString(c.input).ToUtf8();
}

// A counter made with 7 numbers three paragraphs 7, 8 and 9, and then holds 10, the next number,
// so a later call continues at 10. A default counter numbers from 1 but stays at 0. A counter
// marked as a null object numbers from 1 and keeps its 5.
TEST(LineHeadsTest, TheRunningNumberContinuesOrStaysZero)
{
    CWString format;
    rg_ZhengShuLei running(7);
    EXPECT_EQ(Renumber(u"a\r\nb\r\nc", kNumbered, 1, 0, format, running), CWString(u"7.a\r\n8.b\r\n9.c"));
    EXPECT_EQ(running.Value, 10);
    EXPECT_EQ(Renumber(u"d", kNumbered, 1, 0, format, running), CWString(u"10.d"));
    EXPECT_EQ(running.Value, 11);

    rg_ZhengShuLei restarting;
    EXPECT_EQ(Renumber(u"a\r\nb\r\nc", kNumbered, 1, 0, format, restarting), CWString(u"1.a\r\n2.b\r\n3.c"));
    EXPECT_EQ(restarting.Value, 0);

    rg_ZhengShuLei placeholder(5);
    placeholder.SetNullObject(true);
    EXPECT_EQ(Renumber(u"a\r\nb", kNumbered, 1, 0, format, placeholder), CWString(u"1.a\r\n2.b"));
    EXPECT_EQ(placeholder.Value, 5);
}

// In the numbered operation the blank paragraph is skipped, so 7 and 8 go to a and b and Value
// ends at 9. In the plain operation both paragraphs advance the counter, blank or not: 4 becomes
// 6.
TEST(LineHeadsTest, ABlankParagraphUsesNoNumberButLineHeadsCountEveryParagraph)
{
    CWString format;
    rg_ZhengShuLei running(7);
    EXPECT_EQ(Renumber(u"a\r\n<p> </p>\r\nb", kNumbered, 1, 0, format, running), CWString(u"7.a\r\n<p> </p>\r\n8.b"));
    EXPECT_EQ(running.Value, 9);

    rg_ZhengShuLei counted(4);
    EXPECT_EQ(Renumber(u"1. a\r\n<p> </p>", kLineHeads, 1, 0, format, counted), CWString(u"a\r\n<p> </p>"));
    EXPECT_EQ(counted.Value, 6);
}

// One row: a format, the number to spell and the exact text expected.
struct FormatCase {
    const char16_t* format;
    int32_t number;
    const char16_t* text;
};

// The expected texts show the length of each series. Number 21 gives the same first symbol as 1
// for the 20-long series, and so does 41, since 41 mod 20 is 1. The 10-long series restart at 11
// and the 12-long series at 13. Both orders of the mixed rows spell "[数字]", so that placeholder is
// looked for before "[罗马数字]".
TEST(LineHeadsTest, PlaceholdersSpellTheNumberAndSeriesWrapAround)
{
    const FormatCase cases[] = {
        { u"[数字].", 5, u"5." },
        { u"第[中文数字]章", 3, u"第三章" },
        { u"[点号数字]", 20, u"⒛" },
        { u"[点号数字]", 21, u"⒈" },
        { u"[括号数字]", 20, u"⒇" },
        { u"[括号数字]", 41, u"⑴" },
        { u"[括号中文数字]", 10, u"㈩" },
        { u"[括号中文数字]", 11, u"㈠" },
        { u"[圆圈数字]", 10, u"⑩" },
        { u"[圆圈数字]", 11, u"①" },
        { u"[罗马数字]", 12, u"Ⅻ" },
        { u"[罗马数字]", 13, u"Ⅰ" },
        // Only the first placeholder found, searched in a fixed order, is spelled.
        { u"[数字]-[罗马数字]", 5, u"5-[罗马数字]" },
        { u"[罗马数字]-[数字]", 5, u"[罗马数字]-5" },
        { u"[数字][数字]", 2, u"2[数字]" },
        { u"无序号", 3, u"无序号" },
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatLineHeadNumber(c.format, c.number), CWString(c.text)) << CWString(c.format).ToUtf8() << c.number;
}

// The counter's number picks the series symbol: 10 gives the last circled symbol, and the next
// paragraph, 11, wraps to the first.
TEST(LineHeadsTest, SeriesPlaceholdersRunThroughTheParagraphs)
{
    CWString format = u"[圆圈数字]";
    rg_ZhengShuLei running(10);
    EXPECT_EQ(Renumber(u"a\r\nb", kNumbered, 1, 0, format, running), CWString(u"⑩a\r\n①b"));
}

// One row: an int32_t value and its expected spelling.
struct ChineseCase {
    int32_t number;
    const char16_t* text;
};

// The tens digit always carries its one, so 10 is 一十. A zero gap inside or between groups gives
// one 零, as in 105 and 10010. A lower group starting at its thousands gets no 零, as in 10001000.
// The full int32_t maximum and 0 are spelled too.
TEST(LineHeadsTest, ChineseNumeralsGoDigitByDigitInGroupsOfWanAndYi)
{
    const ChineseCase cases[] = {
        { 1, u"一" }, { 10, u"一十" }, { 11, u"一十一" }, { 20, u"二十" }, { 105, u"一百零五" },
        { 110, u"一百一十" }, { 1001, u"一千零一" }, { 9999, u"九千九百九十九" }, { 10000, u"一万" },
        { 10010, u"一万零一十" }, { 100000, u"一十万" }, { 1000100, u"一百万零一百" }, { 10001000, u"一千万一千" },
        { 100000000, u"一亿" }, { 100000001, u"一亿零一" }, { 100010000, u"一亿零一万" },
        { 2147483647, u"二十一亿四千七百四十八万三千六百四十七" }, { 0, u"零" },
    };
    for (const ChineseCase& c : cases)
        EXPECT_EQ(NumberToChineseNumerals(c.number), CWString(c.text)) << c.number;
}

TEST(LineHeadsTest, ConstantTextsHaveTheirShape)
{
    EXPECT_EQ(NumberingHeadPattern.size(), 217u);
    EXPECT_EQ(NumeralChars.size(), 32u);
    EXPECT_EQ(SymbolNumeralChars.size(), 60u);
    EXPECT_EQ(NumberingPunctuation.size(), 13u);
    rg_WenBenShuZuLei lines = SplitTextByString(CWString(NumberFormatHelp), u"\r\n", false, false);
    ASSERT_EQ(lines.Count(), 11);
    EXPECT_EQ(lines[0], CWString(u"[数字]. "));
    EXPECT_EQ(lines[5], CWString());
    EXPECT_EQ(lines[6], CWString(DottedNumberSeries));
    EXPECT_EQ(lines[10], CWString(RomanNumberSeries));
}

}
