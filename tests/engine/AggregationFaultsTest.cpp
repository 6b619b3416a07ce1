/*
 * Tests how the article engine's aggregation behaves when an input, the middle file, the result
 * folder, a batch file or the backup folder cannot be read or written. Each test writes inputs
 * under a temporary folder and starts a run through OnFilesDropped, as if the folder "in/f" had
 * been dropped. Faults come from ScopedReadFault, from permission bits, or from files placed where
 * folders should be. The test then compares the files below the input, result and backup folders,
 * and the messages HeadlessHost recorded, with what is expected. The fixture's options hold unless
 * a test changes them.
 */
#include "engine/ArticleEngine.h"
#include "platform/FileReadWrite.h"
#include "platform/Random.h"
#include "tests/engine/ReadFaults.h"
#include "tests/support/HeadlessHost.h"
#include "text/Random.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
using Files = std::map<std::string, std::string>;

// The groups of exclusive options handed to Choose together with the option picked from them.
const std::initializer_list<Option> kBatchModes = { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch };
const std::initializer_list<Option> kTitleModes = { Option::TitleFileName, Option::TitleTwoFileNames,
    Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
    Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence };

// A byte-for-byte copy with no conversion, so UTF-8 literals stay UTF-8 on disk.
Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Whole aggregation runs on the folder "in/f", dropped as a user drops it:
// its parent "in" is the base folder, so batches go to "in/聚合结果/f" and
// backups to "in/原文件备份/f".
class AggregationFaults : public ::testing::Test {
protected:
    AggregationFaults()
    {
        // Deleting originals makes finished inputs move to the backup folder. Two batch counts of
        // 3 give batches of three articles: six letter inputs become f1 with a, b, c and f2 with
        // d, e, f.
        engine.options.Check(Option::DeleteOriginals);
        engine.options.Choose(Option::FixedBatch, kBatchModes);
        engine.options.Set(Option::BatchCount1, u"3");
        engine.options.Set(Option::BatchCount2, u"3");
        engine.options.Choose(Option::TitleFolderSequence, kTitleModes);
    }

    // Writes "in/f/<name>" and returns its path.
    CWString Input(const std::string& name, const std::string& text)
    {
        CWString path = In(name);
        // Parent folders are made so names with subfolders work too; the text is recorded for
        // ExpectInputsKept.
        fs::create_directories(NativePath(path).parent_path());
        TempFolder::WriteBytes(path, ToBytes(text));
        inputs[name] = text;
        return path;
    }
    // Inputs a.txt, b.txt, ... each holding "<letter>".
    void LetterInputs(int count)
    {
        // For count 3: a.txt "<a>", b.txt "<b>", c.txt "<c>".
        for (int i = 0; i < count; ++i) {
            std::string letter(1, static_cast<char>('a' + i));
            Input(letter + ".txt", "<" + letter + ">");
        }
    }
    CWString In(const std::string& name) const { return temp.Path(u"in/f/" + CWString::FromUtf8(name)); }

    void Run()
    {
        // Cleared so every check sees only the messages of this run.
        host.messages.clear();
        engine.OnFilesDropped(StartButton::Aggregate, 1, 0, temp.Path(u"in/f"));
    }

    // Every file below the folder, by relative path, with its content.
    Files Below(std::u16string_view relative) const
    {
        Files found;
        const fs::path folder = NativePath(temp.Path(relative));
        std::error_code error;
        // The error_code overload yields nothing for a missing folder instead of throwing. Only
        // regular files are kept, keyed by path relative to the folder, such as "f/f1.txt".
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            if (!entry.is_regular_file())
                continue;
            Bytes bytes = TempFolder::ReadBytes(PathFromNative(entry.path()));
            found[fs::relative(entry.path(), folder).string()] = std::string(bytes.begin(), bytes.end());
        }
        return found;
    }

    // Each input is whole, either in its place or in the backup, never both:
    // the named ones in their place, the others in the backup.
    void ExpectInputsKept(const std::vector<std::string>& inPlace)
    {
        Files expectedInPlace;
        Files expectedBackedUp;
        for (const auto& [name, text] : inputs) {
            const bool stays = std::find(inPlace.begin(), inPlace.end(), name) != inPlace.end();
            (stays ? expectedInPlace : expectedBackedUp)[name] = text;
        }
        EXPECT_EQ(Below(u"in/f"), expectedInPlace);
        Files backedUp;
        // Backups are compared by file name alone, so "f/a.txt" below the backup folder counts as
        // "a.txt".
        for (const auto& [path, text] : Below(u"in/原文件备份"))
            backedUp[fs::path(path).filename().string()] = text;
        EXPECT_EQ(backedUp, expectedBackedUp);
    }

    CWString OneUnreadable(const std::string& name, const CWString& reason) const
    {
        return u"无法完整读取输入文件，未作处理：\r\n" + In(name) + u"\r\n原因：" + reason
            + u"\r\n\r\n它的原文件仍在原处。";
    }

    void ExpectSummary(size_t at, int outputs)
    {
        // Asserted first so the index below stays in range.
        ASSERT_GT(host.messages.size(), at);
        EXPECT_TRUE(host.messages[at].text.StartsWith(u"已聚合 " + CWString::FromInt(outputs) + u" 个！"))
            << host.messages[at].text.ToUtf8();
    }

    TempFolder temp;
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
    std::map<std::string, std::string> inputs;
};

}

TEST_F(AggregationFaults, AnUnreadableInputAddsNothingAndStaysWhileLaterBatchesStayTheSame)
{
    // Every case uses six inputs with "|" between articles. Breaking b.txt ("<b>") from offset 2
    // lets "<b" be read before the failure, yet batch f1 holds only a and c. The later batch is
    // unchanged. In SingleArticle mode the empty batch gets no number, so five outputs are named
    // f1 to f5.
    struct Case {
        const char* name;
        std::string faulty;
        ReadFault fault;
        uint64_t offset;
        CWString reason;
        Option batchMode;
        Files batches;
    } cases[] = {
        // A read that fails after its first bytes must not leave them in a batch.
        { "EIO part-way", "b.txt", ReadFault::FromOffset, 2, u"设备读写出错", Option::FixedBatch,
            { { "f1.txt", "<a>|<c>" }, { "f2.txt", "<d>|<e>|<f>" } } },
        { "no read permission", "b.txt", ReadFault::Open, 0, u"没有访问权限", Option::FixedBatch,
            { { "f1.txt", "<a>|<c>" }, { "f2.txt", "<d>|<e>|<f>" } } },
        // The batch ends where it was drawn to end, with no middle content after its last article.
        { "the last input of a batch", "c.txt", ReadFault::FromOffset, 0, u"设备读写出错", Option::FixedBatch,
            { { "f1.txt", "<a>|<b>" }, { "f2.txt", "<d>|<e>|<f>" } } },
        { "the first input of a batch", "d.txt", ReadFault::Open, 0, u"没有访问权限", Option::FixedBatch,
            { { "f1.txt", "<a>|<b>|<c>" }, { "f2.txt", "<e>|<f>" } } },
        // A batch with no article leaves no file and is not counted.
        { "the only input of a batch", "b.txt", ReadFault::FromOffset, 1, u"设备读写出错", Option::SingleArticle,
            { { "f1.txt", "<a>" }, { "f2.txt", "<c>" }, { "f3.txt", "<d>" }, { "f4.txt", "<e>" }, { "f5.txt", "<f>" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inputs, results and backups of the previous case are wiped, and the map is cleared to
        // match.
        fs::remove_all(temp.Native() / "in");
        inputs.clear();
        LetterInputs(6);
        engine.options.Choose(c.batchMode, kBatchModes);
        engine.options.Choose(Option::MiddleUseString, { Option::NoMiddleContent, Option::MiddleUseString });
        engine.options.Set(Option::MiddleString, u"|");
        {
            // The fault object lives only for the block around Run, so the checks below read the
            // files after it is gone.
            ScopedReadFault fault(In(c.faulty), c.fault, c.offset);
            Run();
        }

        EXPECT_EQ(Below(u"in/聚合结果"), [&] {
            Files expected;
            // The "f/" prefix is there because results mirror the dropped folder's name below the
            // result folder.
            for (const auto& [name, text] : c.batches)
                expected["f/" + name] = text;
            return expected;
        }());
        ASSERT_EQ(host.messages.size(), 2u) << "told once at the run's end, then the summary";
        EXPECT_EQ(host.messages[0].text, OneUnreadable(c.faulty, c.reason));
        ExpectSummary(1, static_cast<int>(c.batches.size()));
        ExpectInputsKept({ c.faulty });
    }
}

TEST_F(AggregationFaults, TitlesAndNavigationCountOnlyTheArticlesRead)
{
    // a.txt fails after two bytes, so b and c are the batch's only articles. Its two-file-name
    // title becomes "b(c).txt" and the navigation numbers just them.
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    engine.options.Choose(Option::TitleTwoFileNames, kTitleModes);
    engine.options.Check(Option::InsertNavigation);
    engine.options.SetDataText(Option::FrontParagraphs, u"");
    engine.options.SetDataText(Option::BackParagraphs, u"");
    engine.options.Set(Option::OutputEncoding, u"2");
    LetterInputs(3);
    {
        ScopedReadFault fault(In("a.txt"), ReadFault::FromOffset, 2);
        Run();
    }
    // b is the batch's first article and c its second: they name it, and
    // the navigation block numbers them 1 and 2.
    EXPECT_EQ(Below(u"in/聚合结果"),
        (Files { { "f/b(c).txt",
            "<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n"
            "<p>1、<a href=\"#b\" >b</a></p>\r\n<p>2、<a href=\"#c\" >c</a></p>\r\n"
            "<a id=\"b\"></a><b><a id=\"c\"></a><c>" } }));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, OneUnreadable("a.txt", u"设备读写出错"));
    ExpectSummary(1, 1);
    ExpectInputsKept({ "a.txt" });
}

TEST_F(AggregationFaults, ManyUnreadableInputsAreToldOfInOneMessage)
{
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    LetterInputs(8);
    // b through h lose every permission bit, leaving a as the only readable input.
    for (char letter = 'b'; letter <= 'h'; ++letter)
        ASSERT_EQ(::chmod(NativePath(In(std::string(1, letter) + ".txt")).c_str(), 0), 0);
    {
        WithoutPermissionOverride bound;
        // Skips when the helper reports that permission bits cannot be made to bind.
        if (!bound.Binding())
            GTEST_SKIP() << "the permission bits cannot be made to bind this test";
        Run();
    }
    // Bits are restored so the later reads and the temporary folder's cleanup can open the files.
    for (char letter = 'b'; letter <= 'h'; ++letter)
        ASSERT_EQ(::chmod(NativePath(In(std::string(1, letter) + ".txt")).c_str(), 0644), 0);

    EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "f/f1.txt", "<a>" } }));
    ASSERT_EQ(host.messages.size(), 2u);
    CWString listed;
    // The message lists only the first five of the seven (b to f) and ends with "……", while its
    // count still says 7.
    for (char letter = 'b'; letter <= 'f'; ++letter)
        listed += u"\r\n" + In(std::string(1, letter) + ".txt") + u"（原因：没有访问权限）";
    EXPECT_EQ(host.messages[0].text,
        u"有 7 个输入文件无法完整读取，未作处理：" + listed + u"\r\n……\r\n\r\n它们的原文件仍在原处。");
    ExpectSummary(1, 1);
    ExpectInputsKept({ "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt" });
}

TEST_F(AggregationFaults, AnInputUnreadableForKeywordSearchIsNeitherFiledNorAggregated)
{
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    engine.options.Choose(Option::TitleFolder, kTitleModes);
    engine.options.Check(Option::KeywordAggregation);
    engine.options.Check(Option::SearchContent);
    // Only a and b contain the keyword. c goes to the no-keyword folder, and b, broken from byte 2
    // of its six UTF-8 bytes, is left out of every group.
    engine.options.SetDataText(Option::Keywords, u"甲\r\n");
    Input("a.txt", "甲一");
    Input("b.txt", "甲二");
    Input("c.txt", "丙");
    // An Ok reply is queued for the message that asks for one; it is the first message checked
    // below.
    host.answers = { MessageAnswer::Ok };
    {
        // Unreadable while grouped and still while the groups are aggregated:
        // it is told of once.
        ScopedReadFault fault(In("b.txt"), ReadFault::FromOffset, 2);
        Run();
    }

    EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "甲/甲.txt", "甲一" }, { "没有关键词/没有关键词.txt", "丙" } }));
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_TRUE(host.messages[0].text.StartsWith(u"关键词归类已经完成"));
    EXPECT_EQ(host.messages[1].text, OneUnreadable("b.txt", u"设备读写出错"));
    ExpectSummary(2, 2);
    ExpectInputsKept({ "b.txt" });
}

TEST_F(AggregationFaults, AResultFolderThatCannotBeMadeStopsTheRunWithOneMessage)
{
    struct Case {
        const char* name;
        // Where a file stands in the way of the result folder.
        std::u16string_view blocker;
    } cases[] = {
        { "a file named as the result folder", u"in/聚合结果" },
        { "a file named as the mirrored subfolder", u"in/聚合结果/f" },
    };
    // Each case writes 30 single-article inputs and puts a file at the blocking path, so making
    // "in/聚合结果/f" fails at either level. The message always names that full folder.
    engine.options.Choose(Option::SingleArticle, kBatchModes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp.Native() / "in");
        inputs.clear();
        for (int i = 1; i <= 30; ++i)
            Input(std::to_string(i) + ".txt", "第" + std::to_string(i) + "篇");
        const CWString blocker = temp.Path(c.blocker);
        fs::create_directories(NativePath(blocker).parent_path());
        TempFolder::WriteBytes(blocker, ToBytes("挡路"));
        Run();

        ASSERT_EQ(host.messages.size(), 1u) << "one message, and no summary";
        EXPECT_EQ(host.messages[0].text, u"无法创建结果文件夹：\r\n" + temp.Path(u"in/聚合结果/f") + u"\r\n原因：路径中有一项不是文件夹"
                + u"\r\n\r\n运行已停止，未处理的原文件仍在原处。");
        // Beyond the one message the run leaves no trace: nothing is opened, nothing is backed up,
        // the blocker is untouched, and the engine's run state, stop flag and button caption are
        // back to idle.
        EXPECT_TRUE(host.openedAddresses.empty());
        std::vector<std::string> all;
        for (const auto& [name, text] : inputs)
            all.push_back(name);
        ExpectInputsKept(all);
        EXPECT_FALSE(fs::exists(temp.Native() / "in" / "原文件备份"));
        EXPECT_EQ(TempFolder::ReadBytes(blocker), ToBytes("挡路"));
        EXPECT_FALSE(engine.ActiveRun());
        EXPECT_EQ(engine.State().progress.StopRequested, 0);
        EXPECT_EQ(engine.options.Caption(Option::StartAggregate), CWString(u"开始聚合"));
    }

    // The stop and the silence belong to that run only.
    fs::remove(NativePath(temp.Path(u"in/聚合结果/f")));
    Run();
    EXPECT_EQ(Below(u"in/聚合结果").size(), 30u);
    ASSERT_EQ(host.messages.size(), 1u);
    ExpectSummary(0, 30);
}

TEST_F(AggregationFaults, ABatchFileThatCannotBeOpenedIsToldOfOncePerRun)
{
    engine.options.Choose(Option::SingleArticle, kBatchModes);
    LetterInputs(5);
    const fs::path results = temp.Native() / "in" / "聚合结果" / "f";
    fs::create_directories(results);
    // Owner read and execute without write, so the first batch file, a.txt, cannot be created in
    // the folder.
    fs::permissions(results, fs::perms::owner_read | fs::perms::owner_exec);
    {
        WithoutPermissionOverride bound;
        if (!bound.Binding())
            GTEST_SKIP() << "the permission bits cannot be made to bind this test";
        Run();
    }
    fs::permissions(results, fs::perms::owner_all);

    // Five inputs fail alike, yet one message names only the first, and the summary counts 0
    // outputs.
    ASSERT_EQ(host.messages.size(), 2u) << "not one box per input";
    EXPECT_EQ(host.messages[0].text, u"打开路径失败：" + temp.Path(u"in/聚合结果/f/a.txt")
            + u"\r\n原因：没有访问权限\r\n\r\n未能聚合的原文件仍在原处。");
    ExpectSummary(1, 0);
    ExpectInputsKept({ "a.txt", "b.txt", "c.txt", "d.txt", "e.txt" });
}

TEST_F(AggregationFaults, DoneInputsThatCannotBeBackedUpStayAndAreToldOfOnceBeforeTheSummary)
{
    // Three batches, whose seven inputs all meet a file where the backup folder should be.
    LetterInputs(7);
    // With the fixture's batches of three, the seven inputs make three batches. All three are
    // written while every input stays in place.
    TempFolder::WriteBytes(temp.Path(u"in/原文件备份"), ToBytes("不是文件夹"));
    Run();
    ASSERT_EQ(host.messages.size(), 2u);
    const std::u16string told = host.messages[0].text.Units();
    EXPECT_TRUE(told.starts_with(u"有 7 个已处理的原文件无法移到“原文件备份”：\r\n" + In("a.txt").Units() + u"（原因："))
        << host.messages[0].text.ToUtf8();
    EXPECT_TRUE(told.ends_with(u"\r\n……\r\n\r\n它们仍在原处，再次运行时会被再次处理。"));
    EXPECT_TRUE(host.messages[1].text.Units().starts_with(u"已聚合 3 个！"));
    EXPECT_EQ(Below(u"in/f"), inputs);
    EXPECT_EQ(Below(u"in/聚合结果").size(), 3u);
}

TEST_F(AggregationFaults, NamesMadeFromTextNeverHideTheOutput)
{
    struct Case {
        const char* name;
        Option titleMode;
        std::string article;
        std::string keyword;
        std::string customTitle;
        // The batch, below the result folder.
        std::string batch;
    } cases[] = {
        // A real line of documentation, drawn as the title.
        { "a sentence that begins with a dot", Option::TitleSentence,
            ". $FZF_COMPLETION_PATH 指向补全脚本所在的目录路径", "", "",
            "f/$FZF_COMPLETION_PATH 指向补全脚本所在的目录路径.txt" },
        // Nothing is left of it: the batch keeps its first article's name.
        { "a title of dots alone", Option::TitleCustom, "正文", "", "...", "f/a.txt" },
        { "a keyword that begins with a dot", Option::TitleFolder, "正文.隐藏", ".隐藏", "", "隐藏/隐藏.txt" },
    };
    // Originals are kept here so each case leaves only its batch to compare.
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    engine.options.Check(Option::DeleteOriginals, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp.Native() / "in");
        engine.options.Choose(c.titleMode, kTitleModes);
        // Keyword grouping and content search are on only for the case that has a keyword.
        engine.options.Check(Option::KeywordAggregation, !c.keyword.empty());
        engine.options.Check(Option::SearchContent, !c.keyword.empty());
        engine.options.SetDataText(Option::Keywords, CWString::FromUtf8(c.keyword));
        engine.options.Set(Option::TitleFormat, u"[主标题]");
        engine.options.SetDataText(Option::MainTitles, CWString::FromUtf8(c.customTitle));
        host.answers = { MessageAnswer::Ok };
        Input("a.txt", c.article);
        Run();

        EXPECT_EQ(Below(u"in/聚合结果"), (Files { { c.batch, c.article } }));
        ASSERT_FALSE(host.messages.empty());
        // Other messages may come first, such as the keyword notice, so the summary is read from
        // the last one.
        ExpectSummary(host.messages.size() - 1, 1);
    }
}

TEST_F(AggregationFaults, ALargeInputFailingInAShareReadByAnotherThreadIsToldWhy)
{
    // Large enough to be read in shares, a thread each.
    constexpr size_t kLarge = size_t { 64 } << 20;
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    Input("a.txt", "<a>");
    TempFolder::WriteBytes(In("b.txt"), Bytes(kLarge, 'b'));
    {
        ScopedReadFault fault(In("b.txt"), ReadFault::FromOffset, kLarge - (size_t { 8 } << 20));
        Run();
    }
    EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "f/f1.txt", "<a>" } }));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, OneUnreadable("b.txt", u"设备读写出错"));
    // The broken input keeps its full size in place, while a, which was read, moved to the backup
    // folder.
    EXPECT_EQ(fs::file_size(NativePath(In("b.txt"))), kLarge) << "it stays whole where it was";
    EXPECT_TRUE(fs::exists(temp.Native() / "in" / "原文件备份" / "f" / "a.txt"));
}

TEST_F(AggregationFaults, AMiddleFileThatCannotBeReadStopsTheRunBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        // The middle file as the user chose it, below the temporary folder; none when empty.
        std::u16string_view middle;
        std::optional<ReadFault> fault;
        CWString told;
    } cases[] = {
        { "a file that is gone", u"中间.txt", std::nullopt, u"无法读取中间内容文件：\r\n" + temp.Path(u"中间.txt")
                + u"\r\n原因：文件或文件夹不存在\r\n\r\n运行已停止，原文件仍在原处。" },
        { "a failing disk", u"中间.txt", ReadFault::FromOffset, u"无法读取中间内容文件：\r\n" + temp.Path(u"中间.txt")
                + u"\r\n原因：设备读写出错\r\n\r\n运行已停止，原文件仍在原处。" },
        { "no read permission", u"中间.txt", ReadFault::Open, u"无法读取中间内容文件：\r\n" + temp.Path(u"中间.txt")
                + u"\r\n原因：没有访问权限\r\n\r\n运行已停止，原文件仍在原处。" },
        { "a pipe", u"管道", std::nullopt, u"无法读取中间内容文件：\r\n" + temp.Path(u"管道")
                + u"\r\n原因：不是普通文件（管道、设备等不作为输入读取）\r\n\r\n运行已停止，原文件仍在原处。" },
        { "none chosen", u"", std::nullopt, u"没有选择中间内容文件。\r\n\r\n运行已停止，原文件仍在原处。" },
    };
    // The fixture's batches of three apply, so the four inputs would make batches of three and
    // one.
    engine.options.Choose(Option::MiddleUseFile, { Option::NoMiddleContent, Option::MiddleUseString, Option::MiddleUseFile });
    LetterInputs(4);
    // The pipe is made once and serves the "a pipe" case.
    ASSERT_EQ(::mkfifo(NativePath(temp.Path(u"管道")).c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CWString middle = c.middle.empty() ? CWString() : temp.Path(c.middle);
        // Removed every case so the "gone" case finds nothing. A file is written only when a fault
        // is to be placed on it.
        fs::remove(NativePath(temp.Path(u"中间.txt")));
        if (c.fault)
            TempFolder::WriteBytes(middle, ToBytes("——"));
        engine.options.SetDataText(Option::MiddleFile, middle);
        {
            // Optional so the fault exists only for cases that name one, and only while Run is in
            // its block.
            std::optional<ScopedReadFault> fault;
            if (c.fault)
                fault.emplace(middle, *c.fault, 0);
            Run();
        }

        ASSERT_EQ(host.messages.size(), 1u) << "one message, and no summary";
        EXPECT_EQ(host.messages[0].text, c.told);
        EXPECT_FALSE(fs::exists(temp.Native() / "in" / "聚合结果")) << "nothing is written";
        ExpectInputsKept({ "a.txt", "b.txt", "c.txt", "d.txt" });
        EXPECT_EQ(engine.State().progress.OutputCount, 0);
        EXPECT_FALSE(engine.ActiveRun());
        EXPECT_EQ(engine.options.Caption(Option::StartAggregate), CWString(u"开始聚合"));
    }

    // An empty middle file is middle content of no bytes.
    TempFolder::WriteBytes(temp.Path(u"中间.txt"), {});
    engine.options.SetDataText(Option::MiddleFile, temp.Path(u"中间.txt"));
    Run();
    EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "f/f1.txt", "<a><b><c>" }, { "f/f2.txt", "<d>" } }));
    ASSERT_EQ(host.messages.size(), 1u);
    ExpectSummary(0, 2);
}

TEST_F(AggregationFaults, AMiddleFileThatBecomesUnreadableFailsItsBatchAndStopsTheRun)
{
    const CWString middle = temp.Path(u"中间.txt");
    TempFolder::WriteBytes(middle, ToBytes("——"));
    engine.options.Choose(Option::MiddleUseFile, { Option::NoMiddleContent, Option::MiddleUseString, Option::MiddleUseFile });
    engine.options.SetDataText(Option::MiddleFile, middle);
    LetterInputs(6);
    // The disk fails once the first batch is placed, before the second takes its middle content.
    std::optional<ScopedReadFault> fault;
    // Called whenever the host pumps events during the run. The fault is put on the middle file
    // once f1.txt exists, so the first batch is complete and the second fails.
    host.onPump = [&] {
        if (!fault && fs::exists(temp.Native() / "in" / "聚合结果" / "f" / "f1.txt"))
            fault.emplace(middle, ReadFault::FromOffset, 0);
    };
    Run();
    host.onPump = nullptr;
    fault.reset();

    EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "f/f1.txt", "<a>——<b>——<c>" } })) << "nor the failed batch's hidden file";
    ASSERT_EQ(host.messages.size(), 1u) << "the middle file's own message, and no summary";
    EXPECT_EQ(host.messages[0].text,
        u"无法读取中间内容文件：\r\n" + middle + u"\r\n原因：设备读写出错\r\n\r\n运行已停止，原文件仍在原处。");
    // a, b and c went to the backup with the placed batch; d, e and f stay, and the output count
    // stays 1.
    ExpectInputsKept({ "d.txt", "e.txt", "f.txt" });
    EXPECT_EQ(engine.State().progress.OutputCount, 1);
}

TEST_F(AggregationFaults, ABatchThatCannotBeReadBackForItsFinalParagraphsIsNotPlaced)
{
    engine.options.Check(Option::FinalParagraphCount);
    // Keeping two final paragraphs makes the engine read the written batch back before placing it.
    engine.options.Set(Option::FinalParagraphs, u"2");
    Input("a.txt", "春眠不觉晓。\r\n");
    Input("b.txt", "处处闻啼鸟。\r\n");
    Input("c.txt", "夜来风雨声。\r\n");
    // The batch's own hidden file fails to be read from its eighth byte on.
    std::optional<ScopedReadFault> fault;
    // On every pump the result folder is searched. The first file whose name starts with "." gets
    // a fault from byte 8 on, which falls inside the first line.
    host.onPump = [&] {
        for (const auto& [path, text] : Below(u"in/聚合结果")) {
            if (!fault && fs::path(path).filename().string().starts_with("."))
                fault.emplace(PathFromNative(temp.Native() / "in" / "聚合结果" / path), ReadFault::FromOffset, 8);
        }
    };
    Run();
    host.onPump = nullptr;
    // Both checks prove the fault was placed and actually hit a read.
    ASSERT_TRUE(fault);
    EXPECT_GT(ScopedReadFault::Failures(), 0);
    fault.reset();

    EXPECT_EQ(Below(u"in/聚合结果"), Files {}) << "neither a shortened batch nor its hidden file";
    EXPECT_FALSE(fs::exists(temp.Native() / "in" / "聚合结果")) << "nor the folders only the batch made";
    ExpectInputsKept({ "a.txt", "b.txt", "c.txt" });
    ASSERT_EQ(host.messages.size(), 2u);
    CWString named;
    for (const char* input : { "a.txt", "b.txt", "c.txt" })
        named += u"\r\n" + In(input) + u"（原因：设备读写出错，输出文件：" + temp.Path(u"in/聚合结果/f/f1.txt") + u"）";
    EXPECT_EQ(host.messages[0].text,
        u"有 3 个输入文件的输出无法写入，未作处理：" + named + u"\r\n\r\n它们的原文件仍在原处，已有的结果文件未被改动。");
    ExpectSummary(1, 0);

    // Read back whole, the same batch keeps its first two paragraphs, rewritten with their mark.
    Run();
    EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "f/f1.txt", "\xEF\xBB\xBF春眠不觉晓。\r\n处处闻啼鸟。" } }));
    ExpectSummary(0, 1);
}

// Here, where a read can be made to fail: what a file object read before a
// failed read would pass for all there is, so it gives nothing at all.
TEST_F(AggregationFaults, AFileObjectReadThatFailsPartWayGivesNothing)
{
    // The text is 12 characters of three UTF-8 bytes each, 36 bytes, and the fault starts at byte
    // 8.
    const CWString path = Input("a.txt", "春眠不觉晓，处处闻啼鸟。");
    rg_WenJianDouXieLei file;
    ASSERT_TRUE(file.Open(path, FileOpenMode::ReadOnly));
    ScopedReadFault fault(path, ReadFault::FromOffset, 8);
    errno = 0;
    // A 100-byte read crosses the fault, so it returns nothing and leaves errno as EIO.
    EXPECT_TRUE(file.Read(100).IsEmpty());
    EXPECT_EQ(errno, EIO);
    ASSERT_TRUE(file.SeekTo(0));
    // Eight bytes from offset 0 stop exactly at the fault, so that read succeeds.
    EXPECT_EQ(file.Read(8).Size(), 8) << "a read that ends before the fault is whole";
}

TEST_F(AggregationFaults, ABatchTakesItsTitleFromAnArticleThatWasRead)
{
    // Each article one sentence, long enough to be drawn as the sub title.
    const std::vector<std::pair<std::string, std::string>> articles {
        { "a.txt", "春眠不觉晓处处闻啼鸟夜来风雨声花落知多少" },
        { "b.txt", "床前明月光疑是地上霜举头望明月低头思故乡" },
        { "c.txt", "白日依山尽黄河入海流欲穷千里目更上一层楼" },
    };
    // The file-name-and-sentence title names a batch like "a(<sentence>).txt".
    engine.options.Choose(Option::TitleFileNameSentence, kTitleModes);
    std::set<int32_t> drawn;
    for (size_t faulty = 0; faulty < articles.size(); ++faulty) {
        // Every input is made unreadable in turn, under eight seeds, so the random draw lands on
        // each position.
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(articles[faulty].first + " unreadable, seed " + std::to_string(seed));
            fs::remove_all(temp.Native() / "in");
            inputs.clear();
            std::string batch;
            for (size_t i = 0; i < articles.size(); ++i) {
                Input(articles[i].first, articles[i].second);
                if (i != faulty)
                    batch += articles[i].second;
            }
            EnsureRandomSeeded();
            PlatformSrand(seed);
            {
                ScopedReadFault fault(In(articles[faulty].first), ReadFault::Open);
                Run();
            }

            // The drawn input, else the next one read, else the last one read before it.
            const auto draw = static_cast<size_t>(engine.State().titles.TitleArticleIndex);
            drawn.insert(static_cast<int32_t>(draw));
            size_t title = draw - 1;
            if (title == faulty)
                title = title + 1 < articles.size() ? title + 1 : title - 1;
            const std::string name = articles[title].first.substr(0, 1) + "(" + articles[title].second + ").txt";
            EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "f/" + name, batch } }));
            ExpectSummary(1, 1);
        }
    }
    // Across the 24 runs the draw must have hit all three positions, which proves the fallback
    // paths ran.
    EXPECT_EQ(drawn, (std::set<int32_t> { 1, 2, 3 })) << "every input was drawn";
}

TEST_F(AggregationFaults, AnInputWithAHiddenNameGivesAVisibleBatchInEveryFolderMode)
{
    struct Case {
        const char* name;
        bool commonFolder;
        bool byKeyword;
        // Below the result folder of the dropped file's folder.
        std::string batch;
    } cases[] = {
        { "mirrored", false, false, "a.txt" },
        { "the common folder", true, false, "a.txt" },
        { "a keyword folder", false, true, "正文/a.txt" },
    };
    // A title of dots alone gives no name: the batch keeps its input's.
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    // With a title of dots alone, the batch name falls back to the input's name with its leading
    // dot dropped.
    engine.options.Choose(Option::TitleCustom, kTitleModes);
    engine.options.Set(Option::TitleFormat, u"[主标题]");
    engine.options.SetDataText(Option::MainTitles, u"...");
    engine.options.SetDataText(Option::Keywords, u"正文");
    engine.options.Check(Option::SearchContent);
    engine.options.Check(Option::DeleteOriginals, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp.Native() / "in");
        engine.options.Check(Option::CommonOutputFolder, c.commonFolder);
        engine.options.Check(Option::KeywordAggregation, c.byKeyword);
        // Dropped as a file: a folder's listing shows no hidden file.
        Input(".a.txt", "正文：隐藏的文章");
        host.messages.clear();
        host.answers = { MessageAnswer::Ok };
        // The file is dropped directly, so its folder "in/f" is the base and results go to
        // "in/f/聚合结果".
        engine.OnFilesDropped(StartButton::Aggregate, 1, 0, In(".a.txt"));

        EXPECT_EQ(Below(u"in/f/聚合结果"), (Files { { c.batch, "正文：隐藏的文章" } }));
        ExpectSummary(host.messages.size() - 1, 1);
    }
}

TEST_F(AggregationFaults, InputsThatAreNoRegularFilesAreNamedWithWhyInBothModes)
{
    const CWString pipe = In("管道.txt");
    const CWString device = In("设备.txt");
    fs::create_directories(NativePath(pipe).parent_path());
    ASSERT_EQ(::mkfifo(NativePath(pipe).c_str(), 0600), 0);
    // A symbolic link to /dev/null stands in a character device's place.
    fs::create_symlink("/dev/null", NativePath(device));
    // Aggregation and splitting are run the same way, and each must report both inputs in one
    // message followed by a zero summary.
    for (StartButton mode : { StartButton::Aggregate, StartButton::Split }) {
        SCOPED_TRACE(mode == StartButton::Aggregate ? "aggregation" : "splitting");
        host.messages.clear();
        // A pipe without a writer would block a run that waited for it.
        engine.OnFilesDropped(mode, 2, 0, pipe);
        // Two drops of one file each, with the arguments counting 2 in all.
        engine.OnFilesDropped(mode, 2, 1, device);

        ASSERT_EQ(host.messages.size(), 2u);
        const CWString told = host.messages[0].text;
        EXPECT_TRUE(told.StartsWith(u"有 2 个输入文件无法完整读取，未作处理：")) << told.ToUtf8();
        for (const CWString& input : { pipe, device }) {
            const CWString line = u"\r\n" + input + u"（原因：不是普通文件（管道、设备等不作为输入读取））";
            EXPECT_NE(told.Units().find(line.Units()), std::u16string::npos) << told.ToUtf8();
        }
        EXPECT_TRUE(host.messages[1].text.StartsWith(mode == StartButton::Aggregate ? u"已聚合 0 个！" : u"已分割 0 个！"));
        // Both inputs stay as they were, and no backup folder is made.
        EXPECT_TRUE(fs::is_fifo(NativePath(pipe)));
        EXPECT_TRUE(fs::is_symlink(NativePath(device)));
        EXPECT_FALSE(fs::exists(temp.Native() / "in" / "f" / "原文件备份"));
    }
}
