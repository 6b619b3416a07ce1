#include "engine/ArticleEngine.h"
#include "tests/support/HeadlessHost.h"
#include "text/Encoding.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kKiB = 1024;
// Room left for outputs: more than the small outputs need, less than the large ones.
constexpr size_t kRoom = 24 * kKiB;

Bytes Concat(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes Filled(size_t size, char letter)
{
    Bytes bytes(size, static_cast<uint8_t>(letter));
    bytes.back() = '\n';
    return bytes;
}

// A folder whose file system fills up. As root, a small memory file system
// mounted in a mount namespace of this process only, so that nothing is
// left mounted whatever becomes of the test; elsewhere a limit on the size
// of every file this process writes, which fails writes the same way.
class FillingFolder {
public:
    explicit FillingFolder(const fs::path& folder) : m_folder(folder)
    {
        fs::create_directories(folder);
        m_mounted = MountSmallFileSystem();
    }
    ~FillingFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_previousLimit);
            std::signal(SIGXFSZ, m_previousHandler);
        }
    }
    FillingFolder(const FillingFolder&) = delete;
    FillingFolder& operator=(const FillingFolder&) = delete;

    // From now on, only kRoom bytes more fit (into one file, without a mount).
    void Fill()
    {
        if (m_mounted) {
            struct statvfs info {};
            ASSERT_EQ(::statvfs(m_folder.c_str(), &info), 0);
            size_t free = static_cast<size_t>(info.f_bavail) * info.f_frsize;
            ASSERT_GT(free, kRoom);
            TempFolder::WriteBytes(PathFromNative(m_folder / ".filler"), Bytes(free - kRoom, 0));
            return;
        }
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &m_previousLimit), 0);
        struct rlimit limit = m_previousLimit;
        limit.rlim_cur = kRoom;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        m_limited = true;
    }

    bool Mounted() const { return m_mounted; }

private:
    bool MountSmallFileSystem() const
    {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0)
            return false;
        // Private, so that the mount never shows outside this process.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        return ::mount("lumaset-test", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0;
    }

    fs::path m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    struct rlimit m_previousLimit {};
    void (*m_previousHandler)(int) = SIG_DFL;
};

std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().filename() != ".filler")
            names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FullDisk : public ::testing::Test {
protected:
    FullDisk()
    {
        engine.State().progress.BaseFolder = temp.Path(u"in");
        engine.options.Check(Option::DeleteOriginals);
        RecordProperty("disk", disk.Mounted() ? "a small file system" : "a limit on file sizes");
    }

    CWString Input(const std::string& name, const Bytes& bytes)
    {
        CWString path = PathFromNative(temp.Native() / "in" / "f" / name);
        fs::create_directories(NativePath(path).parent_path());
        TempFolder::WriteBytes(path, bytes);
        inputs.emplace_back(name, bytes);
        return path;
    }

    // Every input still in its place holds its bytes.
    void ExpectInPlace(const std::vector<std::string>& names)
    {
        for (const auto& [name, bytes] : inputs) {
            bool kept = std::find(names.begin(), names.end(), name) != names.end();
            if (kept) {
                EXPECT_EQ(TempFolder::ReadBytes(PathFromNative(temp.Native() / "in" / "f" / name)), bytes) << name;
            }
        }
        EXPECT_EQ(FilesBelow(temp.Native() / "in" / "f"), names);
    }

    void ExpectOneMessageNaming(const std::string& output)
    {
        ASSERT_EQ(host.messages.size(), 1u) << "the user is told once";
        EXPECT_EQ(host.messages[0].caption, CWString(u"信息:"));
        std::string text = host.messages[0].text.ToUtf8();
        EXPECT_NE(text.find(output), std::string::npos) << text;
        EXPECT_TRUE(text.find("磁盘空间不足") != std::string::npos || text.find("文件超出系统允许的大小") != std::string::npos)
            << text;
    }

    TempFolder temp;
    FillingFolder disk { temp.Native() / "in" };
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
    std::vector<std::pair<std::string, Bytes>> inputs;
};

}

namespace {

const std::initializer_list<Option> kBatchModes = { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch };
const std::initializer_list<Option> kTitleModes = { Option::TitleFileName, Option::TitleTwoFileNames,
    Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
    Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence };

// Whole aggregation runs on the folder "in/f", dropped as the user drops it:
// batches go to "in/聚合结果", backups to "in/原文件备份".
class FullDiskAggregation : public FullDisk {
protected:
    FullDiskAggregation()
    {
        engine.options.Choose(Option::TitleFolder, kTitleModes);
        engine.options.Choose(Option::SingleArticle, kBatchModes);
    }

    void Run()
    {
        host.messages.clear();
        engine.OnFilesDropped(StartButton::Aggregate, 1, 0, temp.Path(u"in/f"));
    }

    CWString In(const std::string& name) const { return PathFromNative(temp.Native() / "in" / "f" / name); }
    CWString Result(const std::string& relative) const
    {
        return PathFromNative(temp.Native() / "in" / "聚合结果" / relative);
    }

    // Every file below the result folder, hidden ones too, with its bytes.
    std::map<std::string, Bytes> Results() const
    {
        std::map<std::string, Bytes> found;
        for (const std::string& name : FilesBelow(temp.Native() / "in" / "聚合结果"))
            found[name] = TempFolder::ReadBytes(PathFromNative(temp.Native() / "in" / "聚合结果" / name));
        return found;
    }

    // What the full disk says, by the way this test fills it.
    CWString Reason() const { return disk.Mounted() ? u"磁盘空间不足" : u"文件超出系统允许的大小"; }

    // The message at the run's end that names each of several inputs whose
    // batches could not be written, with where its batch was to go, in any order.
    void ExpectNotWritten(const CWString& told, const std::vector<std::pair<std::string, std::string>>& named) const
    {
        const std::string text = told.ToUtf8();
        EXPECT_TRUE(told.StartsWith(u"有 " + CWString::FromInt(static_cast<int32_t>(named.size()))
            + u" 个输入文件的输出无法写入，未作处理：")) << text;
        EXPECT_TRUE(told.EndsWith(u"\r\n\r\n它们的原文件仍在原处，已有的结果文件未被改动。")) << text;
        for (const auto& [input, output] : named) {
            const CWString line = u"\r\n" + In(input) + u"（原因：" + Reason() + u"，输出文件：" + Result(output) + u"）";
            EXPECT_NE(text.find(line.ToUtf8()), std::string::npos) << line.ToUtf8() << " in " << text;
        }
    }

    void ExpectSummary(const CWString& told, int outputs) const
    {
        EXPECT_TRUE(told.StartsWith(u"已聚合 " + CWString::FromInt(outputs) + u" 个！")) << told.ToUtf8();
    }
};

// An article of real text in the encoding named, at least `size` bytes
// long; UTF-16 carries its mark, as a reader needs it to tell it.
Bytes Article(std::u16string_view sentence, size_t size, const CWString& encoding)
{
    CWString text;
    CByteBuffer bytes;
    while (static_cast<size_t>(bytes.Size()) < size) {
        text += CWString(sentence) + u"\r\n";
        CWString name = encoding;
        bytes = BomForEncoding(name, name.StartsWith(u"UTF-16") ? 1 : 0);
        bytes.Append(EncodeText(text, name).Bytes());
    }
    return Bytes(bytes.Bytes().begin(), bytes.Bytes().end());
}

}

TEST_F(FullDiskAggregation, AggregationLeavesNoCutBatchAndKeepsItsInputs)
{
    engine.options.Choose(Option::FixedBatch, kBatchModes);
    engine.options.Set(Option::BatchCount1, u"2");
    engine.options.Set(Option::BatchCount2, u"2");
    Input("a.txt", Filled(4 * kKiB, 'a'));
    Input("b.txt", Filled(4 * kKiB, 'b'));
    Input("c.txt", Filled(32 * kKiB, 'c'));
    Input("d.txt", Filled(32 * kKiB, 'd'));
    Input("e.txt", Filled(32 * kKiB, 'e'));
    Input("f.txt", Filled(32 * kKiB, 'f'));
    disk.Fill();
    Run();

    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "聚合结果"), std::vector<std::string> { "f/f.txt" })
        << "the batches that did not fit are gone";
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"in/聚合结果/f/f.txt")), Concat(inputs[0].second, inputs[1].second));
    EXPECT_EQ(engine.State().progress.OutputCount, 1);
    ExpectInPlace({ "c.txt", "d.txt", "e.txt", "f.txt" });
    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "原文件备份"), (std::vector<std::string> { "f/a.txt", "f/b.txt" }));
    ASSERT_EQ(host.messages.size(), 2u) << "the failures, once at the run's end, then the summary";
    // Both batches were to take the title's next free name.
    ExpectNotWritten(host.messages[0].text,
        { { "c.txt", "f/f (2).txt" }, { "d.txt", "f/f (2).txt" }, { "e.txt", "f/f (2).txt" }, { "f.txt", "f/f (2).txt" } });
    ExpectSummary(host.messages[1].text, 1);
}

TEST_F(FullDiskAggregation, ANavigationBlockThatDoesNotFitKeepsItsInputs)
{
    // Small articles with labels long enough that the navigation block goes
    // to its scratch file, which the full disk refuses.
    engine.options.Choose(Option::WholeFolder, kBatchModes);
    engine.options.Choose(Option::TitleCustom, kTitleModes);
    engine.options.Check(Option::InsertNavigation);
    engine.options.Check(Option::LabelFromFileName, false);
    engine.options.SetDataText(Option::MainTitles, CWString(std::u16string(40000, u'题')));
    Input("a.txt", Filled(kKiB, 'a'));
    Input("b.txt", Filled(kKiB, 'b'));
    disk.Fill();
    Run();

    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "聚合结果"), std::vector<std::string> {})
        << "neither the batch nor anything of its navigation block is left";
    EXPECT_EQ(engine.State().progress.OutputCount, 0);
    ExpectInPlace({ "a.txt", "b.txt" });
    ASSERT_EQ(host.messages.size(), 2u);
    // It was to take its title, cut to the longest name with ".txt" that a file system takes.
    const std::string title = CWString(std::u16string(83, u'题')).ToUtf8();
    ExpectNotWritten(host.messages[0].text, { { "a.txt", "f/" + title + ".txt" }, { "b.txt", "f/" + title + ".txt" } });
    ExpectSummary(host.messages[1].text, 0);
}

struct EarlierOutputsCase {
    const char* name;
    Option titleMode;
    bool commonFolder;
    bool byKeyword;
    bool backUp;
    // Where the batch of 甲, 乙 and 丙 goes, below the result folder.
    std::vector<std::string> outputs;
};

void PrintTo(const EarlierOutputsCase& c, std::ostream* out) { *out << c.name; }

class FullDiskEarlierOutputs : public FullDiskAggregation, public ::testing::WithParamInterface<EarlierOutputsCase> { };

TEST_P(FullDiskEarlierOutputs, StayWhenTheirReplacementsDoNotFitAndEveryInputIsNamed)
{
    const EarlierOutputsCase& c = GetParam();
    engine.options.Choose(c.titleMode, kTitleModes);
    engine.options.Check(Option::CommonOutputFolder, c.commonFolder);
    engine.options.Check(Option::DeleteOriginals, c.backUp);
    engine.options.Check(Option::KeywordAggregation, c.byKeyword);
    engine.options.Check(Option::SearchTitle, c.byKeyword);
    engine.options.Check(Option::SearchContent, false);
    engine.options.SetDataText(Option::Keywords, u"甲\r\n乙\r\n丙");
    // One article in each encoding a user drops.
    const std::vector<std::pair<std::string, CWString>> articles { { "甲.txt", u"UTF-8" }, { "乙.txt", u"GBK" },
        { "丙.txt", u"UTF-16LE" } };
    const auto write = [&](std::u16string_view sentence, size_t size) {
        inputs.clear();
        for (const auto& [name, encoding] : articles)
            Input(name, Article(CWString::FromUtf8(name).Units() + std::u16string(sentence), size, encoding));
    };
    write(u"：床前明月光，疑是地上霜。", 1);
    host.answers = { MessageAnswer::Ok };
    Run();
    const std::map<std::string, Bytes> earlier = Results();
    const std::vector<std::string> backups = FilesBelow(temp.Native() / "in" / "原文件备份");
    ASSERT_EQ(earlier.size(), 3u);
    for (const std::string& output : c.outputs)
        ASSERT_TRUE(earlier.contains(output)) << output;

    // The same names again, each larger than the room left.
    write(u"：举头望明月，低头思故乡。春眠不觉晓，处处闻啼鸟。", 32 * kKiB);
    disk.Fill();
    host.answers = { MessageAnswer::Ok };
    Run();

    EXPECT_EQ(Results(), earlier) << "every earlier output whole, and nothing hidden left beside them";
    ExpectInPlace({ "丙.txt", "乙.txt", "甲.txt" });
    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "原文件备份"), backups);
    EXPECT_EQ(engine.State().progress.OutputCount, 0);
    std::vector<std::pair<std::string, std::string>> named;
    for (size_t i = 0; i < articles.size(); ++i)
        named.emplace_back(articles[i].first, c.outputs[i]);
    ASSERT_EQ(host.messages.size(), c.byKeyword ? 3u : 2u);
    ExpectNotWritten(host.messages[host.messages.size() - 2].text, named);
    ExpectSummary(host.messages.back().text, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPlaceABatchGoes, FullDiskEarlierOutputs,
    ::testing::Values(
        EarlierOutputsCase { "provisional", Option::TitleFileName, false, false, true, { "f/甲.txt", "f/乙.txt", "f/丙.txt" } },
        // Numbered in the order of the listing: 丙, 乙, 甲.
        EarlierOutputsCase { "titled", Option::TitleFolderSequence, false, false, false,
            { "f/f3.txt", "f/f2.txt", "f/f1.txt" } },
        EarlierOutputsCase { "common", Option::TitleFileName, true, false, true, { "甲.txt", "乙.txt", "丙.txt" } },
        EarlierOutputsCase { "keyword", Option::TitleFolder, false, true, false, { "甲/甲.txt", "乙/乙.txt", "丙/丙.txt" } }),
    [](const ::testing::TestParamInfo<EarlierOutputsCase>& info) { return std::string(info.param.name); });

TEST_F(FullDisk, SplittingLeavesNoCutPartAndKeepsItsSource)
{
    engine.options.Choose(Option::SplitBySeparator, { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
                                                        Option::SplitByChars, Option::SplitBySeparator });
    engine.options.SetDataText(Option::SeparatorText, u"###");
    engine.options.Choose(Option::PartNameNumbered,
        { Option::PartNameNumbered, Option::PartNameSentence, Option::PartNameCustom });
    Bytes small = Filled(4 * kKiB, 's');
    Bytes large = Filled(40 * kKiB, 'L');
    Bytes content = small;
    for (const Bytes* piece : { &large, &small }) {
        content.insert(content.end(), { '#', '#', '#' });
        content.insert(content.end(), piece->begin(), piece->end());
    }
    CWString source = Input("big.txt", content);
    CWString other = Input("small.txt", small);
    disk.Fill();
    // The folder dropped as a whole, as the user does: its sources in order.
    engine.OnFilesDropped(StartButton::Split, 1, 0, temp.Path(u"in/f"));

    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "分割结果"), std::vector<std::string> { "f/small1.txt" })
        << "no part of the source whose part did not fit, and no temporary file is left";
    ExpectInPlace({ "big.txt" });
    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "原文件备份"), std::vector<std::string> { "f/small.txt" });
    ASSERT_EQ(host.messages.size(), 2u) << "the failure, then the summary";
    EXPECT_TRUE(host.messages[1].text.StartsWith(u"已分割 1 个！")) << host.messages[1].text.ToUtf8();
    host.messages.pop_back();
    ExpectOneMessageNaming(temp.Path(u"in/分割结果/f/big2.txt").ToUtf8());
    EXPECT_NE(host.messages[0].text.ToUtf8().find(source.ToUtf8()), std::string::npos) << "the source is named";
}
