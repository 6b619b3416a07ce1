#include "engine/RandomSentence.h"

#include "platform/Random.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr std::u16string_view kMarker = u"\u24C9";

// Every outcome of a random operation under many different ticks.
std::set<std::u16string> OutcomesOverTicks(const std::function<CWString()>& operation, int runs = 300)
{
    std::set<std::u16string> outcomes;
    for (int run = 0; run < runs; ++run) {
        ScopedFixedTick tick(static_cast<uint64_t>(run) * 7919 + 1);
        PlatformSrand(static_cast<uint32_t>(run));
        outcomes.insert(operation().Units());
    }
    return outcomes;
}

std::set<std::u16string> PickedOverTicks(std::u16string_view text, std::u16string_view words = {})
{
    return OutcomesOverTicks(
        [&] { return PickRandomSentence(CWString(text), CWString(kRandomSentenceSeparators), CWString(words)); });
}

// Where the marker went into the text, or -1 when the result is not the text
// with exactly one marker inserted.
int32_t InsertionPlace(std::u16string_view text, const CWString& result)
{
    int32_t place = result.Find(kMarker);
    CWString rest = result;
    if (place < 0 || rest.ReplaceText(kMarker, u"") != 1 || rest != CWString(text))
        return -1;
    return place;
}

std::set<int32_t> PlacesOverTicks(std::u16string_view text, std::u16string_view boundaries)
{
    std::set<int32_t> places;
    for (const std::u16string& result : OutcomesOverTicks([&] {
             CWString article(text);
             InsertAtRandomBoundary(article, CWString(kMarker), CWString(boundaries));
             return article;
         }))
        places.insert(InsertionPlace(text, result));
    return places;
}

std::u16string Repeated(std::u16string_view unit, int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

using Outcomes = std::set<std::u16string>;

}

TEST(PickRandomSentence, SentencesWithOneOutcome)
{
    const std::u16string longSentence = Repeated(u"长", 150);
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string_view expected;
        std::u16string_view words = {};
    };
    const Case cases[] = {
        { "empty article", u"", u"" },
        { "the comma ends a sentence, the short rest loses",
            u"这是一个足够长的测试句子，用来做标题", u"这是一个足够长的测试句子" },
        { "one sentence over 100 characters", longSentence + u"。", longSentence },
        { "script only", u"<script>这是脚本里面的一个很长的句子</script>", u"" },
        { "ignored elements, upper case too",
            u"<CODE>代码里面有一句很长的话在这里</CODE><select><option>选项里面也有很长的句子</option></select>"
            u"<button>按钮上的文字也是一句很长的话</button><Style>样式表里面的一句很长的话</Style>"
            u"<object>对象里面还有一句很长很长的话</object>",
            u"" },
        { "tags only", u"<p></p><br/>", u"" },
        { "blanks of every kind trimmed", u"\u3000\u00A0 这是一句前后都有空白的测试句子啊 \u3000\r\n",
            u"这是一句前后都有空白的测试句子啊" },
        { "words: only a sentence with one of them",
            u"今天下午的天气非常好适合出门走一走看一看呢。我们明天一起去PARK里面散步吧好不好啊",
            u"我们明天一起去PARK里面散步吧好不好啊", u" park | 公园 " },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickedOverTicks(c.text, c.words), Outcomes { std::u16string(c.expected) }) << c.name;
}

TEST(PickRandomSentence, NeverSpansTwoParagraphs)
{
    EXPECT_EQ(PickedOverTicks(u"<p>第一段的文字内容在这里</p><p>第二段的文字内容在这里</p>"),
        (Outcomes { u"第一段的文字内容在这里", u"第二段的文字内容在这里" }));
    // A closing tag cuts even inside a line: both halves of the first line are
    // then too short to beat the second.
    EXPECT_EQ(PickedOverTicks(u"<div><b>第一段的文字</b>内容在这里</div>\r\n第二段的文字内容在这里"),
        (Outcomes { u"第二段的文字内容在这里" }));
}

TEST(PickRandomSentence, AllShortSentencesGiveEachOfThem)
{
    EXPECT_EQ(PickedOverTicks(u"甲。乙丙！丁戊己?庚"), (Outcomes { u"甲", u"乙丙", u"丁戊己", u"庚" }));
}

TEST(PickRandomSentence, PrefersASentenceOfTwentyToOneHundredCharacters)
{
    const std::u16string wanted1 = Repeated(u"好", 20);
    const std::u16string wanted2 = Repeated(u"中", 100);
    const std::u16string text = u"短句。" + Repeated(u"长", 101) + u"！" + wanted1 + u"\r\n" + Repeated(u"十", 15)
        + u"，" + wanted2 + u"?" + Repeated(u"九", 9);
    EXPECT_EQ(PickedOverTicks(text), (Outcomes { wanted1, wanted2 }));
}

TEST(PickRandomSentence, WithoutAWantedSentenceTheLongerOfLastReadableAndLastDrawn)
{
    const std::u16string readable = Repeated(u"读", 15);
    const std::u16string tooLong = Repeated(u"长", 150);
    EXPECT_EQ(PickedOverTicks(readable + u"。" + tooLong + u"。短句"), (Outcomes { readable, tooLong }));
}

TEST(PickRandomSentence, WithWordsALastDrawnSentenceWinsOnEqualLength)
{
    const std::u16string withWord = u"公园" + Repeated(u"有", 13);
    const std::u16string withoutWord = Repeated(u"无", 15);
    EXPECT_EQ(PickedOverTicks(withWord + u"。" + withoutWord, u"公园"), (Outcomes { withWord, withoutWord }));
    EXPECT_EQ(PickedOverTicks(withWord + u"。" + Repeated(u"无", 14), u"公园"), (Outcomes { withWord }));
}

TEST(PickRandomSentence, SameTickGivesTheSameSentence)
{
    std::u16string text;
    for (int i = 0; i < 50; ++i)
        text += u"这是第" + CWString::FromInt(i).Units() + u"个足够长的句子，用来测试可重复性。";
    CWString separators(kRandomSentenceSeparators);
    ScopedFixedTick tick(31337);
    CWString first = PickRandomSentence(CWString(text), separators, CWString());
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_EQ(PickRandomSentence(CWString(text), separators, CWString()), first);
}

TEST(InsertAtRandomBoundary, GoesBeforeEachBoundaryOccurrence)
{
    EXPECT_EQ(PlacesOverTicks(u"A\u3002B\uFF01", kTitleInsertionBoundaries), (std::set<int32_t> { 1, 3 }));
    // A line end is CR LF: the text goes before the CR, never between CR and LF,
    // and a lone LF is no boundary.
    const std::u16string_view text = u"第一行\r\n第二. 行\u3002还有?\r\n\r\n最后!!x\nend.x";
    EXPECT_EQ(PlacesOverTicks(text, kTitleInsertionBoundaries), (std::set<int32_t> { 3, 7, 10, 13, 14, 16, 20, 21 }));
}

TEST(InsertAtRandomBoundary, FixedPlaces)
{
    struct Case {
        const char* name;
        std::u16string_view text;
        std::u16string_view boundaries;
        std::u16string_view expected;
    };
    const Case cases[] = {
        { "no boundary: the start", u"AB", kTitleInsertionBoundaries, u"TAB" },
        { "lone LF is no line end", u"a\nb", kTitleInsertionBoundaries, u"Ta\nb" },
        { "empty article stays empty", u"", kTitleInsertionBoundaries, u"" },
        { "empty article, no boundaries", u"", u"", u"" },
        { "custom boundary", u"一段二", u"\u6BB5", u"一T段二" },
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 20; ++run) {
            ScopedFixedTick tick(static_cast<uint64_t>(run) * 101);
            CWString text(c.text);
            InsertAtRandomBoundary(text, u"T", CWString(c.boundaries));
            EXPECT_EQ(text, CWString(c.expected)) << c.name;
        }
    }
}

TEST(InsertAtRandomBoundary, WithoutBoundariesAnyPlace)
{
    EXPECT_EQ(PlacesOverTicks(u"一二三四", u""), (std::set<int32_t> { 0, 1, 2, 3, 4 }));
}

TEST(InsertAtRandomBoundary, SameTickGivesTheSamePlace)
{
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"第" + CWString::FromInt(i).Units() + u"句。\r\n";
    ScopedFixedTick tick(4242);
    CWString first(text);
    InsertAtRandomBoundary(first, CWString(kMarker), CWString(kTitleInsertionBoundaries));
    CWString second(text);
    InsertAtRandomBoundary(second, CWString(kMarker), CWString(kTitleInsertionBoundaries));
    EXPECT_GE(InsertionPlace(text, first), 0);
    EXPECT_EQ(second, first);
}
