/*
 * Tests the regex wrapper rg_TavenorZhengZeBiaoDaShiLei. Create sets a pattern and a global flag,
 * Replace rewrites a text through a template, and Execute keeps the matches that GetMatch then
 * reads by index, with their start positions. The parameterised cases hold Replace to a script
 * engine's results. Further tests run a paragraph processor's two patterns, then cover failures,
 * Clone copies, and a save and load through CObjectStream.
 */
#include "text/RegexObject.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

// The paragraph processor's patterns: tags and blanks, and line-head numbers.
const CWString kHtmlStripPattern = u"<code[\\s\\S]*?/code>|<script[\\s\\S]*?</script>|<style[\\s\\S]*?/style>|"
                                   u"<object[\\s\\S]*?/object>|<select[\\s\\S]*?/select>|<button[\\s\\S]*?/button>|"
                                   u"<input[\\s\\S]*?/input>|<[\\s\\S]+?>|[\\s　]+";
// Both alternatives of kNumberingHeadPattern share this class. Its "\\s" covers ASCII blanks only,
// so U+3000 is listed on its own and U+00A0 ends a run.
const CWString kNumberingHeadClass = u"[\\s　\\d一二三四五六七八九十ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛"
                                     u"㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩①②③④⑤⑥⑦⑧⑨⑩⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇\\.\\、\\(\\)（）【】\\[\\]]+";
// The second alternative keeps the ">" in group 1, so a template of "$1" keeps a tag's end and
// drops only the numbering. A line-head match leaves group 1 unmatched, so "$1" gives nothing
// there.
const CWString kNumberingHeadPattern = u"^" + kNumberingHeadClass + u"|(>)" + kNumberingHeadClass;

// A global of 1 acts on every match, and 0 on the first only.
rg_TavenorZhengZeBiaoDaShiLei Created(const CWString& pattern, int32_t global = 1)
{
    rg_TavenorZhengZeBiaoDaShiLei regex;
    regex.Create(pattern, global);
    return regex;
}

struct ReplaceCase {
    const char16_t* pattern;
    int32_t global;
    const char16_t* text;
    const char16_t* replacement;
    const char16_t* expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* out)
{
    *out << testing::PrintToString(std::u16string(c.pattern)) << " on " << testing::PrintToString(std::u16string(c.text))
         << " with " << testing::PrintToString(std::u16string(c.replacement)) << (c.global ? "" : " once");
}

class RegexReplace : public testing::TestWithParam<ReplaceCase> { };

TEST_P(RegexReplace, GivesTheScriptEnginesResult)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(Created(c.pattern, c.global).Replace(c.text, c.replacement), CWString(c.expected)) << CWString(c.pattern).ToUtf8();
}

// Worked cases: in "1.a\r\n2、b", "^" holds after the CR, so "\\s*" takes the LF along with "2、"
// and only the CR stays. "x*" on "abc" matches empty at four positions. With one group, "$0" and
// "$2" stay literal, "$10" is group 1 then "0", "$01" is group 1, and a final "$" stays. With ten
// groups, "$10" is group ten.
INSTANTIATE_TEST_SUITE_P(Cases, RegexReplace,
    testing::Values(
        // Always multi-line; "^" also holds between CR and LF, so the LF goes with the number.
        ReplaceCase { u"^\\s*\\d+[.、]", 1, u"1.a\n2、b\n 3.c", u"", u"a\nb\nc" },
        ReplaceCase { u"^\\s*\\d+[.、]", 1, u"1.a\r\n2、b\r\n3.c", u"", u"a\rb\rc" },
        ReplaceCase { u"^", 1, u"a\r\nb", u"#", u"#a\r#\n#b" },
        ReplaceCase { u"x$", 1, u"ax\r\nbx\rcx", u"", u"a\r\nb\rc" },
        ReplaceCase { u"[$^]", 1, u"a^b$", u"", u"ab" },
        // Always case-insensitive, for ASCII letters.
        ReplaceCase { u"ABC", 1, u"xabcXAbCx", u"-", u"x-X-x" },
        ReplaceCase { u"a", 0, u"aaa", u"b", u"baa" },
        ReplaceCase { u"x*", 1, u"abc", u"-", u"-a-b-c-" },
        // Templates.
        ReplaceCase { u"(\\d+)-(\\d+)", 1, u"12-34", u"$2-$1", u"34-12" },
        ReplaceCase { u"b", 1, u"abc", u"[$&|$`|$'|$$]", u"a[b|a|c|$]c" },
        ReplaceCase { u"(b)", 1, u"abc", u"$0$2$1$10$01$", u"a$0$2bb0b$c" },
        ReplaceCase { u"(a)|(b)", 1, u"b", u"[$1$2]", u"[b]" },
        ReplaceCase { u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", 1, u"abcdefghij", u"$10$9", u"ji" },
        // \s is ASCII only: no U+00A0, no U+3000.
        ReplaceCase { u"\\s", 1, u"a b\u00A0c\u3000d\te", u"_", u"a_b\u00A0c\u3000d_e" },
        // Script escapes and classes.
        ReplaceCase { u"\\u3000\\x41", 1, u"b\u3000a", u"-", u"b-" },
        ReplaceCase { u"\\v\\p\\、", 1, u"\vp、", u"-", u"-" },
        ReplaceCase { u"[^]", 1, u"\r\n", u".", u".." },
        ReplaceCase { u"a[]", 1, u"a", u"-", u"a" },
        ReplaceCase { u"a.", 1, u"ab\rc a\n", u"-", u"-\rc a\n" },
        ReplaceCase { u"\\uD800", 1, u"x\xD800y", u"-", u"x-y" },
        // An empty text still offers the empty match.
        ReplaceCase { u"a", 1, u"", u"x", u"" },
        ReplaceCase { u"^", 1, u"", u"x", u"x" }));

// A paragraph is blank when nothing is left after deleting whole code, script, style and similar
// elements, every other tag, and runs of ASCII blanks or U+3000. The script alternative takes the
// element whole, so the "<" inside it never starts a tag match. Neither "&nbsp;" nor U+00A0 is a
// blank to the pattern.
TEST(Regex, HtmlStripPatternTestsBlankParagraphs)
{
    rg_TavenorZhengZeBiaoDaShiLei regex = Created(kHtmlStripPattern);
    const struct {
        const char16_t* paragraph;
        bool blank;
    } cases[] = {
        { u"<p> </p>", true },
        { u"<p><img src=a.png></p>", true },
        { u"<P>\r\n\t\u3000</P>\r\n", true },
        { u"<p><SCRIPT>var a = 1 < 2;</script><Style>p{}</STYLE></p>", true },
        { u"<p>&nbsp;</p>", false },
        { u"<p>\u00A0</p>", false },
        { u"<p>a</p>", false },
        { u"\r\n正文\r\n", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(regex.Replace(c.paragraph, u"").IsEmpty(), c.blank) << CWString(c.paragraph).ToUtf8();
    EXPECT_EQ(regex.Replace(u"<p>正 文</p>\r\n<b>x</b>", u""), CWString(u"正文x"));
}

TEST(Regex, NumberingHeadPatternFindsLineHeadsInCrLfText)
{
    rg_TavenorZhengZeBiaoDaShiLei regex = Created(kNumberingHeadPattern);
    // U+00A0 is no blank, so "3、" behind it is no line head; each line head
    // after a CR LF starts at the LF.
    const struct {
        const char16_t* text;
        int32_t position;
    } expected[] = {
        { u"1. ", 0 }, { u"\n（二）", 5 }, { u"\n", 11 }, { u">⑤", 14 }, { u"\n2023", 26 },
    };
    // The third match is the LF at 11 alone, because the "<" of "<p>" is outside the class. ">⑤"
    // at 14 comes from the second alternative, while the ">" at 20 gives no match because U+00A0
    // follows it.
    ASSERT_EQ(regex.Execute(u"1. 甲\r\n（二）乙\r\n<p>⑤丙</p>\u00A03、丁\r\n2023年"), 5);
    for (int32_t i = 0; i < 5; ++i) {
        rg_ZhengShuLei position;
        EXPECT_EQ(regex.GetMatch(i, position), CWString(expected[i].text)) << i;
        EXPECT_EQ(position.Value, expected[i].position) << i;
    }
    EXPECT_EQ(regex.Replace(u"<p>1、甲</p>", u"$1"), CWString(u"<p>甲</p>"));
}

// GetMatch sets the holder's Value to the match start and leaves a holder marked as a null object
// untouched. For an index outside 0 to count minus one, it gives an empty text and a Value of 0. A
// search that finds nothing drops the earlier matches.
TEST(Regex, ExecuteKeepsTheMatchesOfTheLastSearch)
{
    rg_TavenorZhengZeBiaoDaShiLei regex = Created(u"b+");
    EXPECT_EQ(regex.Execute(u"abbcb"), 2);
    rg_ZhengShuLei position;
    EXPECT_EQ(regex.GetMatch(1, position), CWString(u"b"));
    EXPECT_EQ(position.Value, 4);
    rg_ZhengShuLei placeholder(7);
    placeholder.SetNullObject(true);
    EXPECT_EQ(regex.GetMatch(0, placeholder), CWString(u"bb"));
    EXPECT_EQ(placeholder.Value, 7) << "a placeholder receives nothing";
    for (int32_t outside : { -1, 2 }) {
        position.Value = 9;
        EXPECT_EQ(regex.GetMatch(outside, position), CWString());
        EXPECT_EQ(position.Value, 0);
    }
    EXPECT_EQ(regex.Execute(u"xyz"), 0);
    EXPECT_EQ(regex.GetMatch(0), CWString());

    rg_TavenorZhengZeBiaoDaShiLei first = Created(u"b+", 0);
    EXPECT_EQ(first.Execute(u"abbcb"), 1);
}

// Create returns 1 even for a pattern that cannot compile; the failure only shows on use. Replace
// then gives an empty text rather than the input, and Execute gives 0 and drops the matches kept
// from "aa".
TEST(Regex, FailuresGiveEmptyResults)
{
    rg_TavenorZhengZeBiaoDaShiLei never;
    EXPECT_EQ(never.Created(), 0);
    EXPECT_EQ(never.Replace(u"abc", u"x"), CWString());
    EXPECT_EQ(never.Execute(u"abc"), 0);
    rg_ZhengShuLei position(3);
    EXPECT_EQ(never.GetMatch(0, position), CWString());
    EXPECT_EQ(position.Value, 0);

    for (const char16_t* bad : { u"(", u"a{2,1}", u"[b-a]", u"x\\", u"(?<n" }) {
        rg_TavenorZhengZeBiaoDaShiLei regex;
        EXPECT_EQ(regex.Create(u"a", 1), 1);
        EXPECT_EQ(regex.Execute(u"aa"), 2);
        EXPECT_EQ(regex.Create(bad, 1), 1) << "creating always succeeds";
        EXPECT_EQ(regex.Created(), 1);
        EXPECT_EQ(regex.Replace(u"abc", u"x"), CWString()) << CWString(bad).ToUtf8();
        EXPECT_EQ(regex.Execute(u"abc"), 0);
        EXPECT_EQ(regex.GetMatch(0), CWString()) << "a failed search empties the kept matches";
    }
}

// The copy made by Clone starts with the source's kept matches. Its own Execute and Reset leave
// the source untouched, and IsEqual holds only for the same object.
TEST(Regex, CopiesShareTheExpressionAndKeepTheirOwnMatches)
{
    rg_TavenorZhengZeBiaoDaShiLei source = Created(u"\\d");
    source.Execute(u"a1b2");
    auto clone = source.Clone();
    auto& copy = static_cast<rg_TavenorZhengZeBiaoDaShiLei&>(*clone);
    EXPECT_EQ(copy.Created(), 1);
    EXPECT_EQ(copy.GetMatch(1), CWString(u"2"));
    EXPECT_EQ(copy.Execute(u"345"), 3);
    EXPECT_EQ(source.GetMatch(1), CWString(u"2"));
    EXPECT_FALSE(copy.IsEqual(source));
    EXPECT_TRUE(source.IsEqual(source));

    copy.Reset();
    EXPECT_EQ(copy.Created(), 0);
    EXPECT_EQ(copy.Replace(u"1", u"x"), CWString());
    EXPECT_EQ(source.Replace(u"1", u"x"), CWString(u"x"));
}

// Loading restores the kept matches and the global flag, so GetMatch works without a new Execute.
// A stream one byte short makes LoadFromStream report kShortRead.
TEST(Regex, StreamKeepsPatternMatchesAndFlag)
{
    rg_TavenorZhengZeBiaoDaShiLei source = Created(u"B", 0);
    source.Execute(u"abab");
    CObjectStream stream;
    source.SaveToStream(stream);

    rg_TavenorZhengZeBiaoDaShiLei loaded;
    stream.Rewind();
    loaded.LoadFromStream(stream);
    ASSERT_TRUE(stream.Ok());
    EXPECT_EQ(loaded.Created(), 1);
    rg_ZhengShuLei position;
    EXPECT_EQ(loaded.GetMatch(0, position), CWString(u"b"));
    EXPECT_EQ(position.Value, 1);
    EXPECT_EQ(loaded.Replace(u"abab", u"-"), CWString(u"a-ab")) << "case and global flag survive";

    std::vector<uint8_t> bytes = stream.Bytes();
    bytes.pop_back();
    CObjectStream truncated(bytes);
    rg_TavenorZhengZeBiaoDaShiLei broken;
    broken.LoadFromStream(truncated);
    EXPECT_EQ(truncated.Error(), CObjectStream::kShortRead);
}

}
