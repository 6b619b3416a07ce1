/*
 * Tests StripHtmlTags on a table of texts and tag lists, NormalizeTagText on single tags, and two
 * helpers from SortedIntPairArray.h. SortIntArrayWithPartner sorts start and length arrays
 * together and merges ranges. rg_TavenorPaiXuShuangZhengShuZuLei inserts keys with partners in
 * sorted order, and it copies, streams and resets its fields.
 */
#include "text/HtmlStripper.h"
#include "text/SortedIntPairArray.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

// Aggregate order is text, expected, drop, remove, keep, replacement, which is not the argument
// order of StripHtmlTags. Defaults leave unused lists empty.
struct StripCase {
    const char16_t* text;
    const char16_t* expected;
    const char16_t* dropList = u"";
    const char16_t* removeList = u"";
    const char16_t* keepList = u"";
    const char16_t* replacement = u"";
};

// Expected is left out of the printed parameter.
void PrintTo(const StripCase& c, std::ostream* out)
{
    for (const char16_t* field : { c.text, c.dropList, c.removeList, c.keepList, c.replacement })
        *out << testing::PrintToString(std::u16string(field)) << ' ';
}

class StripHtml : public testing::TestWithParam<StripCase> { };

// Drop-list tags go with their content, other tags go alone. Tag names are compared lower-cased,
// so entries match only in lower case, as SCRIPT and B show. Drop entries are trimmed, and empty
// ones are skipped.
TEST_P(StripHtml, LeavesTheTextBetweenTags)
{
    const StripCase& c = GetParam();
    CWString text = c.text;
    StripHtmlTags(text, c.removeList, c.keepList, c.dropList, c.replacement);
    EXPECT_EQ(text, CWString(c.expected)) << CWString(c.text).ToUtf8();
}

// A remove list strips just its tags, and a keep list strips all others. A remove list of -1 turns
// the tag pass off while drops still run. The replacement stands in for a br and for dropped
// blocks, two in a row giving one. An unclosed drop tag goes but its text stays, and a < with no
// closing > stays as text.
INSTANTIATE_TEST_SUITE_P(Cases, StripHtml,
    testing::Values(
        StripCase { u"<p>Hello <b>world</b></p>", u"Hello world" },
        StripCase { u"a<script>x<y>z</script>b", u"ab", u"script" },
        StripCase { u"<head><style>s</style><title>T</title></head>body", u"\r\nbody", u"script,head,style,object",
            u"", u"", u"\r\n" },
        StripCase { u"<SCRIPT>x</SCRIPT>y", u"y", u"script" },
        StripCase { u"<SCRIPT>x</SCRIPT>y", u"xy", u"SCRIPT" },
        StripCase { u"<codex>a</code>b", u"b", u" code ,," },
        StripCase { u"a<script>x", u"ax", u"script" },
        StripCase { u"<style>a</style><style>b</style>c<br>", u"|c|", u"style", u"", u"", u"|" },
        // Stray and unclosed "<".
        StripCase { u"a < b", u"a < b" },
        StripCase { u"1 < 2 <i>x</i>", u"1 x" },
        StripCase { u"<a <b> c>d", u"d" },
        StripCase { u"x<i>y</i>z<b", u"xyz<b" },
        // Remove and keep lists, and the tag pass switched off.
        StripCase { u"<i><b>x</b></i>", u"<i>x</i>", u"", u"b" },
        StripCase { u"<i><b>x</b></i>", u"<i>x</i>", u"", u"", u"i" },
        StripCase { u"<I><BR/>x</I>", u"<I>x</I>", u"", u"br" },
        StripCase { u"<i><b>x</b></i>", u"<i><b>x</b></i>", u"", u"B" },
        StripCase { u"<style>a</style><b>x</b>", u"<b>x</b>", u"style", u"-1" },
        StripCase { u"<b>x</b>", u"<b>x</b>", u"", u"-1" },
        StripCase { u"a<br>b", u"a|b", u"", u"", u"", u"|" },
        StripCase { u"", u"", u"script" },
        // Only whole code units are "<" and ">", although their bytes 3C 00
        // and 3E 00 also appear across U+3C3E U+4E00 and U+3E00 U+4E00.
        StripCase { u"丼a<b>x</b>", u"丼ax" },
        StripCase { u"㰾一 a>b", u"㰾一 a>b" },
        StripCase { u"a<i \u3E00一>b", u"ab" },
        StripCase { u"㰾<script>一</script>丼", u"㰾丼", u"script" }));

TEST(NormalizeTagText, ReducesATagToItsName)
{
    // Brackets and a leading or trailing slash go, then the text is cut at the first space, CR or
    // LF but not at a tab. Text not starting with < gives an empty string. A missing > is allowed.
    const struct {
        const char16_t* tag;
        const char16_t* name;
    } cases[] = {
        { u"</div>", u"div" },
        { u"<br/>", u"br" },
        { u"<img src=x.png>", u"img" },
        { u"<!-- x -->", u"!--" },
        { u"<p\tclass=a>", u"p\tclass=a" },
        { u"<a\r\nhref=x>", u"a" },
        { u"<b", u"b" },
        { u"x <y>", u"" },
        { u"", u"" },
    };
    for (const auto& c : cases) {
        CWString tag = c.tag;
        NormalizeTagText(tag);
        EXPECT_EQ(tag, CWString(c.name)) << CWString(c.tag).ToUtf8();
    }
}

TEST(SortIntArrayWithPartner, SortsAndMergesRanges)
{
    // Ranges are sorted by start, and each one that overlaps or touches the range before it is
    // merged, keeping the farther end. In the second case, 0+2, 5+4 and 9+1 give 0+2 and 5+5.
    const struct {
        rg_ZhengShuShuZuLei starts, lengths, sortedStarts, sortedLengths;
    } cases[] = {
        { { 10, 0, 10, 30 }, { 5, 20, 8, 2 }, { 0, 30 }, { 20, 2 } },
        { { 5, 0, 9 }, { 4, 2, 1 }, { 0, 5 }, { 2, 5 } },
        { { 4, 4, 4 }, { 1, 3, 2 }, { 4 }, { 3 } },
        { { 0, 2, 1 }, { 2, 2, 1 }, { 0 }, { 4 } },
        { {}, {}, {}, {} },
    };
    for (auto c : cases) {
        SortIntArrayWithPartner(c.starts, c.lengths);
        EXPECT_EQ(c.starts.Items(), c.sortedStarts.Items());
        EXPECT_EQ(c.lengths.Items(), c.sortedLengths.Items());
    }
}

TEST(SortedIntPairArray, InsertsAtTheSortedPlace)
{
    // Ascending starts at 0. The key 5 with partner 0 is added by hand, then each call passes
    // Count() - 1 with the new key and partner.
    for (int32_t ascending : { 1, 0 }) {
        rg_TavenorPaiXuShuangZhengShuZuLei pairs;
        EXPECT_EQ(pairs.Ascending, 0);
        pairs.Ascending = ascending;
        pairs.Keys.Add(5);
        pairs.Partners.Add(0);
        int32_t partner = 1;
        for (int32_t key : { 3, 8, 5, 1, 9, 5, 7, 2, 6 })
            pairs.InsertSorted(pairs.Keys.Count() - 1, key, partner++);
        if (ascending) {
            EXPECT_EQ(pairs.Keys.Items(), (std::vector<int32_t> { 1, 2, 3, 5, 5, 5, 6, 7, 8, 9 }));
            // Equal keys go behind those already there.
            EXPECT_EQ(pairs.Partners.Items(), (std::vector<int32_t> { 4, 8, 1, 0, 3, 6, 9, 7, 2, 5 }));
        } else {
            // In descending order, equal keys come out newest first: partners 6, 3, 0.
            EXPECT_EQ(pairs.Keys.Items(), (std::vector<int32_t> { 9, 8, 7, 6, 5, 5, 5, 3, 2, 1 }));
            EXPECT_EQ(pairs.Partners.Items(), (std::vector<int32_t> { 5, 2, 7, 9, 6, 3, 0, 1, 8, 4 }));
        }
    }
}

TEST(SortedIntPairArray, FrameCopiesAndStreamsItsFields)
{
    // The test expects Clone to copy all three fields while IsEqual reports false. A stream one
    // byte short makes LoadFromStream set kShortRead. Reset empties Keys and sets Ascending back
    // to 0.
    rg_TavenorPaiXuShuangZhengShuZuLei pairs;
    pairs.Ascending = 1;
    pairs.Keys = { 1, 2 };
    pairs.Partners = { 7, 8 };
    auto clone = pairs.Clone();
    const auto& copy = static_cast<const rg_TavenorPaiXuShuangZhengShuZuLei&>(*clone);
    EXPECT_EQ(copy.Keys.Items(), pairs.Keys.Items());
    EXPECT_EQ(copy.Partners.Items(), pairs.Partners.Items());
    EXPECT_EQ(copy.Ascending, 1);
    EXPECT_FALSE(copy.IsEqual(pairs));

    CObjectStream stream;
    pairs.SaveToStream(stream);
    std::vector<uint8_t> bytes = stream.Bytes();
    bytes.pop_back();
    CObjectStream truncated(bytes);
    rg_TavenorPaiXuShuangZhengShuZuLei loaded;
    loaded.LoadFromStream(truncated);
    EXPECT_EQ(truncated.Error(), CObjectStream::kShortRead);

    pairs.Reset();
    EXPECT_TRUE(pairs.Keys.IsEmpty());
    EXPECT_EQ(pairs.Ascending, 0);
}

}
