/*
 * Tests how the aggregation engine names and titles its batch files and what it writes into them.
 * It covers StripSitePrefix, the file name each title mode gives, edge cases of those modes, the
 * keyword stage's folders, and the navigation block with its front and back paragraphs. It also
 * checks a navigation block large enough to go through scratch storage, first-line formats,
 * labels, and titles placed at random. Each test sets options and title or navigation lists on an
 * AggregationRun, writes its inputs, aggregates them, and inspects the files under
 * in/聚合结果/<folder>. The helpers Text and Name turn UTF-8 literals into the byte and std::string
 * forms the run reports.
 */
#include "tests/engine/AggregationRun.h"

#include "engine/OutputPaths.h"
#include "text/Encoding.h"

#include <gtest/gtest.h>

namespace {

// Inputs and expected contents are compared as UTF-8 bytes.
Bytes Text(std::u8string_view text) { return Utf8Bytes(text); }

// A sentence long enough to be the random sentence of its article.
constexpr std::u8string_view kSentenceA = u8"这是第一篇文章里唯一的一个足够长的句子没有别的内容";
constexpr std::u8string_view kSentenceB = u8"第二篇文章也只有这样一个足够长的句子并且不再有别的";

// Copies the UTF-8 code units unchanged, so the result can be compared with the std::string names
// FileNames returns.
std::string Name(std::u8string_view text) { return std::string(text.begin(), text.end()); }

}

TEST(StripSitePrefix, DropsALeadingKnownSiteName)
{
    // Only the part before the first "_" is checked for a site name. This is why "百度知道_旅游_攻略"
    // keeps "旅游_攻略", while "旅游_百度" and a title with nothing after the separator are left as they
    // were.
    struct Case {
        const char16_t* title;
        const char16_t* stripped;
    } cases[] = {
        { u"百度_旅游", u"旅游" },
        { u"百度知道_旅游_攻略", u"旅游_攻略" },
        // A site name anywhere in the first part.
        { u"Go必应cn_x_y", u"x_y" },
        { u"360doc_x", u"x" },
        // The parts are trimmed, the removal is not: nothing matches.
        { u"今日头条 _ 新闻", u"今日头条 _ 新闻" },
        { u"新浪_旅游", u"新浪_旅游" },
        { u"旅游_百度", u"旅游_百度" },
        { u"百度", u"百度" },
        { u"百度_", u"百度_" },
        { u"", u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripSitePrefix(c.title), CWString(c.stripped)) << CWString(c.title).ToUtf8();
}

TEST(Titles, EveryModeNamesTheBatchFile)
{
    const std::string a = Name(kSentenceA);
    // Where a mode may pick either article, the name built from either one is accepted.
    struct Case {
        Option mode;
        std::vector<std::string> names; // any one of them
    } cases[] = {
        { Option::TitleFileName, { "a.txt", "b.txt" } },
        { Option::TitleTwoFileNames, { "a(b).txt" } },
        { Option::TitleFileNameSentence, { "a(" + a + ").txt", "b(" + Name(kSentenceB) + ").txt" } },
        { Option::TitleFolderSequence, { "旅游1.txt" } },
        { Option::TitleSentence, { a + ".txt" } },
        { Option::TitleCustom, { "主(副).txt" } },
        { Option::TitleFolder, { "旅游.txt" } },
        { Option::TitleFolderShortName, { "旅游(a).txt" } },
        { Option::TitleFolderSentence, { "旅游(" + a + ").txt" } },
    };
    for (const Case& c : cases) {
        AggregationRun run;
        run.engine.options.Choose(c.mode, AggregationRun::kTitleModes);
        // Only TitleCustom uses these lists. It gives "主(副).txt".
        run.engine.State().titles.MainTitles.Add(u"主");
        run.engine.State().titles.SubTitles.Add(u"副");
        // Both inputs sit in 百度_旅游. Folder-based modes name the file 旅游 with the site prefix
        // stripped, while the output folder keeps the full name.
        CWString first = run.Input(u"百度_旅游/a.txt", Text(kSentenceA));
        CWString second = run.Input(u"百度_旅游/b.txt", Text(kSentenceB));
        run.Aggregate({ first, second });
        std::vector<std::string> names = run.FileNames(u"in/聚合结果/百度_旅游");
        ASSERT_EQ(names.size(), 1u) << static_cast<int>(c.mode);
        EXPECT_NE(std::find(c.names.begin(), c.names.end(), names[0]), c.names.end()) << names[0];
        // Two articles make a single batch, so exactly one output is counted.
        EXPECT_EQ(run.engine.State().progress.OutputCount, 1);
    }
}

TEST(Titles, ModeEdgeCases)
{
    struct Case {
        Option mode;
        std::vector<std::pair<std::u16string, std::u8string>> inputs;
        std::vector<std::string> names;
        // Optional hook, run after the mode is chosen and before any input is written.
        void (*setUp)(AggregationRun&);
    } cases[] = {
        // A single-article batch keeps the first name alone.
        { Option::TitleTwoFileNames, { { u"f/a.txt", u8"x" } }, { "a.txt" }, nullptr },
        // The too long name is dropped, the next short one completes the title,
        // always in parentheses.
        { Option::TitleFolderShortName, { { u"f/长长长长长.txt", u8"x" }, { u"f/短.txt", u8"y" } }, { "f(短).txt" },
            [](AggregationRun& run) {
                // "长长长长长" is 5 characters, over the limit of 4, so it is dropped and "短" is used.
                run.engine.options.Set(Option::FileNameMaxLength, u"4");
                run.engine.options.Set(Option::TitleFormat, u"<[主标题]|[副标题]>");
            } },
        // No sentence qualifies: the folder and an empty sub title.
        { Option::TitleFolderSentence, { { u"f/a.txt", u8"" } }, { "f().txt" }, nullptr },
        { Option::TitleCustom, { { u"f/a.txt", u8"x" } }, { "主标题为空(副标题为空).txt" }, nullptr },
        // An empty format joins with parentheses; a format fills both parts.
        { Option::TitleTwoFileNames, { { u"f/a.txt", u8"x" }, { u"f/b.txt", u8"y" } }, { "a(b).txt" },
            [](AggregationRun& run) { run.engine.options.Set(Option::TitleFormat, u""); } },
        { Option::TitleTwoFileNames, { { u"f/a.txt", u8"x" }, { u"f/b.txt", u8"y" } }, { "a-b-a.txt" },
            [](AggregationRun& run) { run.engine.options.Set(Option::TitleFormat, u"[主标题]-[副标题]-[主标题]"); } },
        // One batch per article, numbered within the file list.
        { Option::TitleFolderSequence, { { u"f/a.txt", u8"x" }, { u"f/b.txt", u8"y" }, { u"f/c.txt", u8"z" } },
            { "f1.txt", "f2.txt", "f3.txt" },
            [](AggregationRun& run) { run.engine.options.Choose(Option::SingleArticle, AggregationRun::kBatchModes); } },
        // Characters a file name cannot hold are made safe in the name only.
        { Option::TitleCustom, { { u"f/a.txt", u8"x" } }, { "a／b：c(副).txt" },
            [](AggregationRun& run) {
                // "/" and ":" come out in the name as the full-width "／" and "：".
                run.engine.State().titles.MainTitles.Add(u"a/b:c");
                run.engine.State().titles.SubTitles.Add(u"副");
            } },
    };
    for (const Case& c : cases) {
        AggregationRun run;
        run.engine.options.Choose(c.mode, AggregationRun::kTitleModes);
        if (c.setUp)
            c.setUp(run);
        std::vector<CWString> files;
        for (const auto& [path, text] : c.inputs)
            files.push_back(run.Input(path, Text(text)));
        run.Aggregate(files);
        EXPECT_EQ(run.FileNames(u"in/聚合结果/f"), c.names) << c.names[0];
    }
}

TEST(Titles, KeywordStageUsesTheKeywordAsFolderAndKeepsItInsideTheResults)
{
    // The keywords are one with a site prefix, one that climbs out with "..", and one absolute
    // path. Each must produce its folder and file only under in/聚合结果, named by
    // SafePathComponent(keyword).
    for (const char16_t* keyword : { u"百度_旅游", u"../逃逸", u"/etc" }) {
        AggregationRun run;
        CWString file = run.Input(u"x/a.txt", Text(u8"正文"));
        run.Aggregate({ file }, keyword);
        CWString safe = SafePathComponent(keyword);
        CWString folder = u"in/聚合结果/" + safe;
        EXPECT_EQ(run.FileNames(folder), std::vector<std::string> { safe.ToUtf8() + ".txt" })
            << CWString(keyword).ToUtf8();
        // The article's bytes are written unchanged.
        EXPECT_EQ(run.Read(folder + u"/" + safe + u".txt"), Text(u8"正文"));
    }
}

// A batch of a.txt and b.txt in the folder 百度_旅游 with navigation, first
// lines, front and back paragraphs and a middle string, compared byte by byte.
TEST(Titles, NavigationBlockAnchorsFirstLinesAndParagraphs)
{
    // The first input is run once plain and once with a leading UTF-8 byte order mark. The batch
    // must begin with the same mark, with none in the middle of the text.
    for (bool marked : { false, true }) {
        AggregationRun run;
        MemoryOptions& options = run.engine.options;
        options.Check(Option::InsertNavigation);
        options.Check(Option::TitleAsFirstLine);
        // With an empty first-line format, each article's first line is just its label, "a" or
        // "b", after the anchor.
        options.Set(Option::FirstLineFormat, u"");
        options.Choose(Option::MiddleUseString, AggregationRun::kMiddleModes);
        options.Set(Option::MiddleString, u"<hr>");
        // In this batch both placeholders resolve to 旅游, so the front paragraph becomes "前旅游/旅游"
        // and the back one "后旅游".
        run.engine.State().navigation.FrontParagraphs.Add(u"前[主标题]/[副标题]");
        run.engine.State().navigation.BackParagraphs.Add(u"后[主标题]");
        Bytes mark = marked ? Bytes { 0xEF, 0xBB, 0xBF } : Bytes();
        CWString first = run.Input(u"百度_旅游/a.txt", Concat({ mark, Text(u8"甲段落。\r\n") }));
        CWString second = run.Input(u"百度_旅游/b.txt", Text(u8"乙段落。"));
        run.Aggregate({ first, second });

        // The expected bytes are the front paragraph, then the header and one numbered link per
        // article, then each article after its anchor and label line. "<hr>" appears only between
        // articles, and CRLF comes before the back paragraph. The first article keeps its own
        // trailing CRLF before "<hr>".
        Bytes expected = Concat({ mark,
            Text(u8"前旅游/旅游\r\n"
                 u8"<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n"
                 u8"<p>1、<a href=\"#a\" >a</a></p>\r\n"
                 u8"<p>2、<a href=\"#b\" >b</a></p>\r\n"
                 u8"<a id=\"a\"></a>a\r\n甲段落。\r\n<hr>"
                 u8"<a id=\"b\"></a>b\r\n乙段落。"
                 u8"\r\n后旅游") });
        EXPECT_EQ(run.FileNames(u"in/聚合结果/百度_旅游"), std::vector<std::string> { "旅游.txt" });
        EXPECT_EQ(run.Read(u"in/聚合结果/百度_旅游/旅游.txt"), expected) << marked;
    }
}

TEST(Titles, ANavigationBlockFarBeyondWhatIsHeldInMemoryKeepsItsBytes)
{
    // Labels of some 100,000 units each, with surrogate pairs, so that the
    // block goes through its scratch file and pairs meet its piece boundaries.
    std::u16string main;
    // One iteration in three adds a surrogate pair with 中, so pairs fall at many offsets of the
    // long label.
    for (int i = 0; i < 25000; ++i)
        main += i % 3 == 0 ? u"𠀀中" : u"文";
    const CWString title = CWString(main) + u"(副)";
    for (const char16_t* encoding : { u"UTF-8", u"UTF-16" }) {
        AggregationRun run;
        MemoryOptions& options = run.engine.options;
        options.Check(Option::InsertNavigation);
        // Labels come from the custom title, so all three links and anchors share the label main +
        // "(副)".
        options.Check(Option::LabelFromFileName, false);
        options.Choose(Option::TitleCustom, AggregationRun::kTitleModes);
        run.engine.State().titles.MainTitles.Add(CWString(main));
        run.engine.State().titles.SubTitles.Add(u"副");
        run.engine.State().navigation.FrontParagraphs.Add(u"前[副标题]");
        run.engine.State().navigation.BackParagraphs.Add(u"后");
        run.engine.State().encodings.OutputEncodingName = encoding;
        run.AggregateArticles({ Text(u8"一"), Text(u8"二"), Text(u8"三") });

        CWString navigation = u"前副\r\n<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n";
        CWString articles;
        const char16_t* texts[] = { u"一", u"二", u"三" };
        for (int i = 0; i < 3; ++i) {
            navigation += u"<p>" + CWString::FromInt(i + 1) + u"、<a href=\"#" + title + u"\" >" + title + u"</a></p>\r\n";
            articles += u"<a id=\"" + title + u"\"></a>" + texts[i];
        }
        CWString name = encoding;
        // The expected file is BomForEncoding's result followed by the text encoded in the chosen
        // encoding.
        CByteBuffer expected = BomForEncoding(name, name == CWString(u"UTF-16") ? 1 : 0);
        expected.Append(EncodeText(navigation + articles + u"\r\n后", name).Bytes());

        const std::vector<std::string> outputs = run.FileNames(u"in/聚合结果/f");
        ASSERT_EQ(outputs.size(), 1u);
        // The single output is read by the name FileNames lists, so the test does not depend on
        // predicting that name.
        const Bytes batch = TempFolder::ReadBytes(run.Path(u"in/聚合结果/f/") + CWString::FromUtf8(outputs[0]));
        EXPECT_EQ(batch, Bytes(expected.Bytes().begin(), expected.Bytes().end())) << CWString(encoding).ToUtf8();
    }
}

TEST(Titles, FirstLineFormatOnlyOnTheFirstArticleWhenAsked)
{
    AggregationRun run;
    MemoryOptions& options = run.engine.options;
    options.Check(Option::TitleAsFirstLine);
    // With TitleInEveryArticle off, the format appears once, before the first article. Both [标题]
    // become the folder name f, and the articles follow with nothing between them: "一二".
    options.Check(Option::TitleInEveryArticle, false);
    options.Check(Option::LabelFromFileName, false);
    options.Set(Option::FirstLineFormat, u"<h2>[标题]</h2>[标题]");
    run.AggregateArticles({ Text(u8"一"), Text(u8"二") });
    EXPECT_EQ(run.Batch(), Text(u8"<h2>f</h2>f\r\n一二"));
}

TEST(Titles, ForbiddenNavigationKeepsTheFrontAndBackParagraphs)
{
    AggregationRun run;
    MemoryOptions& options = run.engine.options;
    options.Check(Option::InsertNavigation);
    // NoNavigationBlock removes the header and links while InsertNavigation still adds "前f" before
    // the articles and "后" after them, each on its own line.
    options.Check(Option::NoNavigationBlock);
    run.engine.State().navigation.FrontParagraphs.Add(u"前[副标题]");
    run.engine.State().navigation.BackParagraphs.Add(u"后");
    run.AggregateArticles({ Text(u8"一"), Text(u8"二") });
    EXPECT_EQ(run.Batch(), Text(u8"前f\r\n一二\r\n后"));
}

TEST(Titles, LabelsFollowTheTitleAsItWasWhenEachArticleWasAdded)
{
    AggregationRun run;
    MemoryOptions& options = run.engine.options;
    options.Choose(Option::TitleFileName, AggregationRun::kTitleModes);
    options.Check(Option::InsertNavigation);
    options.Check(Option::LabelFromFileName, false);
    std::vector<CWString> files;
    for (const char16_t* name : { u"f/a.txt", u"f/b.txt", u"f/c.txt", u"f/d.txt" })
        files.push_back(run.Input(name, Text(u8"正文")));
    run.Aggregate(files);
    // TitleArticleIndex is 1-based and names the article whose file name became the title.
    const int32_t titleArticle = run.engine.State().titles.TitleArticleIndex;
    const char* titles[] = { "a", "b", "c", "d" };
    std::string title = titles[titleArticle - 1];
    std::string expected = "<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n";
    for (int32_t i = 1; i <= 4; ++i) {
        // Articles added before the title article have empty labels, and from it onward they use
        // its title. With index 3, for example, links 1 and 2 read href="#" and links 3 and 4 read
        // "#c".
        std::string label = i < titleArticle ? "" : title;
        expected += "<p>" + std::to_string(i) + "、<a href=\"#" + label + "\" >" + label + "</a></p>\r\n";
    }
    for (int32_t i = 1; i <= 4; ++i)
        expected += "<a id=\"" + std::string(i < titleArticle ? "" : title) + "\"></a>正文";
    // The batch is named after the chosen title.
    EXPECT_EQ(run.Read(u"in/聚合结果/f/" + CWString::FromUtf8(title) + u".txt"), Utf8Bytes(expected));
}

TEST(Titles, TitleGoesBeforeASentenceEndWhenPlacedAtRandom)
{
    AggregationRun run;
    run.engine.options.Check(Option::TitleAtRandomPlace);
    CWString file = run.Input(u"题/a.txt", Text(u8"一。二！"));
    run.Aggregate({ file });
    Bytes written = run.Read(u"in/聚合结果/题/题.txt");
    // The title 题, taken from the folder, lands before one of the two sentence ends, 。 or ！, and
    // either placement is accepted.
    std::vector<Bytes> possible = { Text(u8"一题。二！"), Text(u8"一。二题！") };
    EXPECT_NE(std::find(possible.begin(), possible.end(), written), possible.end())
        << std::string(written.begin(), written.end());
}
