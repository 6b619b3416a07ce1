/*
 * Tests keyword grouping in aggregation mode. The fixture writes each file into a temporary folder
 * and passes its path to GroupFileByKeyword. Grouped then rebuilds a keyword-to-names map from
 * KeywordIndex and KeywordGroups. The tests check that the order of the keyword list picks the
 * winner, and that the search options and input encoding decide what is searched. They also check
 * pumping and progress hints.
 */
#include "engine/ArticleEngine.h"

#include "tests/support/HeadlessHost.h"
#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Keyword -> file names in the order of filing.
using Groups = std::map<CWString, std::vector<CWString>>;

class KeywordGrouping : public ::testing::Test {
protected:
    // Title and content search both start on, so each test turns off only what it does not want.
    KeywordGrouping()
    {
        engine.SetMode(StartButton::Aggregate);
        engine.options.Check(Option::KeywordAggregation);
        engine.options.Check(Option::SearchTitle);
        engine.options.Check(Option::SearchContent);
    }

    // Writes the file (UTF-8) and groups it.
    void Group(std::u16string_view name, std::u16string_view content = u"")
    {
        CWString path = temp.Path(name);
        std::string bytes = CWString(content).ToUtf8();
        TempFolder::WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        engine.GroupFileByKeyword(path);
    }

    Groups Grouped() const
    {
        Groups groups;
        for (const auto& [keyword, index] : engine.State().keywords.KeywordIndex) {
            auto* files = dynamic_cast<const rg_WenBenShuZuLei*>(engine.State().keywords.KeywordGroups.At(index));
            EXPECT_NE(files, nullptr);
            // Mid drops the temp folder path and one separator, so the map holds bare file names.
            for (const CWString& file : *files)
                groups[keyword].push_back(file.Mid(temp.Path().Length() + 1));
        }
        return groups;
    }

    // Members are built in declaration order: the temp folder exists before the engine and
    // outlives it, and host exists before scoped installs it.
    TempFolder temp;
    HeadlessHost host;
    ScopedHost scoped { host };
    TestEngine engine;
};

}

TEST_F(KeywordGrouping, TheFirstKeywordOfTheListWinsNameOrContent)
{
    // 北京大学 comes before 北京, so 北京大学简介.txt files under the longer keyword, while 北京简介.txt and
    // 无关.txt fall to 北京.
    engine.State().keywords.Keywords = rg_WenBenShuZuLei { u"北京大学", u"长关键词", u"北京", u"短" };
    Group(u"北京大学简介.txt");
    Group(u"北京简介.txt");
    // A keyword found only in the text still beats a later one in the name.
    Group(u"短文.txt", u"正文里有长关键词。");
    Group(u"无关.txt", u"这里也有北京。");
    Group(u"其他.txt", u"什么都没有");
    EXPECT_EQ(Grouped(),
        (Groups { { u"北京大学", { u"北京大学简介.txt" } }, { u"北京", { u"北京简介.txt", u"无关.txt" } },
            { u"长关键词", { u"短文.txt" } }, { u"没有关键词", { u"其他.txt" } } }));
    // The unmatched 其他.txt is counted too, since SkipUnmatched is off.
    EXPECT_EQ(engine.State().keywords.GroupedCount, 5);
    // Groups are numbered in the order in which they received their first file.
    EXPECT_EQ(*engine.State().keywords.KeywordIndex.Find(u"北京大学"), 0);
    // Groups are opened in order: 北京大学 by the first file, 北京 by the second, 长关键词 by the third and
    // 没有关键词 by the fifth, giving 0 to 3.
    EXPECT_EQ(*engine.State().keywords.KeywordIndex.Find(u"没有关键词"), 3);
}

TEST_F(KeywordGrouping, SearchOptionsChooseNameOrContent)
{
    engine.State().keywords.Keywords = rg_WenBenShuZuLei { u"体育" };
    // With content search off, a.txt can match only by name, so it is unmatched. After the swap,
    // 体育c.txt can match only by content, so it is unmatched too.
    engine.options.Check(Option::SearchContent, false);
    Group(u"a.txt", u"体育新闻");
    Group(u"体育b.txt");
    engine.options.Check(Option::SearchContent);
    engine.options.Check(Option::SearchTitle, false);
    Group(u"体育c.txt");
    Group(u"d.txt", u"体育新闻");
    EXPECT_EQ(Grouped(), (Groups { { u"体育", { u"体育b.txt", u"d.txt" } }, { u"没有关键词", { u"a.txt", u"体育c.txt" } } }));

    // Unmatched files are left out of the run, uncounted.
    engine.options.Check(Option::SkipUnmatched);
    engine.options.Check(Option::SearchContent, false);
    Group(u"e.txt", u"体育");
    // e.txt matches neither its name nor its unsearched content, so it is skipped: the count stays
    // 4 and no third group appears.
    EXPECT_EQ(engine.State().keywords.GroupedCount, 4);
    EXPECT_EQ(engine.State().keywords.KeywordIndex.Count(), 2);
}

TEST_F(KeywordGrouping, WithoutKeywordsOnlyThePlaceholderTextMatches)
{
    // The placeholder is matched literally in the name; y.txt falls to the unbracketed 没有关键词
    // group.
    engine.State().keywords.Keywords = rg_WenBenShuZuLei { u"[没有关键词]" };
    Group(u"x[没有关键词].txt");
    Group(u"y.txt", u"正文");
    EXPECT_EQ(Grouped(), (Groups { { u"[没有关键词]", { u"x[没有关键词].txt" } }, { u"没有关键词", { u"y.txt" } } }));
}

TEST_F(KeywordGrouping, ContentIsReadInTheInputEncodingAndNeverForRawInput)
{
    engine.State().keywords.Keywords = rg_WenBenShuZuLei { u"中文" };
    CWString utf16 = temp.Path(u"le.txt");
    // The bytes begin with a UTF-16 little-endian byte order mark, and le.txt is expected to match
    // by content.
    TempFolder::WriteBytes(utf16, { 0xFF, 0xFE, 0x2D, 0x4E, 0x87, 0x65 });
    engine.GroupFileByKeyword(utf16);
    // gbk.txt has no mark, so it is read through the ANSI setting named here.
    engine.State().encodings.InputEncodingName = u"ANSI";
    CWString gbk = temp.Path(u"gbk.txt");
    TempFolder::WriteBytes(gbk, { 0xD6, 0xD0, 0xCE, 0xC4 });
    engine.GroupFileByKeyword(gbk);

    // With this input encoding and the name cleared, raw.txt is unmatched although its UTF-8 text
    // holds the keyword; 中文名.txt still matches by name.
    engine.options.Set(Option::InputEncoding, u"5");
    engine.State().encodings.InputEncodingName = CWString();
    Group(u"raw.txt", u"中文");
    Group(u"中文名.txt");
    EXPECT_EQ(Grouped(), (Groups { { u"中文", { u"le.txt", u"gbk.txt", u"中文名.txt" } }, { u"没有关键词", { u"raw.txt" } } }));
}

TEST_F(KeywordGrouping, PumpsBeforeEveryKeywordAndReportsProgress)
{
    engine.State().keywords.Keywords = rg_WenBenShuZuLei { u"甲乙", u"甲", u"乙" };
    for (std::u16string_view name : { u"1甲.txt", u"2甲.txt", u"3甲.txt" })
        Group(name);
    // Each file first tries 甲乙, which fails, then 甲, which matches and ends the search: 3 files ×
    // 2 = 6.
    EXPECT_EQ(host.pumpCount, 6) << "two keywords tried per file";
    EXPECT_EQ(Grouped(), (Groups { { u"甲", { u"1甲.txt", u"2甲.txt", u"3甲.txt" } } }));
    // One hint per file; the last reports 1 keyword group and 3 filed articles, with no wait text.
    ASSERT_EQ(host.titleHints.size(), 3u);
    EXPECT_EQ(host.titleHints.back().hint, CWString(u"归类文章中...当前有文章的关键词 1 个，已归类 3 篇文章。"));
    EXPECT_TRUE(host.titleHints.back().wait.IsEmpty());
}
