/*
 * Tests aggregation mode by calling the engine once per file through AggregationRun, then checking
 * the files it leaves on disk. They cover batch sizes and titles, encoding conversions, unchanged
 * articles written back as their bytes, text options, line-head numbering, backups of originals,
 * name clashes, navigation lists, a result folder that cannot be made, and progress hints. Each
 * case builds a fresh AggregationRun, then sets options or state before calling Aggregate. The run
 * reads those settings on its per-file calls. Batches land below "in/聚合结果" in a folder that
 * mirrors the input's folder. With DeleteOriginals checked, processed originals end up below
 * "in/原文件备份" and are gone from their old place.
 */
#include "tests/engine/AggregationRun.h"

#include "engine/OutputPaths.h"
#include "platform/FileSystem.h"
#include "text/PathFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Lets test articles be written as u8 literals, which keep their bytes unchanged.
Bytes Text(std::u8string_view text) { return Utf8Bytes(text); }

// "abc汉字" in every encoding the runs read and write.
const Bytes kUtf8 = { 'a', 'b', 'c', 0xE6, 0xB1, 0x89, 0xE5, 0xAD, 0x97 };
const Bytes kGbk = { 'a', 'b', 'c', 0xBA, 0xBA, 0xD7, 0xD6 };
// The UTF-16 forms carry no byte-order mark here; the tests prepend one with Concat where it
// belongs.
const Bytes kUtf16Le = { 'a', 0, 'b', 0, 'c', 0, 0x49, 0x6C, 0x57, 0x5B };
const Bytes kUtf16Be = { 0, 'a', 0, 'b', 0, 'c', 0x6C, 0x49, 0x5B, 0x57 };
// Byte-order marks, joined to an article with Concat when an input or an expected output begins
// with one.
const Bytes kUtf8Mark = { 0xEF, 0xBB, 0xBF };
const Bytes kUtf16LeMark = { 0xFF, 0xFE };
const Bytes kUtf16BeMark = { 0xFE, 0xFF };

// One single-character article per file, so an output shows its articles.
std::vector<CWString> LetterInputs(AggregationRun& run, int32_t count)
{
    // Article i holds the single letter 'a' + i, so with 10 files all batches together spell
    // "abcdefghij", and each batch's text shows exactly which files it took.
    std::vector<Bytes> letters;
    for (int32_t i = 0; i < count; ++i)
        letters.push_back({ static_cast<uint8_t>('a' + i) });
    return run.Articles(letters);
}

// The contents of the batches "f1.txt", "f2.txt", ... in order.
std::vector<std::string> BatchContents(const AggregationRun& run)
{
    std::vector<std::string> contents;
    // Counts up from 1, as TitleFolderSequence numbers the batches, and stops at the first number
    // with no file.
    for (int32_t number = 1;; ++number) {
        CWString path = run.Path(u"in/聚合结果/f/f" + CWString::FromInt(number) + u".txt");
        if (!FileExists(path))
            return contents;
        Bytes bytes = TempFolder::ReadBytes(path);
        // The bytes are kept as std::string so that a failing EXPECT_EQ prints the batches
        // readably.
        contents.emplace_back(bytes.begin(), bytes.end());
    }
}

}

TEST(Aggregation, BatchSizes)
{
    // low and high go to BatchCount1 and BatchCount2 as option text; batches lists the expected
    // content of f1, f2, ... in order.
    struct Case {
        Option mode;
        const char16_t* low;
        const char16_t* high;
        int32_t files;
        std::vector<std::string> batches;
    } cases[] = {
        { Option::FixedBatch, u"3", u"3", 10, { "abc", "def", "ghi", "j" } },
        { Option::FixedBatch, u"", u"", 3, { "a", "b", "c" } },
        { Option::WholeFolder, u"3", u"5", 5, { "abcde" } },
        { Option::SingleArticle, u"3", u"5", 3, { "a", "b", "c" } },
    };
    // FixedBatch at 3..3 over 10 files gives abc, def, ghi, and the last batch takes the leftover
    // j. Empty bounds give one article per batch. WholeFolder ignores its 3..5 bounds and takes
    // all 5. SingleArticle puts each article alone.
    for (const Case& c : cases) {
        AggregationRun run;
        run.engine.options.Choose(c.mode, AggregationRun::kBatchModes);
        run.engine.options.Choose(Option::TitleFolderSequence, AggregationRun::kTitleModes);
        run.engine.options.Set(Option::BatchCount1, c.low);
        run.engine.options.Set(Option::BatchCount2, c.high);
        run.Aggregate(LetterInputs(run, c.files));
        // The first expected batch labels the failing case.
        EXPECT_EQ(BatchContents(run), c.batches) << c.batches[0];
        // OutputCount counts finished batches, so it must match the number of numbered files
        // found.
        EXPECT_EQ(run.engine.State().progress.OutputCount, static_cast<int32_t>(c.batches.size()));
        // The last call passes index == count, and the engine closes the final batch itself;
        // compare FinishOpenBatch below, where the list stops at 1 of 2.
        EXPECT_FALSE(run.engine.State().batch.OutputFile.IsOpen());
    }
}

TEST(Aggregation, RandomBatchSizesStayWithinTheirBounds)
{
    AggregationRun run;
    run.engine.options.Choose(Option::FixedBatch, AggregationRun::kBatchModes);
    run.engine.options.Choose(Option::TitleFolderSequence, AggregationRun::kTitleModes);
    // The bounds may come in either order.
    run.engine.options.Set(Option::BatchCount1, u"4");
    // BatchCount2 below BatchCount1: the batch sizes must still fall between 2 and 4.
    run.engine.options.Set(Option::BatchCount2, u"2");
    run.Aggregate(LetterInputs(run, 20));
    std::vector<std::string> batches = BatchContents(run);
    std::string all;
    // Every batch holds at most 4 articles. All but the last hold at least 2, since the last takes
    // whatever the 20 files leave over.
    for (size_t i = 0; i < batches.size(); ++i) {
        all += batches[i];
        EXPECT_LE(batches[i].size(), 4u);
        if (i + 1 < batches.size()) {
            EXPECT_GE(batches[i].size(), 2u);
        }
    }
    // Joining the batches in order shows that the random cuts drop, repeat or reorder no article.
    EXPECT_EQ(all, "abcdefghijklmnopqrst");
    EXPECT_EQ(run.engine.State().progress.OutputCount, static_cast<int32_t>(batches.size()));
}

TEST(Aggregation, EncodingMatrix)
{
    struct Input {
        const char* label;
        Bytes bytes;
        // What an output "as the input" holds.
        Bytes asRead;
        // marked is whether the input itself begins with a mark. An unmarked UTF-16LE input still
        // gets a mark in asRead, so "as the input" adds one there.
        bool marked;
    } inputs[] = {
        { "UTF-8", kUtf8, kUtf8, false },
        { "UTF-8 with mark", Concat({ kUtf8Mark, kUtf8 }), Concat({ kUtf8Mark, kUtf8 }), true },
        { "GBK", kGbk, kGbk, false },
        { "UTF-16LE without mark", kUtf16Le, Concat({ kUtf16LeMark, kUtf16Le }), false },
        { "UTF-16LE", Concat({ kUtf16LeMark, kUtf16Le }), Concat({ kUtf16LeMark, kUtf16Le }), true },
        { "UTF-16BE", Concat({ kUtf16BeMark, kUtf16Be }), Concat({ kUtf16BeMark, kUtf16Be }), true },
    };
    for (const Input& input : inputs) {
        // Index 0 keeps each input's encoding (asRead). Indexes 1 to 4 give GBK, UTF-8, UTF-16LE
        // and UTF-16BE, and both UTF-16 outputs always begin with their mark.
        struct Output {
            int32_t index;
            Bytes expected;
        } outputs[] = {
            { 0, input.asRead },
            { 1, kGbk },
            // A UTF-8 batch carries a mark only when its first input had one, of any kind.
            { 2, input.marked ? Concat({ kUtf8Mark, kUtf8 }) : kUtf8 },
            { 3, Concat({ kUtf16LeMark, kUtf16Le }) },
            { 4, Concat({ kUtf16BeMark, kUtf16Be }) },
        };
        for (const Output& output : outputs) {
            // A fresh run for every pair, so no batch left from an earlier pair shares the folder.
            AggregationRun run;
            // Set in state directly, as the start of a run would set it.
            run.engine.State().encodings.OutputEncodingName = OutputEncodingForIndex(output.index);
            run.AggregateArticles({ input.bytes });
            EXPECT_EQ(run.Batch(), output.expected) << input.label << " -> " << output.index;
        }
    }
}

// An article that no option changes may be written as the bytes it was read
// from only where decoding and encoding it again gives those very bytes.
TEST(Aggregation, UnchangedArticlesGiveTheBytesOfDecodingAndEncodingThem)
{
    const Bytes articles[] = {
        kUtf8,
        Concat({ kUtf8Mark, kUtf8 }),
        Text(u8"𠀀𝄞 and ASCII"),
        { 'a', 0xC0, 0x80, 'b' }, // overlong
        { 'a', 0xED, 0xA0, 0x80, 'b' }, // an encoded surrogate
        { 0xE6, 0xB1, 0x89, 0xE5, 0xAD }, // cut short
        { 0xE6, 0xB1, 0x89, 0x00, 'x' }, // a zero byte ends the text
        { 0xF4, 0x90, 0x80, 0x80 }, // beyond U+10FFFF
        { 0xE6, 0xB1, 0x89, 0xFF, 0xE5, 0xAD, 0x97 },
    };
    for (const Bytes& article : articles) {
        // An empty name leaves the encoding to detection; "UTF-8" fixes it. Either way, both paths
        // must write the same bytes.
        for (const char16_t* input : { u"", u"UTF-8" }) {
            // Indexed by passable: [true] comes from NoMiddleContent, [false] from an empty middle
            // string, which has every article encoded anew.
            Bytes written[2];
            for (bool passable : { true, false }) {
                AggregationRun run;
                // An empty middle string changes nothing, but the article is then encoded anew.
                run.engine.options.Choose(passable ? Option::NoMiddleContent : Option::MiddleUseString,
                    AggregationRun::kMiddleModes);
                run.engine.options.Set(Option::MiddleString, u"");
                run.engine.State().encodings.InputEncodingName = input;
                // Two copies, so the article is checked both as the batch's first and as a later
                // one.
                run.AggregateArticles({ article, article });
                written[passable] = run.Batch();
            }
            // The raw article labels the case, malformed bytes and all.
            EXPECT_EQ(written[true], written[false]) << std::string(article.begin(), article.end());
        }
    }
}

// Well-formed UTF-8 passes unchanged only when it is read as UTF-8:
// detection weighs each byte of a four-byte character as a stray byte, and
// read as the system charset these bytes do not come back as they were.
TEST(Aggregation, CleanUtf8PassesUnchangedOnlyWhenReadAsUtf8)
{
    const Bytes article = Text(u8"😀😀中\r\n");
    // "" lets detection choose the encoding; "UTF-8" forces it.
    for (const char16_t* input : { u"", u"UTF-8" }) {
        AggregationRun passed;
        passed.engine.State().encodings.InputEncodingName = input;
        passed.AggregateArticles({ article });
        // A middle string goes only between articles, but it has the single one encoded anew.
        AggregationRun encoded;
        encoded.engine.State().encodings.InputEncodingName = input;
        encoded.engine.options.Choose(Option::MiddleUseString, AggregationRun::kMiddleModes);
        encoded.AggregateArticles({ article });
        // The pass-through and the re-encoding must agree for either setting.
        EXPECT_EQ(passed.Batch(), encoded.Batch()) << CWString(input).ToUtf8();
        // The output equals the article exactly when the input is read as UTF-8. Under detection
        // its bytes change.
        EXPECT_EQ(passed.Batch() == article, CWString(input) == u"UTF-8") << CWString(input).ToUtf8();
    }
}

TEST(Aggregation, OutputAsTheInputMixesEncodingsArticleByArticle)
{
    AggregationRun run;
    run.AggregateArticles({ Concat({ kUtf16LeMark, kUtf16Le }), kGbk, Concat({ kUtf8Mark, kUtf8 }) });
    // The batch keeps the UTF-16LE mark of its first article. Later articles keep their own
    // encodings, but the third article's UTF-8 mark is left out.
    EXPECT_EQ(run.Batch(), Concat({ kUtf16LeMark, kUtf16Le, kGbk, kUtf8 }));
}

// With InputEncoding "5", articles are copied as raw bytes. The UTF-16 output setting does not
// convert them and the middle string is not inserted.
TEST(Aggregation, RawInputCopiesBytesWithTheMiddleFileBetween)
{
    for (Option middle : { Option::MiddleUseFile, Option::MiddleUseString }) {
        AggregationRun run;
        MemoryOptions& options = run.engine.options;
        options.Set(Option::InputEncoding, u"5");
        options.Choose(middle, AggregationRun::kMiddleModes);
        options.Set(Option::MiddleString, u"不用");
        CWString middleFile = run.Path(u"middle.bin");
        // A zero byte and 0xFF between text bytes show that the middle file is copied byte for
        // byte.
        TempFolder::WriteBytes(middleFile, { 0x00, '|', 0xFF });
        options.Set(Option::MiddleFile, middleFile);
        run.engine.State().encodings.OutputEncodingName = u"UTF-16";
        Bytes first = Concat({ kUtf16BeMark, kUtf16Be });
        run.AggregateArticles({ first, kGbk, kUtf8 });
        // Only the middle file appears between articles. The middle string 不用 is not written in
        // this mode.
        Bytes between = middle == Option::MiddleUseFile ? Bytes { 0x00, '|', 0xFF } : Bytes();
        EXPECT_EQ(run.Batch(), Concat({ first, between, kGbk, between, kUtf8 }));
    }
}

TEST(Aggregation, TextOptionsRunOnTheArticle)
{
    AggregationRun run;
    MemoryOptions& options = run.engine.options;
    options.Check(Option::WinLineBreaks);
    options.Check(Option::ReplacePinyin);
    options.Check(Option::PinyinTones, false);
    options.Set(Option::PinyinRatio, u"100%");
    // Both the lone \n and the lone \r become \r\n. Pinyin at 100% without tones replaces every
    // character: 汉 becomes han and 字 becomes zi.
    run.AggregateArticles({ Text(u8"汉\n字\r") });
    EXPECT_EQ(run.Batch(), Text(u8"han\r\nzi\r\n"));
}

TEST(Aggregation, LineHeadNumbersRunThroughTheBatchOrRestartInEveryArticle)
{
    for (bool eachArticle : { false, true }) {
        AggregationRun run;
        MemoryOptions& options = run.engine.options;
        options.Check(Option::ResetLineHeads);
        options.Check(Option::NumberEachArticle, eachArticle);
        // Heads of different forms (1., 一、, ⑤) are all rewritten as a full-width indent, an arabic
        // number and a dot, with the space after the head dropped.
        run.AggregateArticles({ Text(u8"1. 甲\r\n2. 乙"), Text(u8"一、丙") });
        // A file from folder g starts its own batch, g/g.txt, in the same run.
        run.Aggregate({ run.Input(u"g/c.txt", Text(u8"⑤丁")) });
        EXPECT_EQ(run.Batch(),
            Text(eachArticle ? u8"　　1.甲\r\n　　2.乙　　1.丙" : u8"　　1.甲\r\n　　2.乙　　3.丙"));
        // A new batch starts at 1 again.
        EXPECT_EQ(run.Read(u"in/聚合结果/g/g.txt"), Text(u8"　　1.丁"));
    }
}

TEST(Aggregation, BackupMirrorsTheInputTreeOnlyWhenAsked)
{
    for (bool backUp : { false, true }) {
        AggregationRun run;
        // Unchecked, inputs stay where they are and no backup folder is made at all.
        run.engine.options.Check(Option::DeleteOriginals, backUp);
        CWString first = run.Input(u"x/a.txt", Text(u8"一"));
        CWString second = run.Input(u"x/y/b.txt", Text(u8"二"));
        // Two separate lists, each closing its batch: x/x.txt and x/y/y.txt, one per folder.
        run.Aggregate({ first });
        run.Aggregate({ second });
        EXPECT_EQ(FileExists(first), !backUp);
        EXPECT_EQ(FileExists(second), !backUp);
        EXPECT_EQ(FileExists(run.Path(u"in/原文件备份")), backUp);
        if (backUp) {
            // Backups mirror each input's path below the base folder, subfolder y included.
            EXPECT_EQ(run.Read(u"in/原文件备份/x/a.txt"), Text(u8"一"));
            EXPECT_EQ(run.Read(u"in/原文件备份/x/y/b.txt"), Text(u8"二"));
        }
        EXPECT_EQ(run.Read(u"in/聚合结果/x/x.txt"), Text(u8"一"));
        EXPECT_EQ(run.Read(u"in/聚合结果/x/y/y.txt"), Text(u8"二"));
    }
}

TEST(Aggregation, InputsOutsideTheBaseFolderKeepTheirBytesAndGetPathsOfTheirOwn)
{
    for (bool backUp : { false, true }) {
        AggregationRun run;
        run.engine.options.Check(Option::DeleteOriginals, backUp);
        // Titled by its own name, the batch would end where it started.
        run.engine.options.Choose(Option::TitleFileName, AggregationRun::kTitleModes);
        CWString outside = run.Path(u"out/a.txt");
        std::filesystem::create_directories(NativePath(run.Path(u"out")));
        TempFolder::WriteBytes(outside, Text(u8"外面"));
        // The same relative path below the base folder: its backup would fall on the same place.
        CWString mirror = run.Input(outside.Mid(1), Text(u8"里面"));
        run.Aggregate({ outside, mirror });

        EXPECT_EQ(FileExists(outside), !backUp);
        if (!backUp) {
            EXPECT_EQ(TempFolder::ReadBytes(outside), Text(u8"外面"));
        }
        CWString outputs = u"in/聚合结果" + GetPathDirectory(outside);
        // Only one output: the batch neither replaced its own input nor split into a second name.
        EXPECT_EQ(run.FileNames(outputs), std::vector<std::string> { "a.txt" });
        // Both articles go to the one batch in list order, outside first.
        EXPECT_EQ(run.Read(outputs + u"/a.txt"), Text(u8"外面里面"));
        if (backUp) {
            CWString backups = u"in/原文件备份" + GetPathDirectory(outside);
            // The clash on the backup path is settled by numbering the later input "a (2).txt",
            // not by overwriting the first.
            EXPECT_EQ(run.FileNames(backups), (std::vector<std::string> { "a (2).txt", "a.txt" }));
            EXPECT_EQ(run.Read(backups + u"/a.txt"), Text(u8"外面"));
            EXPECT_EQ(run.Read(backups + u"/a (2).txt"), Text(u8"里面"));
        }
    }
}

TEST(Aggregation, BatchesWithTheSameTitleNeverReplaceEachOther)
{
    AggregationRun run;
    run.engine.options.Choose(Option::SingleArticle, AggregationRun::kBatchModes);
    // Left by an earlier run: replaced.
    std::filesystem::create_directories(NativePath(run.Path(u"in/聚合结果/f")));
    TempFolder::WriteBytes(run.Path(u"in/聚合结果/f/f.txt"), Text(u8"旧"));
    run.AggregateArticles({ Text(u8"一"), Text(u8"二") });
    // The stale f.txt gives way to the first batch. The second batch, titled f as well, gets "f
    // (2).txt".
    EXPECT_EQ(run.FileNames(u"in/聚合结果/f"), (std::vector<std::string> { "f (2).txt", "f.txt" }));
    EXPECT_EQ(run.Batch(), Text(u8"一"));
    EXPECT_EQ(run.Read(u"in/聚合结果/f/f (2).txt"), Text(u8"二"));
    // Two batches are counted even though they share one title.
    EXPECT_EQ(run.engine.State().progress.OutputCount, 2);
}

TEST(Aggregation, OutputPathsByFolderMode)
{
    AggregationRun run;
    run.engine.options.Check(Option::CommonOutputFolder);
    run.Aggregate({ run.Input(u"x/a.txt", Text(u8"一")) });
    run.Aggregate({ run.Input(u"y/z/b.txt", Text(u8"二")) });
    // The name the batch before started under is free again.
    run.Aggregate({ run.Input(u"b/c.txt", Text(u8"三")) });
    // Each batch is named after its input's innermost folder (x, z, b), all side by side in the
    // result folder.
    EXPECT_EQ(run.FileNames(u"in/聚合结果"), (std::vector<std::string> { "b.txt", "x.txt", "z.txt" }));

    // Without a title the batch keeps its first article's name.
    run.engine.options.Check(Option::CommonOutputFolder, false);
    run.engine.options.Choose(Option::TitleSentence, AggregationRun::kTitleModes);
    // Both articles are empty, so there is no sentence to title from. The batch keeps 无题.htm,
    // extension included, and b.txt joins that same batch.
    run.Aggregate({ run.Input(u"w/无题.htm", Text(u8"")), run.Input(u"w/b.txt", Text(u8"")) });
    EXPECT_EQ(run.FileNames(u"in/聚合结果/w"), std::vector<std::string> { "无题.htm" });
}

TEST(Aggregation, LongTitlesLeaveRoomForTheExtension)
{
    AggregationRun run;
    run.engine.options.Choose(Option::TitleCustom, AggregationRun::kTitleModes);
    run.engine.options.Set(Option::TitleFormat, u"[主标题]");
    std::u16string title(100, u'长');
    // The custom format's [主标题] takes this 100-character main title.
    run.engine.State().titles.MainTitles.Add(title);
    run.Aggregate({ run.Input(u"f/a.html", Text(u8"正文")) });
    std::vector<std::string> names = run.FileNames(u"in/聚合结果/f");
    ASSERT_EQ(names.size(), 1u);
    // Counted in UTF-8 bytes, 100 × 3 bytes of 长 plus ".html" makes 305. The name must be cut, and
    // it is cut close to the 255-byte limit.
    EXPECT_LE(names[0].size(), 255u);
    EXPECT_GT(names[0].size(), 250u);
    // The cut drops characters from the title, not the extension, and leaves the last 长 whole.
    EXPECT_TRUE(names[0].ends_with("长.html")) << names[0];
}

TEST(Aggregation, EveryBatchMeasuresItsOwnMark)
{
    AggregationRun run;
    MemoryOptions& options = run.engine.options;
    options.Choose(Option::FixedBatch, AggregationRun::kBatchModes);
    options.Set(Option::BatchCount1, u"2");
    options.Set(Option::BatchCount2, u"2");
    options.Choose(Option::TitleFolderSequence, AggregationRun::kTitleModes);
    options.Check(Option::InsertNavigation);
    // The second batch begins with an empty article, which writes no mark.
    run.AggregateArticles({ Concat({ kUtf8Mark, Text(u8"一") }), Text(u8"二"), {}, Text(u8"四") });
    // The first batch begins with its first article's mark, then the navigation list for a and b,
    // then each article after its anchor.
    EXPECT_EQ(run.Read(u"in/聚合结果/f/f1.txt"),
        Concat({ kUtf8Mark,
            Text(u8"<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n<p>1、<a href=\"#a\" >a</a></p>\r\n"
                 u8"<p>2、<a href=\"#b\" >b</a></p>\r\n<a id=\"a\"></a>一<a id=\"b\"></a>二") }));
    // The second batch has no mark, since the empty c comes first. d's entry is numbered 2, its
    // place in the batch.
    EXPECT_EQ(run.Read(u"in/聚合结果/f/f2.txt"), Text(u8"<p>2、<a href=\"#d\" >d</a></p>\r\n<a id=\"d\"></a>四"));
}

TEST(Aggregation, NavigationFollowsTheMarkOfTheFinalParagraphCount)
{
    AggregationRun run;
    MemoryOptions& options = run.engine.options;
    options.Check(Option::InsertNavigation);
    options.Check(Option::FinalParagraphCount);
    options.Set(Option::FinalParagraphs, u"10");
    // A UTF-8 output here is written with a mark, and the navigation list must come after it.
    run.engine.State().encodings.OutputEncodingName = u"UTF-8";
    // The first article's trailing \r\n is kept before the second anchor, with no blank paragraphs
    // added by the final count.
    run.AggregateArticles({ Text(u8"一\r\n"), Text(u8"二") });
    EXPECT_EQ(run.Batch(),
        Concat({ kUtf8Mark,
            Text(u8"<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n<p>1、<a href=\"#a\" >a</a></p>\r\n"
                 u8"<p>2、<a href=\"#b\" >b</a></p>\r\n<a id=\"a\"></a>一\r\n<a id=\"b\"></a>二") }));
}

TEST(Aggregation, NavigationMovesABatchOfSeveralMegabytesWhole)
{
    AggregationRun run;
    run.engine.options.Check(Option::InsertNavigation);
    // With this unchecked, every entry and anchor is labelled f rather than by the article's file
    // name.
    run.engine.options.Check(Option::LabelFromFileName, false);
    // Chinese, so that it reads as UTF-8 rather than as the ANSI code page.
    Bytes article = Text(u8"汉");
    // Pads with ASCII letters to 900,000 bytes. Three such articles make a batch of about 2.7 MB,
    // and the navigation list must be placed in front of all of it.
    for (int32_t i = 0; article.size() < 900'000; ++i)
        article.push_back(static_cast<uint8_t>('a' + i % 26));
    run.AggregateArticles({ article, article, article });
    const std::string anchor = "<a id=\"f\"></a>";
    std::string entries = "<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n";
    for (int32_t i = 1; i <= 3; ++i)
        entries += "<p>" + std::to_string(i) + "、<a href=\"#f\" >f</a></p>\r\n";
    Bytes anchored = Concat({ Utf8Bytes(anchor), article });
    EXPECT_EQ(run.Batch(), Concat({ Utf8Bytes(entries), anchored, anchored, anchored }));
}

TEST(Aggregation, FinishOpenBatchEndsTheOpenBatchUnderItsTitle)
{
    AggregationRun run;
    run.engine.options.Check(Option::InsertNavigation);
    run.engine.State().navigation.BackParagraphs.Add(u"完");
    std::vector<CWString> files = run.Articles({ Text(u8"一"), Text(u8"二") });
    // Only file 1 of 2 is given, so the batch stays open for the second.
    run.engine.AggregateOneFile(files[0], 2, 1, CWString());
    // While it is open, the batch's file carries a name starting with '.', so no titled output
    // shows yet.
    for (const std::string& name : run.FileNames(u"in/聚合结果/f"))
        EXPECT_EQ(name.front(), '.') << name << ": an open batch is in sight";
    EXPECT_EQ(run.engine.State().progress.OutputCount, 0);

    // Closing writes the back paragraph 完 after the last article, gives the file its title f.txt
    // and counts it.
    run.engine.FinishOpenBatch();
    EXPECT_FALSE(run.engine.State().batch.OutputFile.IsOpen());
    EXPECT_EQ(run.engine.State().progress.OutputCount, 1);
    EXPECT_EQ(run.FileNames(u"in/聚合结果/f"), std::vector<std::string> { "f.txt" });
    EXPECT_EQ(run.Batch(),
        Text(u8"<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n<p>1、<a href=\"#a\" >a</a></p>\r\n"
             u8"<a id=\"a\"></a>一\r\n完"));
    // A second call finds nothing open and counts nothing more.
    run.engine.FinishOpenBatch();
    EXPECT_EQ(run.engine.State().progress.OutputCount, 1);
}

TEST(Aggregation, AResultFolderThatCannotBeMadeStopsTheRunAndNothingIsMoved)
{
    // Something where the result folder should be, told for what it is.
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> block;
        const char16_t* reason;
    };
    const Case cases[] = {
        { "a file", [](const fs::path& at) { TempFolder::WriteBytes(PathFromNative(at), Text(u8"挡路")); },
            u"路径中有一项不是文件夹" },
        { "a link that leads nowhere", [](const fs::path& at) { fs::create_symlink("nowhere/deeper", at); },
            u"路径中有一个符号链接指向不存在的位置" },
        { "a link loop", [](const fs::path& at) { fs::create_symlink(at.filename(), at); }, u"符号链接层次太多" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AggregationRun run;
        run.engine.options.Check(Option::DeleteOriginals);
        CWString file = run.Input(u"a.txt", Text(u8"一"));
        // The block is put exactly where in/聚合结果 would be created.
        c.block(NativePath(run.Path(u"in/聚合结果")));
        run.Aggregate({ file });
        // Exactly one message: the path, the reason for the failure, and that the run stopped with
        // unprocessed originals left in place.
        ASSERT_EQ(run.host.messages.size(), 1u);
        const CWString& told = run.host.messages[0].text;
        EXPECT_TRUE(told.StartsWith(u"无法创建结果文件夹：\r\n" + run.Path(u"in/聚合结果"))) << told.ToUtf8();
        EXPECT_TRUE(told.EndsWith(u"\r\n原因：" + CWString(c.reason) + u"\r\n\r\n运行已停止，未处理的原文件仍在原处。"))
            << told.ToUtf8();
        EXPECT_EQ(run.host.messages[0].caption, CWString(u"信息:"));
        EXPECT_EQ(run.host.messages[0].style, MessageStyle::IconInformation);
        // The run asks to stop rather than going on to further files.
        EXPECT_EQ(run.engine.State().progress.StopRequested, 1);
        // DeleteOriginals is checked, yet the input stays, since nothing was aggregated from it.
        EXPECT_TRUE(FileExists(file));
        EXPECT_EQ(run.engine.State().progress.OutputCount, 0);
    }
}

TEST(Aggregation, ProgressShowsInTheTitleAfterEveryArticle)
{
    AggregationRun run;
    run.Aggregate(LetterInputs(run, 2));
    ASSERT_EQ(run.host.titleHints.size(), 2u);
    // Each hint shows (count:index) and the batches finished so far. After the first article none
    // are finished; after the second, one is, because the last call closes the batch.
    EXPECT_EQ(run.host.titleHints[0].hint, CWString(u"(2:1) 已聚合 0 个"));
    EXPECT_EQ(run.host.titleHints[1].hint, CWString(u"(2:2) 已聚合 1 个"));
    // No wait text is left in the hint at the end of the list.
    EXPECT_TRUE(run.host.titleHints[1].wait.IsEmpty());
    // The host's messages are pumped once per article.
    EXPECT_EQ(run.host.pumpCount, 2);
}
