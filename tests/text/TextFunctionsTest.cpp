/*
 * Tests the small text helpers: trimming, conversions, plain replacing, list matching, number
 * picking, wrapped-height measuring, duration formatting, line joining, text between markers, and
 * safe file names. TextBetweenMarkers takes its position holder as both start and result, so
 * repeated calls walk through a text. ToSafeFileName is checked by fixed cases and by a seeded
 * random run over its byte limit, leading-dot rule and stability on a second pass.
 */
#include "text/FileNameText.h"
#include "text/MarkerText.h"
#include "text/TextFunctions.h"

#include "platform/Utf8.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

CWString Trimmed(std::u16string_view text, int32_t mode)
{
    // TrimText works in place, so a copy is trimmed.
    CWString copy(text);
    TrimText(copy, mode);
    return copy;
}

}

TEST(TrimText, BlanksAreControlsSpaceNoBreakAndIdeographicSpace)
{
    struct Case {
        std::u16string_view text;
        int32_t mode;
        std::u16string_view expected;
    };
    // Mode 0 trims both ends, 1 the head only, 2 the tail only, and 3 every blank anywhere. Modes
    // 5 and -1 change nothing, and U+2003 is kept.
    const Case cases[] = {
        { u"\u3000 a\u00A0", 0, u"a" },
        { u"\u0001\t a b \u3000", 1, u"a b \u3000" },
        { u"\u0001\t a b \u3000", 2, u"\u0001\t a b" },
        { u" a b\tc\u00A0\u3000d ", 3, u"abcd" },
        { u" \u00A0\u3000\r\n", 0, u"" },
        { u" \u00A0\u3000\r\n", 3, u"" },
        { u" a ", 5, u" a " },
        { u" a ", -1, u" a " },
        { u"\u2003a\u2003", 0, u"\u2003a\u2003" },
        { u"", 0, u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trimmed(c.text, c.mode), CWString(c.expected)) << "mode " << c.mode << " on " << CWString(c.text).ToUtf8();
    EXPECT_EQ(TrimmedCopy(CWString(u" x\u3000")), CWString(u"x"));
}

TEST(TextFunctions, SmallConversions)
{
    // An empty text gives 32, a space, and BoolToText writes "1" for any non-zero value. CeilToInt
    // rounds 2.1 up to 3, lifts 0 to 1 when its second argument is 1, and clamps 1e30 to the
    // largest int32_t.
    EXPECT_EQ(FirstCharOrSpace(CWString()), 32);
    EXPECT_EQ(FirstCharOrSpace(CWString(u"好的")), 0x597D);
    EXPECT_EQ(BoolToText(0), CWString(u"0"));
    EXPECT_EQ(BoolToText(-7), CWString(u"1"));

    EXPECT_EQ(CeilToInt(2.0, 0), 2);
    EXPECT_EQ(CeilToInt(2.1, 0), 3);
    EXPECT_EQ(CeilToInt(0, 1), 1);
    EXPECT_EQ(CeilToInt(0, 0), 0);
    EXPECT_EQ(CeilToInt(-2.5, 0), -1);
    EXPECT_EQ(CeilToInt(-0.5, 0), 0);
    EXPECT_EQ(CeilToInt(1e30, 0), 2147483647);
}

TEST(ReplaceText, ScansLeftToRightWithoutRescanning)
{
    CWString text(u"aaa");
    // Each search resumes after the inserted text. "aa" in "aaa" is replaced once, leaving "ba",
    // and replacing "a" by "aa" stops after three. A count of 0 replaces nothing, 2 replaces the
    // first two and -1 replaces all. An empty search text leaves the text as it is.
    EXPECT_EQ(ReplaceText(text, u"aa", u"b", -1), CWString(u"ba"));
    EXPECT_EQ(ReplaceText(text, u"a", u"aa", -1), CWString(u"aaaaaa"));
    EXPECT_EQ(ReplaceText(text, u"a", u"b", 0), text);
    EXPECT_EQ(ReplaceText(text, u"a", u"b", 2), CWString(u"bba"));
    EXPECT_EQ(ReplaceText(text, u"", u"b", -1), text);
    EXPECT_EQ(ReplaceText(text, u"A", u"b", -1), text) << "the comparison is case-sensitive";
    EXPECT_EQ(ReplaceText(CWString(u"a"), u"aa", u"b", -1), CWString(u"a"));
}

TEST(ContainsAnyListItem, MatchesTrimmedItemsIgnoringAsciiCase)
{
    CWString path(u"C:\\Temp\\Backup");
    // Items are split on any character of the separator text, so ",|" splits on both, and each
    // item is trimmed of blanks such as the tab. Items left empty match nothing, and the result is
    // 1 for a match, 0 otherwise.
    EXPECT_EQ(ContainsAnyListItem(path, CWString(u"TEMP|x"), CWString(), u"|"), 1);
    EXPECT_EQ(ContainsAnyListItem(path, CWString(u"  |  "), CWString(), u"|"), 0);
    EXPECT_EQ(ContainsAnyListItem(path, CWString(u" nope ,\tbackup "), CWString(), u",|"), 1);
    EXPECT_EQ(ContainsAnyListItem(CWString(), CWString(u"a"), CWString(), u"|"), 0);
    EXPECT_EQ(ContainsAnyListItem(CWString(u"ÄB"), CWString(u"äb"), CWString(), u"|"), 0) << "only ASCII letters fold";

    // Every item is tried with every suffix, an empty suffix leaving it bare.
    CWString name(u"report.TXT");
    EXPECT_EQ(ContainsAnyListItem(name, CWString(u"report"), CWString(u".doc|.txt"), u"|"), 1);
    EXPECT_EQ(ContainsAnyListItem(name, CWString(u"report"), CWString(u".doc|.pdf"), u"|"), 0);
    EXPECT_EQ(ContainsAnyListItem(name, CWString(u"report"), CWString(u".doc|"), u"|"), 1);
}

TEST(NumberInText, PicksOrSumsTheNumbers)
{
    CWString text(u"page 1.5 and 2");
    // A positive index picks that number counting from the start, and a negative one counts from
    // the end. An index of 0, or one out of range, gives the sum: 1.5 + 2 = 3.5. In "v1.2.3 -4 .
    // 5.", the numbers by index read 1.2, 4, 0 and 5. A leading dot starts a fraction, so "第.25章"
    // gives 0.25.
    EXPECT_DOUBLE_EQ(NumberInText(text, 1), 1.5);
    EXPECT_DOUBLE_EQ(NumberInText(text, 2), 2);
    EXPECT_DOUBLE_EQ(NumberInText(text, -1), 2);
    EXPECT_DOUBLE_EQ(NumberInText(text, -2), 1.5);
    EXPECT_DOUBLE_EQ(NumberInText(text, 0), 3.5);
    EXPECT_DOUBLE_EQ(NumberInText(text, 9), 3.5);
    EXPECT_DOUBLE_EQ(NumberInText(text, -9), 3.5);
    EXPECT_DOUBLE_EQ(NumberInText(u"no digits", 1), 0);
    EXPECT_DOUBLE_EQ(NumberInText(u"v1.2.3 -4 . 5.", 1), 1.2);
    EXPECT_DOUBLE_EQ(NumberInText(u"v1.2.3 -4 . 5.", 2), 4) << "a minus sign is never part of a number";
    EXPECT_DOUBLE_EQ(NumberInText(u"v1.2.3 -4 . 5.", 3), 0);
    EXPECT_DOUBLE_EQ(NumberInText(u"v1.2.3 -4 . 5.", 4), 5);
    EXPECT_DOUBLE_EQ(NumberInText(u"第.25章", 1), 0.25);
}

TEST(MeasureWrappedTextHeight, CountsRowsOfAnsiBytes)
{
    rg_TavenorWeiZhiLei cell;
    // SetCellSize sets Right and Bottom to each size minus 1. A row holds width / cell width
    // columns, here 60 / 6 = 10, and the height is rows times the cell height. A null cell gives
    // the same 12 for "abc".
    cell.SetCellSize(6, 12);
    EXPECT_EQ(cell.Right, 5);
    EXPECT_EQ(cell.Bottom, 11);
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(), 60, &cell), 0);
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"abc"), 60, &cell), 12);
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"abc\r\n"), 60, &cell), 36);
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"abc"), 60, nullptr), 12);
    // Nine CJK characters are 18 bytes, with the 1 added 19: two rows of 10 columns.
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"汉字汉字汉字汉字汉"), 60, &cell), 24);
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"a\nb\r\n\r\nc"), 60, &cell), 36) << "only CR LF ends a line";

    rg_TavenorWeiZhiLei wide;
    wide.SetCellSize(10, 20);
    // Here 50 / 10 gives 5 columns. "abcdefghij" is 10 bytes, plus 1 makes 11, which needs 3 rows
    // of 20. A cell Width of 0 also gives one column per row, so "ab" (2 + 1) takes 3 rows.
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"abcdefghij"), 50, &wide), 60);
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"ab"), 5, &wide), 60) << "narrower than a cell: one column per row";
    wide.Width = 0;
    EXPECT_EQ(MeasureWrappedTextHeight(CWString(u"ab"), 50, &wide), 60);
}

TEST(FormatDuration, LargestFittingUnitWithTwoDecimals)
{
    struct Case {
        int64_t milliseconds;
        std::u16string_view expected;
    };
    // The unit steps from milliseconds to seconds at 1000, minutes at 60000, hours at 3600000 and
    // days at 86400000, then to months of 30 days and years of 360 days (31104000000). Values are
    // rounded to two decimals with trailing zeros dropped, so 1005 gives "1.01". A negative value
    // stays in milliseconds.
    const Case cases[] = {
        { 0, u"0 毫秒" },
        { 999, u"999 毫秒" },
        { 1500, u"1.5 秒" },
        { 1234, u"1.23 秒" },
        { 1005, u"1.01 秒" },
        { 59994, u"59.99 秒" },
        { 60000, u"1 分" },
        { 5400000, u"1.5 时" },
        { 86400000, u"1 天" },
        { 2592000000, u"1 月" },
        { 31104000000, u"1 年" },
        { -5, u"-5 毫秒" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDuration(c.milliseconds), CWString(c.expected)) << c.milliseconds;
}

TEST(JoinTrimmedLines, DropsBlankLinesAndJoinsWithCrLf)
{
    // Lines end at LF or CR LF. A line that is blank once trimmed, counting U+3000 and U+00A0 as
    // blanks, is dropped, while kept lines keep their own blanks, as " a " shows. Each kept line
    // is wrapped in the prefix and suffix, and the lines are joined with CR LF, with none after
    // the last.
    CWString text(u" a \r\n\r\n  \r\n b");
    JoinTrimmedLines(text, u"", u"");
    EXPECT_EQ(text, CWString(u" a \r\n b"));

    CWString lines(u"x\n\u3000\ny\n");
    JoinTrimmedLines(lines, u"<p>", u"</p>");
    EXPECT_EQ(lines, CWString(u"<p>x</p>\r\n<p>y</p>"));

    CWString blank(u" \r\n\u00A0");
    JoinTrimmedLines(blank, u"<p>", u"</p>");
    EXPECT_EQ(blank, CWString());
}

TEST(TextBetweenMarkers, ForwardWalksThroughTheText)
{
    CWString text(u"<p>x</p><p>y</p>");
    rg_ZhengShuLei position;
    rg_ZhengShuShuZuLei starts;
    // Each call finds the start marker at or after Value, returns the text up to the next end
    // marker, and sets Value just past that end marker: 8, then 16. starts gathers the index of
    // each start marker found. Once nothing is left, Value becomes kNothingFound.
    EXPECT_EQ(TextBetweenMarkers(text, u"<p>", u"</p>", position, 0, 0, 0, 0, &starts), CWString(u"x"));
    EXPECT_EQ(position.Value, 8);
    EXPECT_EQ(TextBetweenMarkers(text, u"<p>", u"</p>", position, 0, 0, 0, 0, &starts), CWString(u"y"));
    EXPECT_EQ(position.Value, 16);
    EXPECT_EQ(TextBetweenMarkers(text, u"<p>", u"</p>", position, 0, 0, 0, 0, &starts), CWString());
    EXPECT_EQ(position.Value, kNothingFound);
    EXPECT_EQ(starts, rg_ZhengShuShuZuLei({ 0, 8 }));
}

TEST(TextBetweenMarkers, MarkersOffsetsAndCase)
{
    struct Case {
        std::u16string_view text, start, end;
        int32_t position, backward, ignoreCase, startOffset, endOffset;
        std::u16string_view expected;
        int32_t positionAfter;
    };
    // An empty start marker means the text's start and an empty end marker its end. A negative
    // position counts as 0, and one past the text finds nothing. The offsets move the cut (-1 and
    // 1 take in the markers) but are held to the text, and they may leave an empty result that
    // still counts as found. Backward mode finds the end marker first, then the nearest start
    // marker before it but not before the position, so "[a]b]" from 3 finds none. An empty block
    // found backward counts as not found.
    const Case cases[] = {
        { u"a[b]c[d]", u"", u"]", 5, 0, 0, 0, 0, u"a[b", 4 },
        { u"a[b]c", u"[", u"", 0, 0, 0, 0, 0, u"b]c", 5 },
        { u"a[b]c", u"", u"", 3, 0, 0, 0, 0, u"a[b]c", 5 },
        { u"a[b]c", u"[", u"]", -7, 0, 0, 0, 0, u"b", 4 },
        { u"a[b]c", u"[", u"]", 6, 0, 0, 0, 0, u"", kNothingFound },
        { u"a[b]c", u"[", u"]", 0, 0, 0, -1, 1, u"[b]", 4 },
        { u"a[b]c", u"[", u"]", 0, 0, 0, -9, 9, u"a[b]c", 4 },
        { u"a[bc]d", u"[", u"]", 0, 0, 0, 2, -1, u"", 5 },
        { u"<P>a</P>", u"<p>", u"</p>", 0, 0, 0, 0, 0, u"", kNothingFound },
        { u"<P>a</P>", u"<p>", u"</p>", 0, 0, 1, 0, 0, u"a", 8 },
        { u"a[]", u"[", u"]", 0, 0, 0, 0, 0, u"", 3 },
        { u"ab[cd]", u"[", u"]", 0, 1, 0, 0, 0, u"cd", 6 },
        { u"[a[b]", u"[", u"]", 0, 1, 0, 0, 0, u"b", 5 },
        { u"[]", u"[", u"]", 0, 1, 0, 0, 0, u"", kNothingFound },
        { u"]x", u"[", u"]", 0, 1, 0, 0, 0, u"", kNothingFound },
        { u"[a][b]", u"[", u"]", 3, 1, 0, 0, 0, u"b", 6 },
        { u"[a]b]", u"[", u"]", 3, 1, 0, 0, 0, u"", kNothingFound },
        { u"(x)[Y]", u"(", u"]", 0, 1, 0, 0, 0, u"x)[Y", 6 },
        { u"ab]", u"", u"]", 0, 1, 0, 0, 0, u"ab", 3 },
        { u"ab]", u"", u"]", 1, 1, 0, 0, 0, u"", kNothingFound },
        { u"x<B>y</b>", u"<b>", u"</B>", 0, 1, 1, 0, 0, u"y", 9 },
    };
    for (const Case& c : cases) {
        rg_ZhengShuLei position(c.position);
        CWString found = TextBetweenMarkers(CWString(c.text), c.start, c.end, position, c.backward, c.ignoreCase, c.startOffset, c.endOffset);
        EXPECT_EQ(found, CWString(c.expected)) << CWString(c.text).ToUtf8() << " from " << c.position << " backward " << c.backward;
        EXPECT_EQ(position.Value, c.positionAfter) << CWString(c.text).ToUtf8() << " from " << c.position << " backward " << c.backward;
    }
}

TEST(AllTextsBetweenMarkers, CollectsEveryBlockIgnoringCase)
{
    rg_WenBenShuZuLei blocks { CWString(u"stale") };
    rg_ZhengShuShuZuLei starts { 99 };
    CWString text(u"<P>a</P><p class=x>b</p><p></p>");
    // Both arrays are cleared first, so "stale" and 99 go. Offsets of -2 and 4 widen each block to
    // take in "<p" and "</p>", and the markers match in any case. Given a position holder,
    // collecting starts from its Value and leaves kNothingFound; a negative Value collects
    // nothing.
    AllTextsBetweenMarkers(blocks, text, u"<p", u"</p>", nullptr, -2, 4, &starts);
    EXPECT_EQ(blocks, rg_WenBenShuZuLei({ CWString(u"<P>a</P>"), CWString(u"<p class=x>b</p>"), CWString(u"<p></p>") }));
    EXPECT_EQ(starts, rg_ZhengShuShuZuLei({ 0, 8, 24 }));

    AllTextsBetweenMarkers(blocks, text, u">", u"<", nullptr, 0, 0, nullptr);
    EXPECT_EQ(blocks, rg_WenBenShuZuLei({ CWString(u"a"), CWString(u"b") })) << "empty texts are left out";

    rg_ZhengShuLei position(8);
    AllTextsBetweenMarkers(blocks, text, u">", u"<", &position, 0, 0, nullptr);
    EXPECT_EQ(blocks, rg_WenBenShuZuLei({ CWString(u"b") }));
    EXPECT_EQ(position.Value, kNothingFound);

    rg_ZhengShuLei negative(-1);
    AllTextsBetweenMarkers(blocks, text, u">", u"<", &negative, 0, 0, nullptr);
    EXPECT_TRUE(blocks.IsEmpty());

    AllTextsBetweenMarkers(blocks, CWString(u"a]b]"), u"", u"]", nullptr, 0, 0, nullptr);
    EXPECT_EQ(blocks, rg_WenBenShuZuLei({ CWString(u"a") })) << "an empty start marker must not loop forever";
}

TEST(ToSafeFileName, ReplacesForbiddenAndDropsControls)
{
    struct Case {
        std::u16string_view title;
        std::u16string_view expected;
    };
    const Case cases[] = {
        { u"a/b:c?", u"a／b：c？" },
        { u"\\*|<>\"", u"＼＊｜＜＞＂" },
        { u"x\r\ny\tz", u"xyz" },
        { std::u16string_view(u"a\0b\u0001\u001F\u007Fc", 8), u"abc" },
        // A leading dot would hide the file; a name of dots alone is left
        // empty, for the caller's fallback.
        { u".", u"" },
        { u"..", u"" },
        { u"...", u"" },
        { u"\r.\n", u"" },
        { u".hidden.txt", u"hidden.txt" },
        { u". $FZF_COMPLETION_PATH 指向补全脚本所在的目录路径", u"$FZF_COMPLETION_PATH 指向补全脚本所在的目录路径" },
        { u". .\u3000. 标题", u"标题" },
        { u"\u0001.a", u"a" },
        { u" .a", u" .a" },
        { u"a. b.", u"a. b." },
        { u"", u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToSafeFileName(CWString(c.title)), CWString(c.expected)) << CWString(c.title).ToUtf8();

    CWString inPlace(u"a/b");
    MakeFileNameSafe(inPlace);
    EXPECT_EQ(inPlace, CWString(u"a／b"));
}

TEST(ToSafeFileName, FitsTheFileSystemWithoutSplittingCharacters)
{
    CWString ascii(250, u'x');
    // By default the cut comes at 200 UTF-16 units or 255 UTF-8 bytes, whichever is reached first,
    // and it never splits a character.
    EXPECT_EQ(ToSafeFileName(ascii), CWString(200, u'x')) << "at most 200 units";

    // 100 CJK characters are 300 bytes: 85 of them (255 bytes) fit.
    CWString chinese(100, u'字');
    EXPECT_EQ(ToSafeFileName(chinese), CWString(85, u'字'));

    // A surrogate pair across the 200-unit limit goes as a whole.
    CWString pairAtLimit = CWString(199, u'x') + u"😀";
    EXPECT_EQ(ToSafeFileName(pairAtLimit), CWString(199, u'x'));

    // 63 four-byte characters are 252 bytes; the 64th would exceed 255.
    std::u16string emoji;
    for (int i = 0; i < 70; ++i)
        emoji += u"😀";
    CWString cut = ToSafeFileName(CWString(emoji));
    EXPECT_EQ(cut.Length(), 126);
    EXPECT_EQ(EncodeUtf8(cut.Units()).size(), 252u);

    // A byte of a non-UTF-8 name (kept as a lone surrogate) counts as one byte.
    CWString escaped = CWString(u"\xDCE9") + CWString(254, u'a') + u"b";
    EXPECT_EQ(ToSafeFileName(escaped), CWString(u"\xDCE9") + CWString(199, u'a'));
    CWString mixed = CWString(u"\xDCE9\xDCE9") + CWString(84, u'字');
    EXPECT_EQ(ToSafeFileName(mixed), CWString(u"\xDCE9\xDCE9") + CWString(84, u'字')) << "2 + 252 bytes fit";

    // The second argument is the byte limit. "标题名" is 9 bytes, so a limit of 8 keeps two
    // characters, which are 6 bytes.
    EXPECT_EQ(ToSafeFileName(CWString(u"标题名"), 251), CWString(u"标题名"));
    EXPECT_EQ(ToSafeFileName(CWString(u"标题名"), 8), CWString(u"标题")) << "room left for an extension";
    EXPECT_EQ(ToSafeFileName(CWString(u". 标题名"), 8), CWString(u"标题")) << "the dot goes before the cut";
}

TEST(ToSafeFileName, NeverExceedsItsLimitAndChangesNothingTwice)
{
    const std::u16string_view alphabet[] = { u".", u".", u" ", u"a", u"字", u"😀", u"/", u"\r", u"\xDCE9" };
    std::mt19937 random(20261212);
    // Each round builds up to six pieces from the alphabet, where "." has double weight, and draws
    // a limit of 0 to 12 bytes. Bytes are counted with each lone surrogate escaped as one byte,
    // and a second pass must return the name unchanged.
    for (int round = 0; round < 20000; ++round) {
        std::u16string title;
        for (int length = static_cast<int>(random() % 7); length > 0; --length)
            title += alphabet[random() % std::size(alphabet)];
        const int32_t limit = static_cast<int32_t>(random() % 13);
        CWString safe = ToSafeFileName(CWString(title), limit);
        std::string bytes = EncodeUtf8(safe.Units(), Utf8Errors::EscapeBytes);
        ASSERT_LE(bytes.size(), static_cast<size_t>(limit)) << CWString(title).ToUtf8() << " " << limit;
        ASSERT_FALSE(safe.StartsWith(u".")) << CWString(title).ToUtf8() << " " << limit;
        ASSERT_EQ(ToSafeFileName(safe, limit), safe) << CWString(title).ToUtf8() << " " << limit;
    }
}
