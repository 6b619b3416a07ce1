/*
 * Checks where aggregation batches land and what is left of them and of their inputs when a batch
 * cannot be written where its title says: a folder in the way of a title, a run stopped or closed
 * mid-batch, a path too long for the hidden temporary name, and a file size limit cutting the
 * scratch list of inputs or the batch itself. The BatchPlacing fixture drops "in/f" through
 * OnFilesDropped on a HeadlessHost that records messages and title hints, and compares whole trees
 * under the result and backup folders. ScopedFileSizeLimit makes writes past a size fail instead
 * of ending the process.
 */
#include "engine/ArticleEngine.h"
#include "engine/SpooledText.h"
#include "tests/support/HeadlessHost.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// The groups handed to Choose along with the member picked from them.
const std::initializer_list<Option> kBatchModes = { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch };
const std::initializer_list<Option> kTitleModes = { Option::TitleFileName, Option::TitleTwoFileNames,
    Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
    Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence };

std::vector<uint8_t> ToBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Whole aggregation runs on the folder "in/f", dropped as a user drops it:
// batches go to "in/聚合结果/f", named by folder and number ("f1.txt"), and
// the inputs of whole ones to "in/原文件备份/f".
class BatchPlacing : public ::testing::Test {
protected:
    // Defaults for every test: inputs move to the backup once aggregated, batches of three, and
    // titles by folder and sequence, giving f1.txt, f2.txt and so on.
    BatchPlacing()
    {
        engine.options.Check(Option::DeleteOriginals);
        FixedBatches(3);
        engine.options.Choose(Option::TitleFolderSequence, kTitleModes);
    }

    void FixedBatches(int size)
    {
        engine.options.Choose(Option::FixedBatch, kBatchModes);
        // Both counts get the same size, so every batch but the last holds exactly `size` inputs.
        engine.options.Set(Option::BatchCount1, CWString::FromInt(size));
        engine.options.Set(Option::BatchCount2, CWString::FromInt(size));
    }

    // Inputs a.txt, b.txt, ... each holding "<letter>", in a fresh "in".
    void LetterInputs(int count)
    {
        // Clears inputs, results and backups alike, so each case starts from an empty "in".
        fs::remove_all(temp.Native() / "in");
        inputs.clear();
        for (int i = 0; i < count; ++i) {
            const std::string letter(1, static_cast<char>('a' + i));
            Write("in/f/" + letter + ".txt", "<" + letter + ">");
            inputs[letter + ".txt"] = "<" + letter + ">";
        }
    }
    void Write(const std::string& relative, const std::string& text)
    {
        // Parents are made first, so nested paths such as "in/聚合结果/f/f2.txt/我的.txt" put a file
        // inside a folder standing where a title would go.
        const CWString path = temp.Path(CWString::FromUtf8(relative).Units());
        fs::create_directories(NativePath(path).parent_path());
        TempFolder::WriteBytes(path, ToBytes(text));
    }
    CWString In(const std::string& name) const { return temp.Path(u"in/f/" + CWString::FromUtf8(name).Units()); }
    CWString Result(const std::string& name) const { return temp.Path(u"in/聚合结果/f/" + CWString::FromUtf8(name).Units()); }

    void Run()
    {
        // Cleared so that each run's counts and indexes cover only its own messages and hints.
        host.messages.clear();
        host.titleHints.clear();
        engine.OnFilesDropped(StartButton::Aggregate, 1, 0, temp.Path(u"in/f"));
    }

    // Every file below the folder, hidden ones too, by relative path, with its content.
    Files Below(std::u16string_view relative) const
    {
        Files found;
        const fs::path folder = NativePath(temp.Path(relative));
        std::error_code error;
        // The error_code overload leaves a missing folder as an empty map rather than throwing;
        // folders are skipped, so empty ones never show.
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            if (!entry.is_regular_file())
                continue;
            const std::vector<uint8_t> bytes = TempFolder::ReadBytes(PathFromNative(entry.path()));
            found[fs::relative(entry.path(), folder).string()] = std::string(bytes.begin(), bytes.end());
        }
        return found;
    }

    // Each input is whole, either in its place or in the backup, never both.
    void ExpectInputsKept(const std::vector<std::string>& inPlace) const
    {
        // Every input lands in exactly one of the two expectations, and whole trees are compared,
        // so a stray or missing file on either side fails.
        Files expectedInPlace;
        Files expectedBackedUp;
        for (const auto& [name, text] : inputs) {
            const bool stays = std::find(inPlace.begin(), inPlace.end(), name) != inPlace.end();
            if (stays)
                expectedInPlace[name] = text;
            else
                expectedBackedUp["f/" + name] = text;
        }
        EXPECT_EQ(Below(u"in/f"), expectedInPlace);
        EXPECT_EQ(Below(u"in/原文件备份"), expectedBackedUp);
    }

    std::vector<std::string> AllInputs() const
    {
        std::vector<std::string> all;
        for (const auto& [name, text] : inputs)
            all.push_back(name);
        return all;
    }

    void ExpectSummary(size_t at, int outputs) const
    {
        // Checked first, so the index below is in range.
        ASSERT_GT(host.messages.size(), at);
        EXPECT_TRUE(host.messages[at].text.StartsWith(u"已聚合 " + CWString::FromInt(outputs) + u" 个！"))
            << host.messages[at].text.ToUtf8();
    }

    // Members are built in this order and destroyed in reverse, so the engine goes before the host
    // is uninstalled.
    TempFolder temp;
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
    Files inputs;
};

}

TEST_F(BatchPlacing, ABatchKeptFromItsTitleTakesAFreeNameAndIsToldOf)
{
    struct Case {
        const char* name;
        // Below the result folder before the run: earlier outputs, and the
        // user's folders in the way of titles (a file inside each).
        Files before;
        // The whole tree below the result folder after the run, and the exact text the user is
        // shown.
        Files after;
        CWString told;
    } cases[] = {
        { "a folder at the second title, earlier outputs at its first article's name",
            { { "f1.txt", "旧f1" }, { "c.txt", "旧c" }, { "c (2).txt", "旧c2" }, { "f2.txt/我的.txt", "我的" } },
            { { "f1.txt", "<a><b>" }, { "c.txt", "旧c" }, { "c (2).txt", "旧c2" }, { "c (3).txt", "<c><d>" },
                { "f2.txt/我的.txt", "我的" } },
            u"聚合结果无法以标题命名：\r\n" + Result("f2.txt") + u"\r\n原因：同名的文件夹已存在，已改存为："
                + Result("c (3).txt") + u"\r\n\r\n它没有替换任何已有的文件。" },
        { "a folder at the second title, nothing at its first article's name",
            { { "f2.txt/我的.txt", "我的" } },
            { { "f1.txt", "<a><b>" }, { "c.txt", "<c><d>" }, { "f2.txt/我的.txt", "我的" } },
            u"聚合结果无法以标题命名：\r\n" + Result("f2.txt") + u"\r\n原因：同名的文件夹已存在，已改存为："
                + Result("c.txt") + u"\r\n\r\n它没有替换任何已有的文件。" },
        { "folders at both titles",
            { { "a.txt", "旧a" }, { "f1.txt/我的.txt", "我的1" }, { "f2.txt/我的.txt", "我的2" } },
            { { "a.txt", "旧a" }, { "a (2).txt", "<a><b>" }, { "c.txt", "<c><d>" }, { "f1.txt/我的.txt", "我的1" },
                { "f2.txt/我的.txt", "我的2" } },
            u"有 2 个聚合结果无法以标题命名：\r\n" + Result("f1.txt") + u"（原因：同名的文件夹已存在，已改存为："
                + Result("a (2).txt") + u"）\r\n" + Result("f2.txt") + u"（原因：同名的文件夹已存在，已改存为："
                + Result("c.txt") + u"）\r\n\r\n它们没有替换任何已有的文件。" },
    };
    FixedBatches(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetterInputs(4);
        // Written after LetterInputs, which would otherwise remove them.
        for (const auto& [path, text] : c.before)
            Write("in/聚合结果/f/" + path, text);
        Run();

        Files expected;
        // Prefixed because Below counts paths from "in/聚合结果", which holds the folder "f".
        for (const auto& [path, text] : c.after)
            expected["f/" + path] = text;
        EXPECT_EQ(Below(u"in/聚合结果"), expected);
        ASSERT_EQ(host.messages.size(), 2u) << "told once, then the summary";
        EXPECT_EQ(host.messages[0].text, c.told);
        ExpectSummary(1, 2);
        ExpectInputsKept({});
    }
}

// Ten inputs in batches of three (a–c, d–f, g–i, j) over earlier outputs f1 to f4. A stop keeps
// only batches already whole: stopping after five articles drops d and e, so f2 keeps "旧2".
TEST_F(BatchPlacing, AStoppedRunEndsAtItsLastWholeBatch)
{
    struct Case {
        const char* name;
        // The stop comes at the message pump after this many articles.
        size_t stopAfter;
        // Closing the window stops through StopWithoutSummary and must show nothing; the stop
        // button runs StartOrStopRun and shows the summary.
        bool close;
        bool earlierOutputs;
        Files after;
        int counted;
        std::vector<std::string> inPlace;
    } cases[] = {
        { "stop pressed in the second batch", 5, false, true,
            { { "f1.txt", "<a><b><c>" }, { "f2.txt", "旧2" }, { "f3.txt", "旧3" }, { "f4.txt", "旧4" } }, 1,
            { "d.txt", "e.txt", "f.txt", "g.txt", "h.txt", "i.txt", "j.txt" } },
        { "window closed in the second batch", 5, true, true,
            { { "f1.txt", "<a><b><c>" }, { "f2.txt", "旧2" }, { "f3.txt", "旧3" }, { "f4.txt", "旧4" } }, 1,
            { "d.txt", "e.txt", "f.txt", "g.txt", "h.txt", "i.txt", "j.txt" } },
        { "stop pressed right after a whole batch", 3, false, true,
            { { "f1.txt", "<a><b><c>" }, { "f2.txt", "旧2" }, { "f3.txt", "旧3" }, { "f4.txt", "旧4" } }, 1,
            { "d.txt", "e.txt", "f.txt", "g.txt", "h.txt", "i.txt", "j.txt" } },
        { "stop pressed in the first batch, no result folder before", 1, false, false, {}, 0,
            { "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt", "i.txt", "j.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetterInputs(10);
        if (c.earlierOutputs) {
            for (int batch = 1; batch <= 4; ++batch)
                Write("in/聚合结果/f/f" + std::to_string(batch) + ".txt", "旧" + std::to_string(batch));
        }
        // The pump of an article comes just before its progress shows; the
        // first one, before any progress, is known by its open batch.
        bool stopped = false;
        // stopAfter - 1 hints are shown at the pump that follows article stopAfter. For 1, the
        // open output file tells the first article's pump from those before any article.
        host.onPump = [&] {
            const bool atArticle = host.titleHints.size() + 1 == c.stopAfter
                && (c.stopAfter > 1 || engine.State().batch.OutputFile.IsOpen());
            if (stopped || !atArticle)
                return;
            // Set at once, so the pumps that follow the stop do not stop again.
            stopped = true;
            if (c.close)
                engine.StopWithoutSummary();
            else
                engine.StartOrStopRun({}, {}, StartButton::Aggregate);
        };
        Run();
        // Cleared because the handler holds references to this loop's locals and would fire on
        // later runs.
        host.onPump = nullptr;

        ASSERT_TRUE(stopped);
        Files expected;
        for (const auto& [path, text] : c.after)
            expected["f/" + path] = text;
        EXPECT_EQ(Below(u"in/聚合结果"), expected) << "no cut batch, in sight or hidden";
        // With no earlier outputs, even the result folder the stopped batch made must be gone.
        EXPECT_EQ(fs::exists(temp.Native() / "in" / "聚合结果"), c.earlierOutputs) << "nor the folders only it made";
        ExpectInputsKept(c.inPlace);
        EXPECT_EQ(engine.State().progress.OutputCount, c.counted);
        if (c.close) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u) << "the summary alone";
            ExpectSummary(0, c.counted);
        }
        EXPECT_FALSE(engine.State().batch.OutputFile.IsOpen());
    }

    // Nothing of the dropped batch reaches the next run's batches.
    LetterInputs(10);
    Run();
    EXPECT_EQ(Below(u"in/聚合结果"), (Files { { "f/f1.txt", "<a><b><c>" }, { "f/f2.txt", "<d><e><f>" },
                                         { "f/f3.txt", "<g><h><i>" }, { "f/f4.txt", "<j>" } }));
    ExpectSummary(0, 4);
}

// A batch folder that can be made but cannot hold its hidden file must leave no folder, no backup,
// and its inputs in place.
TEST_F(BatchPlacing, ABatchThatGetsNoFileLeavesNoFolderItMade)
{
    // The batch's folder can be made, but not a file in it: its path is too
    // long by the hidden name, a real limit of deep folders.
    constexpr size_t kPathMax = 4096;
    // 22 bytes for the hidden name with its slash; "/聚合结果" is 13 bytes in UTF-8. The dropped
    // folder is 4096 - 22 - 13 + 4 = 4065 bytes, so the batch folder below the results is 4078,
    // a.txt in it 4084, but the hidden file 4100, past the limit.
    constexpr size_t kHiddenName = sizeof("/.lumaset-01234567.tmp") - 1;
    const size_t resultsLonger = std::string("/聚合结果").size();
    const size_t folderLength = kPathMax - kHiddenName - resultsLonger + 4;
    fs::path deep = temp.Native() / "in";
    // Each step adds a slash and up to 200 'd's, no more than is left, so the length lands exactly
    // on folderLength whatever the temporary folder's own length.
    while (deep.string().size() + 1 < folderLength)
        deep /= std::string(std::min<size_t>(200, folderLength - deep.string().size() - 1), 'd');
    ASSERT_EQ(deep.string().size(), folderLength);
    // The results go beside the dropped folder, under its parent, in a folder named after it.
    const fs::path base = deep.parent_path();
    const fs::path results = base / "聚合结果";

    struct Case {
        const char* name;
        bool resultFolderBefore;
    } cases[] = {
        { "no result folder before", false },
        { "a result folder with an earlier output", true },
    };
    // One batch per article, so a.txt's batch is the first to fail.
    engine.options.Choose(Option::SingleArticle, kBatchModes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp.Native() / "in");
        fs::create_directories(deep);
        for (const char* name : { "a.txt", "b.txt" })
            TempFolder::WriteBytes(PathFromNative(deep / name), ToBytes(name));
        if (c.resultFolderBefore) {
            fs::create_directories(results);
            TempFolder::WriteBytes(PathFromNative(results / "旧.txt"), ToBytes("旧"));
        }
        host.messages.clear();
        engine.OnFilesDropped(StartButton::Aggregate, 1, 0, PathFromNative(deep));

        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].text, u"打开路径失败：" + PathFromNative(results / deep.filename() / "a.txt")
                + u"\r\n原因：文件名或路径太长\r\n\r\n未能聚合的原文件仍在原处。");
        ExpectSummary(1, 0);
        // The result folder is kept only if it was already there; the batch's own folder below it
        // must not be.
        EXPECT_EQ(fs::exists(results), c.resultFolderBefore);
        EXPECT_FALSE(fs::exists(results / deep.filename()));
        if (c.resultFolderBefore) {
            EXPECT_EQ(TempFolder::ReadBytes(PathFromNative(results / "旧.txt")), ToBytes("旧"));
        }
        EXPECT_TRUE(fs::exists(deep / "a.txt"));
        EXPECT_TRUE(fs::exists(deep / "b.txt"));
        EXPECT_FALSE(fs::exists(base / "原文件备份"));
    }
}

namespace {

// While one lives, no file this process writes grows past `bytes`; a write
// past it fails with EFBIG, as on a file system with a file size limit.
class ScopedFileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG instead of ending the
    // process. Only the soft limit changes; Limited is false when setrlimit refuses.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        struct rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit and then the handler, undoing the constructor in reverse order.
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // Not copyable, so the earlier state is restored only once.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool Limited() const { return m_limited; }

private:
    struct rlimit m_previous {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_limited = false;
};

}

TEST_F(BatchPlacing, ABatchWhoseListOfInputsIsLostCountsEveryInputItHeld)
{
    // Enough inputs that the list of their paths goes on in a scratch file,
    // which a limit on the size of files then cuts short; the batch itself
    // stays far below it.
    constexpr int kInputs = 1500;
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    size_t listed = 0;
    for (int i = 0; i < kInputs; ++i) {
        const std::string name = "第" + std::to_string(10000 + i) + "篇_一篇名字相当长的文章_用来把原文件清单撑大.txt";
        Write("in/f/" + name, "<" + std::to_string(i) + ">");
        inputs[name] = "<" + std::to_string(i) + ">";
        // Counts each path's units plus one for a separator, to show that the list cannot stay in
        // memory.
        listed += In(name).Length() + 1;
    }
    ASSERT_GT(listed, SpooledText::kDefaultMemoryUnits) << "the list outgrows its room in memory";
    {
        // Scoped, so the limit holds only while the run writes.
        ScopedFileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.Limited());
        Run();
    }

    ASSERT_EQ(host.messages.size(), 2u);
    // One entry for all of them, counted as what it stands for, and nothing left untold.
    EXPECT_EQ(host.messages[0].text,
        u"有 1500 个输入文件的输出无法写入，未作处理：\r\n（本批的 1500 个原文件）（原因：文件超出系统允许的大小，输出文件："
            + Result("f1.txt") + u"）\r\n\r\n它们的原文件仍在原处，已有的结果文件未被改动。");
    ExpectSummary(1, 0);
    EXPECT_FALSE(fs::exists(temp.Native() / "in" / "聚合结果"));
    ExpectInputsKept(AllInputs());
}

TEST_F(BatchPlacing, AStoppedBatchWhoseWriteHadFailedNamesItsInputs)
{
    // One batch of the whole folder outgrows a limit on the size of files,
    // then the user stops the run: the batch is dropped as any stopped one,
    // and the failed write is still the user's to know of.
    constexpr int kInputs = 30;
    constexpr size_t kStopAfter = 25;
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    fs::remove_all(temp.Native() / "in");
    // 50 KiB each, so the single batch passes the 64 KiB limit while the second input is written,
    // long before the stop at 25.
    const std::string text(50 * 1024, 'x');
    for (int i = 0; i < kInputs; ++i) {
        // Numbers from 10 keep every name at two digits, so a10.txt, named first, is also first in
        // numeric order.
        const std::string name = "a" + std::to_string(10 + i) + ".txt";
        Write("in/f/" + name, text);
        inputs[name] = text;
    }
    bool stopped = false;
    host.onPump = [&] {
        if (stopped || host.titleHints.size() + 1 != kStopAfter)
            return;
        stopped = true;
        engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    };
    {
        ScopedFileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.Limited());
        Run();
    }
    host.onPump = nullptr;

    ASSERT_TRUE(stopped);
    ASSERT_EQ(host.messages.size(), 2u);
    // The count is the 25 inputs the batch held when it was stopped, not the 30 of the folder.
    EXPECT_TRUE(host.messages[0].text.StartsWith(u"有 " + CWString::FromInt(static_cast<int32_t>(kStopAfter))
        + u" 个输入文件的输出无法写入，未作处理：\r\n" + In("a10.txt") + u"（原因：文件超出系统允许的大小，输出文件："))
        << host.messages[0].text.ToUtf8();
    ExpectSummary(1, 0);
    EXPECT_FALSE(fs::exists(temp.Native() / "in" / "聚合结果"));
    ExpectInputsKept(AllInputs());
}
