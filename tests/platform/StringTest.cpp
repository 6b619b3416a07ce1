/*
 * Tests CWString, whose positions count UTF-16 code units, whose searches, comparisons and case
 * mapping fold only ASCII letters, and whose sub-texts, inserts and removals clamp to the text;
 * the UTF-8 conversions, which substitute U+FFFD or escape bad bytes; and the splitting and
 * picking helpers.
 */
#include "platform/CWString.h"
#include "platform/TextOps.h"
#include "platform/Utf8.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

TEST(CWString, SubTextsClampToTheText)
{
    CWString text(u"汉字abc");
    // Each of the two CJK characters is one code unit, so the length is 5.
    EXPECT_EQ(text.Length(), 5);
    EXPECT_EQ(text.Left(2), CWString(u"汉字"));
    EXPECT_EQ(text.Left(-1), CWString());
    EXPECT_EQ(text.Left(99), text);
    EXPECT_EQ(text.Right(3), CWString(u"abc"));
    EXPECT_EQ(text.Right(99), text);
    EXPECT_EQ(text.Mid(1, 2), CWString(u"字a"));
    EXPECT_EQ(text.Mid(3), CWString(u"bc"));
    EXPECT_EQ(text.Mid(9, 2), CWString());
    // The start is clamped to 0 but the count is kept, so Mid(-2, 1) still gives one unit.
    EXPECT_EQ(text.Mid(-2, 1), CWString(u"汉"));
    EXPECT_EQ(text.At(5), 0);
}

TEST(CWString, SearchIsOrdinalAndFoldsOnlyAsciiLetters)
{
    CWString text(u"aBc ÄäBC 𝐀");
    // The units are a0 B1 c2 space3 Ä4 ä5 B6 C7 space8, then 𝐀 as 9 and 10; Find is
    // case-sensitive, so Bc at 1 does not match.
    EXPECT_EQ(text.Find(u"BC"), 6);
    EXPECT_EQ(text.Find(u"B", 2), 6);
    EXPECT_EQ(text.Find(u"x"), -1);
    EXPECT_EQ(text.Find(u"a", 99), -1);
    EXPECT_EQ(text.FindLast(u"B"), 6);
    EXPECT_EQ(text.FindNoCase(u"bc"), 1);
    EXPECT_EQ(text.FindNoCase(u"bc", 2), 6);
    EXPECT_EQ(text.FindNoCase(u"ää"), -1) << "Ä is not an ASCII letter and must not fold";
    EXPECT_EQ(text.FindNoCase(u"Ää"), 4);
    EXPECT_EQ(text.Find(u"\xDC00"), 10) << "positions count code units, inside a surrogate pair too";
}

TEST(CWString, CaseMappingTouchesAsciiOnly)
{
    CWString text(u"AbÄÖz１Ｚ");
    EXPECT_EQ(CWString(text).MakeLower(), CWString(u"abÄÖz１Ｚ"));
    EXPECT_EQ(CWString(text).MakeUpper(), CWString(u"ABÄÖZ１Ｚ"));
}

TEST(CWString, ComparisonIsOrdinalOnCodeUnits)
{
    // B is 0x42 and a is 0x61, so B sorts first when nothing is folded.
    EXPECT_LT(CWString(u"B").Compare(CWString(u"a")), 0);
    EXPECT_GT(CWString(u"ab").Compare(CWString(u"a")), 0);
    EXPECT_EQ(CWString(u"ab").Compare(CWString(u"ab")), 0);
    // A surrogate (U+D835) sorts below U+E000 and U+FF21 as raw code units.
    EXPECT_LT(CWString(u"𝐀").Compare(CWString(u"\uE000")), 0);
    EXPECT_LT(CWString(u"𝐀"), CWString(u"Ａ"));
    EXPECT_EQ(CWString(u"ABC").CompareNoCase(CWString(u"abc")), 0);
    // After folding, ab is a prefix of abc, so the shorter text sorts first.
    EXPECT_LT(CWString(u"ab").CompareNoCase(CWString(u"ABC")), 0);
}

TEST(CWString, ReplaceTextEditsEveryOccurrenceOnce)
{
    // Matches are taken left to right without overlap and inserted text is not searched again:
    // aaaa holds two aa, giving aa, and a-b-c stops at two replacements; an empty from replaces
    // nothing.
    struct Case {
        const char16_t* text;
        const char16_t* from;
        const char16_t* to;
        const char16_t* expected;
        int32_t count;
    } cases[] = {
        { u"a-b-c", u"-", u"--", u"a--b--c", 2 },
        { u"aaaa", u"aa", u"a", u"aa", 2 },
        { u"abc", u"", u"x", u"abc", 0 },
        { u"abc", u"B", u"x", u"abc", 0 },
        { u"标题标题", u"标题", u"", u"", 2 },
    };
    for (const Case& c : cases) {
        CWString text(c.text);
        EXPECT_EQ(text.ReplaceText(c.from, c.to), c.count) << CWString(c.text).ToUtf8();
        EXPECT_EQ(text, CWString(c.expected)) << CWString(c.text).ToUtf8();
    }
}

TEST(CWString, InsertAndRemoveClampTheirPositions)
{
    CWString text(u"ac");
    // InsertAt returns the text, so calls chain; -5 clamps to the start and 99 to the end.
    text.InsertAt(1, u"b").InsertAt(-5, u"<").InsertAt(99, u">");
    EXPECT_EQ(text, CWString(u"<abc>"));
    text.Remove(1, 2);
    EXPECT_EQ(text, CWString(u"<c>"));
    text.Remove(2, 99);
    EXPECT_EQ(text, CWString(u"<c"));
}

TEST(CWString, DecimalConversionReadsLikeAnEditBox)
{
    // ToInt skips leading spaces and control characters, takes a sign only directly before the
    // digits and stops at the first non-digit; full-width digits do not count, and values past the
    // int32_t range clamp to its limits.
    struct Case {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        { u"50%", 50 }, { u"不限", 0 }, { u"", 0 }, { u"  -12abc", -12 }, { u"+7", 7 },
        { u"\t\r\n 3", 3 }, { u"- 3", 0 }, { u"3.9", 3 }, { u"99999999999", 2147483647 },
        { u"-99999999999", -2147483647 - 1 }, { u"１２", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWString(c.text).ToInt(), c.value) << CWString(c.text).ToUtf8();
    EXPECT_EQ(CWString::FromInt(-42), CWString(u"-42"));
    EXPECT_EQ(CWString::FromInt(0), CWString(u"0"));
}

TEST(Utf8, RoundTripsAndSubstitutesMalformedInput)
{
    std::u16string text = u"中文 abc 𝐀";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), u"\uFFFD");
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "encoded surrogates are not UTF-8";
    // A lone surrogate is encoded as the bytes of U+FFFD.
    EXPECT_EQ(EncodeUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Utf8, EscapedBytesSurviveTheRoundTrip)
{
    std::string name = "gbk-\xD6\xD0\xCE\xC4-\xE4\xB8.txt";
    // With EscapeBytes a byte that is not valid UTF-8 is kept as U+DC00 plus its value, so 0xD6
    // becomes 0xDCD6, and encoding in the same mode writes the byte back.
    std::u16string decoded = DecodeUtf8(name, Utf8Errors::EscapeBytes);
    EXPECT_EQ(decoded.substr(0, 4), u"gbk-");
    EXPECT_EQ(decoded[4], 0xDCD6);
    EXPECT_EQ(EncodeUtf8(decoded, Utf8Errors::EscapeBytes), name);
}

TEST(TextOps, SplittingTrimsOnlyControlAndSpace)
{
    // byChars splits at any character of separator, otherwise at the whole separator string; trim
    // removes only control characters and ASCII spaces, so U+3000 and U+00A0 stay, and dropEmpty
    // drops pieces left empty.
    struct Case {
        const char16_t* text;
        bool byChars;
        const char16_t* separator;
        bool trim;
        bool dropEmpty;
        std::vector<CWString> pieces;
    } cases[] = {
        { u"a| b ||c|", true, u"|", true, true, { u"a", u"b", u"c" } },
        { u"a| b ||c|", true, u"|", false, false, { u"a", u" b ", u"", u"c", u"" } },
        { u"a,b;c", true, u",;", false, true, { u"a", u"b", u"c" } },
        { u"\u3000a\u3000|\u00A0", true, u"|", true, true, { u"\u3000a\u3000", u"\u00A0" } },
        { u"x\r\n\r\n y \r\n", false, u"\r\n", true, true, { u"x", u"y" } },
        { u"x\r\n\r\ny", false, u"\r\n", false, false, { u"x", u"", u"y" } },
        { u"abc", false, u"", false, false, { u"abc" } },
        { u"", true, u"|", false, false, {} },
        { u" \t ", false, u",", true, true, {} },
    };
    // An empty text gives no pieces, and an empty separator string leaves the text whole.
    for (const Case& c : cases) {
        rg_WenBenShuZuLei pieces = c.byChars ? SplitTextByChars(c.text, c.separator, c.trim, c.dropEmpty)
                                             : SplitTextByString(c.text, c.separator, c.trim, c.dropEmpty);
        EXPECT_EQ(pieces.Items(), c.pieces) << CWString(c.text).ToUtf8();
    }
}

TEST(TextOps, PickClampsTheIndex)
{
    // The index clamps to the first or last item, and an empty list gives an empty text.
    EXPECT_EQ(PickText(-3, { u"a", u"b", u"c" }), CWString(u"a"));
    EXPECT_EQ(PickText(1, { u"a", u"b", u"c" }), CWString(u"b"));
    EXPECT_EQ(PickText(7, { u"a", u"b", u"c" }), CWString(u"c"));
    EXPECT_EQ(PickText(0, {}), CWString());
    EXPECT_EQ(PickInt(9, { 4, 5 }), 5);
    EXPECT_EQ(PickInt(-1, { 4, 5 }), 4);
}
