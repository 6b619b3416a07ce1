#include "engine/ArticleEngine.h"
#include "tests/support/HeadlessHost.h"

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

TEST_F(FullDisk, AggregationLeavesNoCutBatchAndKeepsItsInputs)
{
    engine.SetMode(StartButton::Aggregate);
    engine.options.Choose(Option::FixedBatch, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    engine.options.Set(Option::BatchCount1, u"2");
    engine.options.Set(Option::BatchCount2, u"2");
    engine.options.Choose(Option::TitleFolder, { Option::TitleFileName, Option::TitleTwoFileNames,
        Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
        Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence });
    std::vector<CWString> files { Input("a.txt", Filled(4 * kKiB, 'a')), Input("b.txt", Filled(4 * kKiB, 'b')),
        Input("c.txt", Filled(32 * kKiB, 'c')), Input("d.txt", Filled(32 * kKiB, 'd')),
        Input("e.txt", Filled(32 * kKiB, 'e')), Input("f.txt", Filled(32 * kKiB, 'f')) };
    disk.Fill();
    for (size_t i = 0; i < files.size(); ++i)
        engine.AggregateOneFile(files[i], static_cast<int32_t>(files.size()), static_cast<int32_t>(i + 1), CWString());

    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "聚合结果"), std::vector<std::string> { "f/f.txt" })
        << "the batches that did not fit are gone";
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"in/聚合结果/f/f.txt")), Concat(inputs[0].second, inputs[1].second));
    EXPECT_EQ(engine.State().progress.OutputCount, 1);
    ExpectInPlace({ "c.txt", "d.txt", "e.txt", "f.txt" });
    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "原文件备份"), (std::vector<std::string> { "f/a.txt", "f/b.txt" }));
    ExpectOneMessageNaming(temp.Path(u"in/聚合结果/f/c.txt").ToUtf8());
}

TEST_F(FullDisk, ANavigationBlockThatDoesNotFitKeepsItsInputs)
{
    // Small articles with labels long enough that the navigation block goes
    // to its scratch file, which the full disk refuses.
    engine.SetMode(StartButton::Aggregate);
    engine.options.Choose(Option::WholeFolder, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    engine.options.Choose(Option::TitleCustom, { Option::TitleFileName, Option::TitleFolder, Option::TitleCustom });
    engine.options.Check(Option::InsertNavigation);
    engine.options.Check(Option::LabelFromFileName, false);
    engine.State().titles.MainTitles.Add(CWString(std::u16string(40000, u'题')));
    std::vector<CWString> files { Input("a.txt", Filled(kKiB, 'a')), Input("b.txt", Filled(kKiB, 'b')) };
    disk.Fill();
    for (size_t i = 0; i < files.size(); ++i)
        engine.AggregateOneFile(files[i], static_cast<int32_t>(files.size()), static_cast<int32_t>(i + 1), CWString());

    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "聚合结果"), std::vector<std::string> {})
        << "neither the batch nor anything of its navigation block is left";
    EXPECT_EQ(engine.State().progress.OutputCount, 0);
    ExpectInPlace({ "a.txt", "b.txt" });
    ExpectOneMessageNaming(temp.Path(u"in/聚合结果/f/a.txt").ToUtf8());
}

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
    engine.SplitOneFile(source, 2, 1);
    engine.SplitOneFile(other, 2, 2);

    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "分割结果"),
        (std::vector<std::string> { "f/big1.txt", "f/big3.txt", "f/small1.txt" }))
        << "the part that did not fit is gone, and no temporary file is left";
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"in/分割结果/f/big3.txt")), small);
    EXPECT_EQ(engine.State().progress.OutputCount, 3);
    ExpectInPlace({ "big.txt" });
    EXPECT_EQ(FilesBelow(temp.Native() / "in" / "原文件备份"), std::vector<std::string> { "f/small.txt" });
    ExpectOneMessageNaming(temp.Path(u"in/分割结果/f/big2.txt").ToUtf8());
}
