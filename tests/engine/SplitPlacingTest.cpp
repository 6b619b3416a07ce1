#include "engine/ArticleEngine.h"
#include "engine/RunContext.h"
#include "platform/EndSignals.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/MemoryOptions.h"
#include "tests/support/RenameFaults.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const std::initializer_list<Option> kSplitModes { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
    Option::SplitByChars, Option::SplitBySeparator };

// Lines of Chinese text, each ending in CR LF.
Bytes Lines(size_t bytes)
{
    std::string text;
    for (int line = 0; text.size() < bytes; ++line)
        text += "第" + std::to_string(line) + "行，一些文字。\r\n";
    return Bytes(text.begin(), text.end());
}

// Bytes as a failure shows them: their size and a hash.
std::string Digest(const Bytes& bytes)
{
    return std::to_string(bytes.size()) + " bytes #"
        + std::to_string(std::hash<std::string_view> {}({ reinterpret_cast<const char*>(bytes.data()), bytes.size() }));
}

// What an entry holds: a file its bytes, a link what it links to, a folder "/".
std::string Held(const fs::path& entry)
{
    if (fs::is_symlink(entry))
        return "-> " + fs::read_symlink(entry).string();
    if (fs::is_directory(entry))
        return "/";
    return Digest(TempFolder::ReadBytes(PathFromNative(entry)));
}

// Every entry of a folder, hidden ones too, with what it holds.
std::map<std::string, std::string> Entries(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        entries[entry.path().filename().string()] = Held(entry.path());
    return entries;
}

// The name of a hidden file in the folder that holds `content`, if any.
std::optional<std::string> HiddenEntryHolding(const fs::path& folder, const std::string& content)
{
    for (const auto& [name, held] : Entries(folder)) {
        if (name.rfind(".lumaset-", 0) == 0 && held == content)
            return name;
    }
    return std::nullopt;
}

// A folder on a memory file system, when there is one apart from the one
// the tests write in: a link to it crosses file systems.
class OtherFileSystemFolder {
public:
    explicit OtherFileSystemFolder(const fs::path& near)
    {
        std::string pattern = "/dev/shm/lumaset-test-XXXXXX";
        struct stat here {};
        struct stat there {};
        if (::stat(near.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
            return;
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~OtherFileSystemFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    OtherFileSystemFolder(const OtherFileSystemFolder&) = delete;
    OtherFileSystemFolder& operator=(const OtherFileSystemFolder&) = delete;

    bool Exists() const { return !m_path.empty(); }
    const fs::path& Native() const { return m_path; }

private:
    fs::path m_path;
};

// Whole split runs of the folder "in", dropped as the user drops it: parts
// go to "分割结果/in", backups to "原文件备份/in".
class SplitPlacing : public ::testing::Test {
protected:
    SplitPlacing()
    {
        engine.options.Choose(Option::SplitByParts, kSplitModes);
        engine.options.Choose(Option::PartNameNumbered,
            { Option::PartNameNumbered, Option::PartNameSentence, Option::PartNameCustom });
    }

    // Splits "in" into `parts` parts each, with or without 删除原文件.
    void Run(int parts, bool deleteOriginals)
    {
        host.messages.clear();
        engine.options.Set(Option::PartCount, CWString::FromInt(parts));
        engine.options.Check(Option::DeleteOriginals, deleteOriginals);
        engine.OnFilesDropped(StartButton::Split, 1, 0, temp.Path(u"in"));
    }

    // An earlier split into `count` parts, and a folder where the next part
    // would go: a split into one part more cannot place its last part.
    void EarlierPartsAndAFolderAfter(int count)
    {
        fs::remove_all(temp.Native() / "in");
        fs::remove_all(temp.Native() / "分割结果");
        fs::create_directories(temp.Native() / "in");
        TempFolder::WriteBytes(source, bytes);
        Run(count, false);
        fs::create_directories(Part(count + 1) / "kept");
    }

    fs::path Parts() const { return temp.Native() / "分割结果" / "in"; }
    fs::path Part(int number) const { return Parts() / ("a" + std::to_string(number) + ".txt"); }
    fs::path Backups() const { return temp.Native() / "原文件备份" / "in"; }

    // Every message of the run, for a failure to show.
    std::string Told() const
    {
        std::string told;
        for (const auto& message : host.messages)
            told += message.text.ToUtf8() + "\n---\n";
        return told;
    }

    void ExpectSummaryCounting(int parts) const
    {
        ASSERT_FALSE(host.messages.empty());
        const CWString expected = u"已分割 " + CWString::FromInt(parts) + u" 个！";
        EXPECT_TRUE(host.messages.back().text.StartsWith(expected)) << host.messages.back().text.ToUtf8();
    }

    TempFolder temp;
    const CWString source = temp.Path(u"in/a.txt");
    const Bytes bytes = Lines(64 * 1024);
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
};

}

TEST_F(SplitPlacing, ALinkAtAPartsNameIsReplacedAndWhatItLinksToStays)
{
    // An earlier split left four parts; the user put a link at the name of
    // the second. A split again with 删除原文件 replaces the link with the
    // part, as it replaces a file, and never writes through it: not over the
    // source itself, which goes to the backup whole, nor over a file
    // elsewhere, even on another file system.
    OtherFileSystemFolder otherFileSystem(temp.Native());
    struct Case {
        const char* label;
        // What the link leads to, relative to the part's folder or whole.
        fs::path linked;
        // Whether that is a file of the user's, and on another file system.
        bool mine;
        bool elsewhere;
    };
    const std::vector<Case> cases {
        { "to the source being split", fs::path("..") / ".." / "in" / "a.txt", false, false },
        { "to a file elsewhere", temp.Native() / "mine.txt", true, false },
        { "to nothing", fs::path("..") / ".." / "gone.txt", false, false },
        { "to a file on another file system", otherFileSystem.Native() / "mine.txt", true, true },
    };
    const Bytes mine { 'm', 'i', 'n', 'e' };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.elsewhere && !otherFileSystem.Exists()) {
            RecordProperty("skipped", "no memory file system apart from the temporary folder's");
            continue;
        }
        fs::remove_all(temp.Native() / "in");
        fs::remove_all(temp.Native() / "分割结果");
        fs::remove_all(temp.Native() / "原文件备份");
        fs::create_directories(temp.Native() / "in");
        TempFolder::WriteBytes(source, bytes);
        Run(4, false);
        const std::string part2 = Held(Part(2));
        const auto earlier = Entries(Parts());
        ASSERT_EQ(earlier.size(), 4u);
        if (c.mine)
            TempFolder::WriteBytes(PathFromNative(c.linked), mine);
        fs::remove(Part(2));
        fs::create_symlink(c.linked, Part(2));

        Run(4, true);

        ASSERT_EQ(host.messages.size(), 1u) << Told();
        ExpectSummaryCounting(4);
        EXPECT_EQ(Entries(Parts()), earlier) << "the link is gone, the part in its place, and nothing hidden is left";
        EXPECT_FALSE(fs::is_symlink(Part(2)));
        EXPECT_EQ(Held(Part(2)), part2);
        EXPECT_FALSE(fs::exists(NativePath(source))) << "the source went to the backup";
        EXPECT_EQ(Entries(Backups()), (std::map<std::string, std::string> { { "a.txt", Digest(bytes) } }))
            << "the source is backed up whole, as itself";
        if (c.mine) {
            EXPECT_EQ(Held(c.linked), Digest(mine));
        }
        EXPECT_FALSE(fs::exists(temp.Native() / "gone.txt"));
    }
}

TEST_F(SplitPlacing, AnEarlierPartThatCannotBePutBackIsKeptAndTold)
{
    // Three parts of an earlier split, and a folder at the fourth name: the
    // fourth part cannot take its place, and the disk fails as the third
    // earlier part is put back. Its content stays under a hidden name, which
    // the message gives with the reason, and nothing of the failed split is
    // left in place: the new third part is gone from its name.
    struct Case {
        const char* label;
        bool swaps;
        // Renames of the third part's name that still go through.
        int spared;
    };
    const Case cases[] = {
        { "a file system that swaps names", true, 1 },
        { "one that cannot: the earlier part was set aside", false, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EarlierPartsAndAFolderAfter(3);
        const auto earlier = Entries(Parts());
        ASSERT_EQ(earlier.size(), 4u);

        {
            std::unique_ptr<ScopedNoExchange> noExchange = c.swaps ? nullptr : std::make_unique<ScopedNoExchange>();
            ScopedRenameFault dying(PathFromNative(Part(3)), c.spared);
            Run(4, true);
        }

        // The one hidden entry left holds what the third part held.
        auto after = Entries(Parts());
        std::string keptName;
        for (const auto& [name, held] : after) {
            if (name.rfind(".lumaset-", 0) == 0)
                keptName = name;
        }
        ASSERT_FALSE(keptName.empty()) << "the earlier third part is kept";
        EXPECT_EQ(after[keptName], earlier.at("a3.txt"));
        auto expected = earlier;
        expected.erase("a3.txt");
        expected[keptName] = earlier.at("a3.txt");
        EXPECT_EQ(after, expected);
        EXPECT_EQ(Held(NativePath(source)), Digest(bytes)) << "the source stays";
        EXPECT_FALSE(fs::exists(Backups()));

        ASSERT_EQ(host.messages.size(), 2u) << Told();
        EXPECT_EQ(host.messages[0].text,
            u"无法写入输出文件，未作处理：\r\n" + source + u"\r\n原因：同名的文件夹已存在，输出文件："
                + PathFromNative(Part(4)) + u"\r\n\r\n它的原文件仍在原处。\r\n\r\n无法恢复已有的结果文件：\r\n"
                + PathFromNative(Part(3)) + u"\r\n其原内容保存在：" + PathFromNative(Parts() / keptName)
                + u"\r\n原因：设备读写出错\r\n\r\n可将该隐藏文件改回原名，取回原内容。");
        ExpectSummaryCounting(0);
    }
}

TEST_F(SplitPlacing, AnEarlierPartNotPutBackIsToldWhenTheWindowClosesDuringTheRun)
{
    // The run fails as above, and the window closes before the run's end:
    // nothing else of the run's end is told, but where the only copy of
    // each earlier part lies is, in a box at a close from the window, on the
    // error stream when an end signal closes the program. The box names the
    // first five and says where the rest lie, for the user to look; the
    // error stream, all that is left once the program is gone, names every
    // one.
    struct Case {
        const char* label;
        bool endSignal;
        int earlierParts;
        // The first earlier part that cannot be put back; so can none after it.
        int firstFailing;
    };
    const Case cases[] = {
        { "closed from the window", false, 3, 3 },
        { "an end signal", true, 3, 3 },
        { "closed from the window, seven kept", false, 7, 1 },
        { "an end signal, seven kept", true, 7, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EarlierPartsAndAFolderAfter(c.earlierParts);
        // Latest first, as they are put back and so noted.
        std::vector<int> failing;
        for (int part = c.earlierParts; part >= c.firstFailing; --part)
            failing.push_back(part);
        std::map<int, std::string> earlier;
        std::vector<RenameFaultAt> dying;
        for (const int part : failing) {
            earlier[part] = Held(Part(part));
            // The swap in goes through, the swap back fails.
            dying.push_back({ PathFromNative(Part(part)), 1 });
        }
        const auto allKept = [&] {
            return std::all_of(failing.begin(), failing.end(),
                [&](int part) { return HiddenEntryHolding(Parts(), earlier[part]).has_value(); });
        };

        // Caught as the program catches them, also where none arrives: an
        // earlier case's signal is forgotten.
        ::signal(SIGTERM, SIG_DFL);
        std::optional<ScopedEndSignals> ends(std::in_place);
        bool closed = false;
        host.onPump = [&] {
            if (closed || !allKept())
                return;
            closed = true;
            if (c.endSignal)
                raise(SIGTERM);
            engine.StopWithoutSummary();
        };
        testing::internal::CaptureStderr();
        {
            ScopedRenameFault faults(dying);
            Run(c.earlierParts + 1, false);
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        host.onPump = nullptr;
        ends.reset();
        ::signal(SIGTERM, SIG_DFL);

        ASSERT_TRUE(closed);
        std::vector<CWString> keptAt;
        for (const int part : failing) {
            const std::optional<std::string> kept = HiddenEntryHolding(Parts(), earlier[part]);
            ASSERT_TRUE(kept) << part;
            keptAt.push_back(PathFromNative(Parts() / *kept));
        }
        const bool one = failing.size() == 1;
        const std::string count = std::to_string(failing.size());
        if (c.endSignal) {
            EXPECT_TRUE(host.messages.empty()) << Told();
            std::string line = one ? "已有的结果文件无法恢复：" : "有 " + count + " 个已有的结果文件无法恢复：";
            for (size_t i = 0; i < failing.size(); ++i) {
                line += (i > 0 ? "；" : "") + Part(failing[i]).string() + "，原内容保存在：" + keptAt[i].ToUtf8()
                    + "（原因：设备读写出错）";
            }
            EXPECT_EQ(errors, "lumaset: " + line + "\n");
            continue;
        }
        ASSERT_EQ(host.messages.size(), 1u) << Told();
        EXPECT_EQ(errors, "");
        if (one) {
            EXPECT_EQ(host.messages[0].text,
                u"无法恢复已有的结果文件：\r\n" + PathFromNative(Part(3)) + u"\r\n其原内容保存在：" + keptAt[0]
                    + u"\r\n原因：设备读写出错\r\n\r\n可将该隐藏文件改回原名，取回原内容。");
            continue;
        }
        CWString box = u"有 " + CWString::FromUtf8(count) + u" 个已有的结果文件无法恢复：";
        for (size_t i = 0; i < 5; ++i)
            box += u"\r\n" + PathFromNative(Part(failing[i])) + u"（原内容保存在：" + keptAt[i] + u"，原因：设备读写出错）";
        EXPECT_EQ(host.messages[0].text,
            box + u"\r\n……\r\n\r\n原内容都保存在结果文件旁以“.lumaset-”开头的隐藏文件中，可将其改回原名取回。");
    }
}

TEST(EarlierOutputsNotRestored, ManyAreCountedTheFirstNamedAndWhereTheRestLieIsSaid)
{
    // A dying disk fails the restore of many earlier parts of several
    // sources: one message still, naming the first few with where each is
    // kept, and saying where the others lie.
    HeadlessHost host;
    ScopedHost installed { host };
    MemoryOptions options;
    RunState state;
    RunContext context(options, state);
    context.BeginRun();
    context.NoteInputNotWritten(u"/in/a.txt", u"/out/a4.txt", EISDIR);
    context.NoteInputNotWritten(u"/in/b.txt", u"/out/b2.txt", EIO);
    for (int i = 1; i <= 6; ++i) {
        const CWString number = CWString::FromInt(i);
        context.NoteEarlierOutputNotRestored(
            u"/out/a" + number + u".txt", u"/out/.lumaset-0000000" + number + u".tmp", EIO);
    }
    context.ReportInputsNotWritten();
    context.ReportInputsNotWritten();

    ASSERT_EQ(host.messages.size(), 1u) << "told once";
    CWString expected = u"有 2 个输入文件的输出无法写入，未作处理：\r\n/in/a.txt（原因：同名的文件夹已存在，输出文件：/out/a4.txt）"
                        u"\r\n/in/b.txt（原因：设备读写出错，输出文件：/out/b2.txt）\r\n\r\n它们的原文件仍在原处。"
                        u"\r\n\r\n有 6 个已有的结果文件无法恢复：";
    for (int i = 1; i <= 5; ++i) {
        const CWString number = CWString::FromInt(i);
        expected += u"\r\n/out/a" + number + u".txt（原内容保存在：/out/.lumaset-0000000" + number
            + u".tmp，原因：设备读写出错）";
    }
    expected += u"\r\n……\r\n\r\n原内容都保存在结果文件旁以“.lumaset-”开头的隐藏文件中，可将其改回原名取回。";
    EXPECT_EQ(host.messages[0].text, expected);

    // A later run whose restores all succeed says "unchanged" again.
    host.messages.clear();
    context.BeginRun();
    context.NoteInputNotWritten(u"/in/a.txt", u"/out/a4.txt", EISDIR);
    context.ReportInputsNotWritten();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.EndsWith(u"它的原文件仍在原处，已有的结果文件未被改动。"));
}
