#include "engine/ArticleEngine.h"
#include "engine/RunContext.h"
#include "tests/engine/ReadFaults.h"
#include "tests/support/HeadlessHost.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const std::initializer_list<Option> kSplitModes { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
    Option::SplitByChars, Option::SplitBySeparator };

constexpr size_t kKiB = 1024;
// Small blocks, so that a source of a few dozen KiB is read in many of them
// and parts are placed before reading reaches a failure.
constexpr size_t kBlockBytes = 4 * kKiB;

// Lines of Chinese text, each ending in CR LF: characters of three bytes
// that a block's edge or a failing read may cut in two.
Bytes Lines(size_t bytes)
{
    std::string text;
    for (int line = 0; text.size() < bytes; ++line)
        text += "第" + std::to_string(line) + "行，一些文字。\r\n";
    return Bytes(text.begin(), text.end());
}

class SplitReadFailure : public ::testing::Test {
protected:
    SplitReadFailure()
    {
        fs::create_directories(temp.Native() / "in");
        engine.Splitter().SetBlockBytes(kBlockBytes);
        engine.options.Check(Option::DeleteOriginals);
        engine.options.Choose(Option::PartNameNumbered,
            { Option::PartNameNumbered, Option::PartNameSentence, Option::PartNameCustom });
    }

    // A case of a table: no input, no output, nothing said yet.
    void StartAfresh()
    {
        fs::remove_all(temp.Native() / "in");
        host.messages.clear();
    }

    CWString Input(std::u16string_view name, const Bytes& bytes)
    {
        const CWString path = temp.Path(u"in/" + std::u16string(name));
        fs::create_directories(NativePath(path).parent_path());
        TempFolder::WriteBytes(path, bytes);
        return path;
    }

    // Drops the files onto the idle split button, as the user does.
    void Drop(const std::vector<CWString>& files)
    {
        for (size_t i = 0; i < files.size(); ++i)
            engine.OnFilesDropped(StartButton::Split, static_cast<int32_t>(files.size()), static_cast<int32_t>(i), files[i]);
    }

    // Every file below a folder of the run's base folder, hidden ones too, with its bytes, by name.
    std::vector<std::pair<std::string, Bytes>> FilesIn(std::u16string_view folder) const
    {
        std::vector<std::pair<std::string, Bytes>> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(temp.Native() / "in" / fs::path(folder), error)) {
            if (entry.is_regular_file())
                files.emplace_back(entry.path().filename().string(), TempFolder::ReadBytes(PathFromNative(entry.path())));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static CWString UnreadableText(const CWString& path, std::u16string_view reason)
    {
        return u"无法完整读取输入文件，未作处理：\r\n" + path + u"\r\n原因：" + CWString(reason) + u"\r\n\r\n它的原文件仍在原处。";
    }

    // The summary shown last, and the count it gives.
    void ExpectSummaryCounting(size_t parts) const
    {
        ASSERT_FALSE(host.messages.empty());
        const CWString expected = u"已分割 " + CWString::FromInt(static_cast<int32_t>(parts)) + u" 个！";
        EXPECT_TRUE(host.messages.back().text.StartsWith(expected)) << host.messages.back().text.ToUtf8();
    }

    TempFolder temp;
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
};

}

TEST_F(SplitReadFailure, ASourceThatFailsPartWayGivesNoPartAndStaysInEveryMode)
{
    // The source fails half-way; the one after it splits as ever.
    struct Case {
        const char* label;
        Option mode;
        std::vector<std::pair<Option, const char16_t*>> values;
        // Whether the parts of a source, one after the other, are its bytes.
        bool joined = true;
        ReadFault fault = ReadFault::FromOffset;
    };
    const Case cases[] = {
        { "characters", Option::SplitByChars, { { Option::CharCount1, u"3000" }, { Option::CharCount2, u"3000" } } },
        { "lines", Option::SplitByLines, { { Option::LineCount1, u"300" }, { Option::LineCount2, u"300" } }, false },
        { "size", Option::SplitBySize, { { Option::PartSize, u"8" }, { Option::SizeUnit, u"1" } } },
        { "parts, UTF-8 kept", Option::SplitByParts, { { Option::PartCount, u"4" } } },
        { "parts, detected UTF-8", Option::SplitByParts, { { Option::PartCount, u"4" }, { Option::InputEncoding, u"0" } } },
        { "parts, UTF-8 to UTF-16", Option::SplitByParts, { { Option::PartCount, u"4" }, { Option::OutputEncoding, u"3" } }, false },
        { "raw by parts", Option::SplitByParts, { { Option::PartCount, u"4" }, { Option::InputEncoding, u"5" } } },
        { "raw by size", Option::SplitBySize,
            { { Option::PartSize, u"8" }, { Option::SizeUnit, u"1" }, { Option::InputEncoding, u"5" } } },
        { "unopenable", Option::SplitByChars, { { Option::CharCount1, u"3000" }, { Option::CharCount2, u"3000" } }, true,
            ReadFault::Open },
    };
    const Bytes badBytes = Lines(40 * kKiB);
    const Bytes goodBytes = Lines(20 * kKiB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartAfresh();
        const CWString bad = Input(u"bad.txt", badBytes);
        const CWString good = Input(u"good.txt", goodBytes);
        engine.options.Set(Option::InputEncoding, u"2");
        engine.options.Set(Option::OutputEncoding, u"0");
        engine.options.Choose(c.mode, kSplitModes);
        for (const auto& [option, value] : c.values)
            engine.options.Set(option, value);
        {
            ScopedReadFault fault(bad, c.fault, badBytes.size() / 2);
            Drop({ bad, good });
            EXPECT_GT(ScopedReadFault::Failures(), 0);
        }

        ASSERT_EQ(host.messages.size(), 2u);
        const std::u16string_view reason = c.fault == ReadFault::Open ? u"没有访问权限" : u"设备读写出错";
        EXPECT_EQ(host.messages[0].text, UnreadableText(bad, reason));
        const auto parts = FilesIn(u"分割结果");
        ExpectSummaryCounting(parts.size());
        EXPECT_GT(parts.size(), 1u);
        std::map<int, Bytes> numbered;
        for (const auto& [name, bytes] : parts) {
            EXPECT_TRUE(name.starts_with("good")) << name << ": only the readable source gives parts";
            EXPECT_FALSE(bytes.empty()) << name;
            numbered[std::atoi(name.c_str() + 4)] = bytes;
        }
        if (c.joined) {
            Bytes joined;
            for (const auto& [number, bytes] : numbered)
                joined.insert(joined.end(), bytes.begin(), bytes.end());
            EXPECT_EQ(joined, goodBytes) << "the source after it is split whole";
        }
        EXPECT_EQ(TempFolder::ReadBytes(bad), badBytes) << "the unreadable source stays, whole";
        EXPECT_FALSE(fs::exists(NativePath(good)));
        EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"in/原文件备份/good.txt")), goodBytes);
        EXPECT_EQ(FilesIn(u"原文件备份").size(), 1u);
    }
}

TEST_F(SplitReadFailure, ASourceCutShortAfterItsCountGivesNoPart)
{
    // Split by parts, a clean UTF-8 source is counted first and its parts
    // copied from it as it lies after; another program cuts it short once
    // the first part is written.
    const Bytes original = Lines(64 * kKiB);
    const CWString source = Input(u"big.txt", original);
    const CWString other = Input(u"other.txt", Lines(kKiB));
    const Bytes kept(original.begin(), original.begin() + 8 * kKiB);
    engine.options.Choose(Option::SplitByParts, kSplitModes);
    engine.options.Set(Option::PartCount, u"10");
    // The parts of an earlier split of it stay as they were.
    fs::create_directories(temp.Native() / "in" / "分割结果");
    for (int part = 1; part <= 10; ++part) {
        const std::string text = "earlier " + std::to_string(part);
        TempFolder::WriteBytes(temp.Path(u"in/分割结果/big" + CWString::FromInt(part).Units() + u".txt"),
            Bytes(text.begin(), text.end()));
    }
    const auto earlier = FilesIn(u"分割结果");
    bool cut = false;
    host.onPump = [&] {
        if (!cut && engine.State().progress.OutputCount == 1) {
            fs::resize_file(NativePath(source), kept.size());
            cut = true;
        }
    };
    Drop({ source, other });

    ASSERT_TRUE(cut);
    ASSERT_EQ(host.messages.size(), 2u) << "no write failure is reported: it is the source that failed";
    EXPECT_EQ(host.messages[0].text, UnreadableText(source, kSourceShrankText));
    auto parts = FilesIn(u"分割结果");
    ASSERT_EQ(parts.size(), 20u);
    std::erase_if(parts, [](const auto& file) { return file.first.starts_with("other"); });
    EXPECT_EQ(parts, earlier);
    ExpectSummaryCounting(10);
    EXPECT_EQ(TempFolder::ReadBytes(source), kept);
}

TEST_F(SplitReadFailure, EveryInputWhosePartsCouldNotBeWrittenIsNamedAndGivesNone)
{
    // Folders of the user's hold the names of a part of two sources: neither
    // gives any part, both stay, and one message names both. The folders
    // stay as they are, and the source after them splits as ever.
    const CWString first = Input(u"甲文.txt", Lines(4 * kKiB));
    const CWString second = Input(u"乙文.txt", Lines(4 * kKiB));
    const Bytes goodBytes = Lines(4 * kKiB);
    const CWString good = Input(u"丙文.txt", goodBytes);
    for (const char* taken : { "甲文3.txt", "乙文2.txt" })
        fs::create_directories(temp.Native() / "in" / "分割结果" / taken / "mine");
    engine.options.Choose(Option::SplitByParts, kSplitModes);
    engine.options.Set(Option::PartCount, u"4");
    Drop({ first, second, good });

    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text,
        u"有 2 个输入文件的输出无法写入，未作处理：\r\n" + first + u"（原因：同名的文件夹已存在，输出文件："
            + temp.Path(u"in/分割结果/甲文3.txt") + u"）\r\n" + second + u"（原因：同名的文件夹已存在，输出文件："
            + temp.Path(u"in/分割结果/乙文2.txt") + u"）\r\n\r\n它们的原文件仍在原处，已有的结果文件未被改动。");
    const auto parts = FilesIn(u"分割结果");
    ASSERT_EQ(parts.size(), 4u) << "no hidden leftover either";
    for (const auto& [name, bytes] : parts)
        EXPECT_TRUE(name.starts_with("丙文")) << name;
    ExpectSummaryCounting(4);
    for (const char* taken : { "甲文3.txt", "乙文2.txt" })
        EXPECT_TRUE(fs::is_directory(temp.Native() / "in" / "分割结果" / taken / "mine"));
    EXPECT_TRUE(fs::exists(NativePath(first)));
    EXPECT_TRUE(fs::exists(NativePath(second)));
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"in/原文件备份/丙文.txt")), goodBytes);
}

TEST_F(SplitReadFailure, AResultFolderThatCannotBeMadeStopsTheRunOnce)
{
    // A file holds the name of a folder that parts need. The result folder,
    // or one that mirrors an input folder, would fail every source below
    // it: the run stops, with one message. The folder of one source's parts
    // fails that source only.
    struct Case {
        const char* label;
        std::u16string blocking;
        bool folderPerFile;
        std::vector<std::u16string> split;
        std::u16string message;
        // A link in place of the file, and where it leads: nowhere, or to
        // itself.
        const char* link = nullptr;
    };
    const std::u16string stopped = u"\r\n原因：同名的文件已存在\r\n\r\n运行已停止，未处理的原文件仍在原处。";
    const Case cases[] = {
        { "the result folder", u"分割结果", false, {}, u"无法创建结果文件夹：\r\n{}" + stopped },
        { "the result folder, a link that leads nowhere", u"分割结果", false, {},
            u"无法创建结果文件夹：\r\n{}\r\n原因：路径中有一个符号链接指向不存在的位置\r\n\r\n运行已停止，未处理的原文件仍在原处。",
            "nowhere" },
        { "the result folder, a link loop", u"分割结果", false, {},
            u"无法创建结果文件夹：\r\n{}\r\n原因：符号链接层次太多\r\n\r\n运行已停止，未处理的原文件仍在原处。",
            "分割结果" },
        { "a mirrored folder", u"分割结果/sub", false, { u"a.txt" }, u"无法创建结果文件夹：\r\n{}" + stopped },
        { "the folder of a source's parts", u"分割结果/sub/b", true, { u"a.txt", u"sub/c.txt" },
            u"无法写入输出文件，未作处理：\r\n{source}\r\n原因：同名的文件已存在，输出文件：{}"
            u"\r\n\r\n它的原文件仍在原处，已有的结果文件未被改动。" },
    };
    const Bytes bytes = Lines(kKiB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartAfresh();
        const std::vector<std::u16string> names { u"a.txt", u"sub/b.txt", u"sub/c.txt" };
        std::vector<CWString> sources;
        for (const std::u16string& name : names)
            sources.push_back(Input(name, bytes));
        const CWString blocking = temp.Path(u"in/" + c.blocking);
        fs::create_directories(NativePath(blocking).parent_path());
        if (c.link != nullptr)
            fs::create_symlink(c.link, NativePath(blocking));
        else
            TempFolder::WriteBytes(blocking, Bytes { 'x' });
        engine.options.Check(Option::FolderPerFile, c.folderPerFile);
        engine.options.Choose(Option::SplitByParts, kSplitModes);
        engine.options.Set(Option::PartCount, u"3");
        Drop(sources);

        ASSERT_FALSE(host.messages.empty());
        std::u16string message = c.message;
        message.replace(message.find(u"{}"), 2, blocking.Units());
        if (const size_t at = message.find(u"{source}"); at != std::u16string::npos)
            message.replace(at, 8, sources[1].Units());
        EXPECT_EQ(host.messages[0].text, CWString(message));
        // Nothing but the summary follows, if the run shows one.
        for (size_t i = 1; i < host.messages.size(); ++i)
            EXPECT_TRUE(host.messages[i].text.StartsWith(u"已分割 ")) << host.messages[i].text.ToUtf8();
        const auto written = FilesIn(u"分割结果");
        const auto parts
            = std::count_if(written.begin(), written.end(), [](const auto& file) { return file.first.ends_with(".txt"); });
        EXPECT_EQ(parts, static_cast<std::ptrdiff_t>(3 * c.split.size()))
            << "the parts of the sources split before, or beside, the blocked folder";
        if (c.link != nullptr)
            EXPECT_EQ(fs::read_symlink(NativePath(blocking)), fs::path(c.link));
        else
            EXPECT_EQ(TempFolder::ReadBytes(blocking), Bytes { 'x' });
        for (size_t i = 0; i < names.size(); ++i) {
            const bool split = std::find(c.split.begin(), c.split.end(), names[i]) != c.split.end();
            EXPECT_EQ(fs::exists(NativePath(sources[i])), !split) << sources[i].ToUtf8();
            EXPECT_EQ(fs::exists(temp.Native() / "in" / "原文件备份" / fs::path(CWString(names[i]).ToUtf8())), split)
                << sources[i].ToUtf8();
        }
    }
}

TEST_F(SplitReadFailure, AFailedSplitLeavesWhatAnEarlierSplitPlaced)
{
    // The source was split whole before, and a link of the user's stands in
    // for its first part; split again, it fails at its last byte. Every file
    // of the earlier split, the link and the file it links to stay as they
    // were, and nothing hidden is left.
    struct Case {
        const char* label;
        Option mode;
        std::vector<std::pair<Option, const char16_t*>> values;
    };
    const Case cases[] = {
        { "size", Option::SplitBySize, { { Option::PartSize, u"6" }, { Option::SizeUnit, u"1" } } },
        { "characters", Option::SplitByChars, { { Option::CharCount1, u"2000" }, { Option::CharCount2, u"2000" } } },
        { "lines", Option::SplitByLines, { { Option::LineCount1, u"200" }, { Option::LineCount2, u"200" } } },
        { "separator", Option::SplitBySeparator, {} },
        { "parts, copied", Option::SplitByParts, { { Option::PartCount, u"12" } } },
        { "parts, UTF-8 to UTF-16", Option::SplitByParts, { { Option::PartCount, u"12" }, { Option::OutputEncoding, u"3" } } },
        { "raw by parts", Option::SplitByParts, { { Option::PartCount, u"12" }, { Option::InputEncoding, u"5" } } },
        { "raw by size", Option::SplitBySize,
            { { Option::PartSize, u"6" }, { Option::SizeUnit, u"1" }, { Option::InputEncoding, u"5" } } },
    };
    const Bytes bytes = Lines(64 * kKiB);
    const Bytes mine { 'm', 'i', 'n', 'e' };
    engine.options.Check(Option::DeleteOriginals, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartAfresh();
        const CWString source = Input(u"big.txt", bytes);
        const CWString elsewhere = temp.Path(u"mine.txt");
        TempFolder::WriteBytes(elsewhere, mine);
        engine.options.Set(Option::InputEncoding, u"2");
        engine.options.Set(Option::OutputEncoding, u"0");
        engine.options.Choose(c.mode, kSplitModes);
        engine.options.SetDataText(Option::SeparatorText, u"");
        for (const auto& [option, value] : c.values)
            engine.options.Set(option, value);
        Drop({ source });
        const fs::path first = temp.Native() / "in" / "分割结果" / "big1.txt";
        ASSERT_TRUE(fs::exists(first));
        fs::remove(first);
        fs::create_symlink(NativePath(elsewhere), first);
        const auto before = FilesIn(u"分割结果");
        ASSERT_GT(before.size(), 2u);
        host.messages.clear();
        {
            ScopedReadFault fault(source, ReadFault::FromOffset, bytes.size() - 1);
            Drop({ source });
        }

        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].text, UnreadableText(source, u"设备读写出错"));
        ExpectSummaryCounting(0);
        EXPECT_EQ(FilesIn(u"分割结果"), before);
        EXPECT_TRUE(fs::is_symlink(first));
        EXPECT_EQ(TempFolder::ReadBytes(elsewhere), mine);
        EXPECT_EQ(TempFolder::ReadBytes(source), bytes);
    }
}

TEST_F(SplitReadFailure, ASourceChangedWhileItIsSplitGivesNoPart)
{
    // Once its first part is written, someone saves the source anew, as
    // editors do: in place at the same size, or by renaming a new file over
    // it, or in place by a copy that puts its old time back. Nothing of it
    // is placed and it stays, as saved. One that is removed was read whole:
    // its parts are placed, and nothing is backed up.
    enum class Change { InPlace, InPlaceTimeKept, Renamed, Removed };
    const struct {
        const char* label;
        Change change;
    } cases[] = { { "written anew in place", Change::InPlace },
        { "written anew in place, its time put back", Change::InPlaceTimeKept },
        { "replaced by a rename", Change::Renamed }, { "removed", Change::Removed } };
    const Bytes original = Lines(64 * kKiB);
    Bytes saved = original;
    std::reverse(saved.begin(), saved.end());
    const Bytes otherBytes = Lines(kKiB);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StartAfresh();
        const CWString source = Input(u"big.txt", original);
        const CWString other = Input(u"other.txt", otherBytes);
        engine.options.Choose(Option::SplitBySize, kSplitModes);
        engine.options.Set(Option::PartSize, u"8");
        engine.options.Set(Option::SizeUnit, u"1");
        bool changed = false;
        host.onPump = [&] {
            if (changed || engine.State().progress.OutputCount != 1)
                return;
            changed = true;
            // Past the coarse clock that stamps files, so that the time of change differs.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (c.change == Change::InPlace || c.change == Change::InPlaceTimeKept) {
                const auto time = fs::last_write_time(NativePath(source));
                std::ofstream(NativePath(source), std::ios::binary | std::ios::trunc)
                    .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
                if (c.change == Change::InPlaceTimeKept)
                    fs::last_write_time(NativePath(source), time);
            } else if (c.change == Change::Renamed) {
                TempFolder::WriteBytes(temp.Path(u"in/new.tmp"), saved);
                fs::rename(temp.Native() / "in" / "new.tmp", NativePath(source));
            } else {
                fs::remove(NativePath(source));
            }
        };
        // The run's first pump comes before its count starts anew.
        engine.State().progress.OutputCount = 0;
        Drop({ source, other });
        host.onPump = nullptr;

        ASSERT_TRUE(changed);
        const auto parts = FilesIn(u"分割结果");
        if (c.change == Change::Removed) {
            ASSERT_EQ(host.messages.size(), 1u) << "nothing but the summary: nothing was lost";
            ExpectSummaryCounting(parts.size());
            EXPECT_EQ(parts.size(), 8u + 1u);
            EXPECT_EQ(FilesIn(u"原文件备份").size(), 1u);
            continue;
        }
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].text, UnreadableText(source, kSourceChangedText));
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].first, "other1.txt");
        ExpectSummaryCounting(1);
        EXPECT_EQ(TempFolder::ReadBytes(source), saved);
    }
}

TEST_F(SplitReadFailure, AStopOrABlockedFolderEndsTheFileAtOnce)
{
    // A hundred thousand parts asked of a small source: after a stop, or a
    // result folder that cannot be made, not one more part is made, and the
    // window is not kept waiting.
    struct Case {
        const char* label;
        bool blocked;
        const char16_t* outputEncoding;
    };
    const Case cases[] = {
        { "stopped, parts copied", false, u"0" },
        { "stopped, parts encoded", false, u"3" },
        { "blocked, parts copied", true, u"0" },
        { "blocked, parts encoded", true, u"3" },
    };
    const Bytes bytes = Lines(4 * kKiB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartAfresh();
        const CWString source = Input(u"a.txt", bytes);
        if (c.blocked)
            TempFolder::WriteBytes(temp.Path(u"in/分割结果"), Bytes { 'x' });
        engine.options.Set(Option::InputEncoding, u"2");
        engine.options.Set(Option::OutputEncoding, c.outputEncoding);
        engine.options.Choose(Option::SplitByParts, kSplitModes);
        engine.options.Set(Option::PartCount, u"100000");
        int64_t pumpsAtStop = -1;
        host.onPump = [&] {
            if (!c.blocked && pumpsAtStop < 0 && engine.State().progress.OutputCount == 5) {
                pumpsAtStop = host.pumpCount;
                engine.StartOrStopRun({}, {}, StartButton::Split);
            }
        };
        const int64_t pumpsBefore = host.pumpCount;
        engine.State().progress.OutputCount = 0;
        Drop({ source });
        host.onPump = nullptr;

        if (c.blocked) {
            EXPECT_LE(host.pumpCount - pumpsBefore, 4) << "one failed part, and the run ends";
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_TRUE(host.messages[0].text.StartsWith(u"无法创建结果文件夹：")) << host.messages[0].text.ToUtf8();
        } else {
            ASSERT_GE(pumpsAtStop, 0);
            EXPECT_LE(host.pumpCount - pumpsAtStop, 4) << "the file ends at the stop";
            ASSERT_EQ(host.messages.size(), 1u);
            ExpectSummaryCounting(0);
            EXPECT_EQ(FilesIn(u"分割结果").size(), 0u) << "nothing of the stopped file, nothing hidden";
        }
        EXPECT_EQ(TempFolder::ReadBytes(source), bytes);
        EXPECT_EQ(FilesIn(u"原文件备份").size(), 0u);
    }
}

TEST_F(SplitReadFailure, AFailedSplitLeavesNoFolderThatOnlyItMade)
{
    // The result folder and the folder of a source's parts are made for its
    // parts; a source that gives none takes them away again. A folder that
    // was there before stays, empty or not.
    const Bytes bytes = Lines(16 * kKiB);
    for (const bool folderPerFile : { false, true }) {
        for (const bool resultFolderThere : { false, true }) {
            SCOPED_TRACE(std::string(folderPerFile ? "a folder per file" : "one folder") + ", result folder "
                + (resultFolderThere ? "there before" : "new"));
            StartAfresh();
            const CWString source = Input(u"sub/a.txt", bytes);
            if (resultFolderThere)
                fs::create_directories(temp.Native() / "in" / "分割结果" / "mine");
            engine.options.Check(Option::FolderPerFile, folderPerFile);
            engine.options.Choose(Option::SplitBySize, kSplitModes);
            engine.options.Set(Option::PartSize, u"4");
            engine.options.Set(Option::SizeUnit, u"1");
            engine.State().progress.BaseFolder = temp.Path(u"in");
            {
                ScopedReadFault fault(source, ReadFault::FromOffset, bytes.size() - 1);
                engine.ProcessFileList(FolderEntries::FromPaths({ source }), CWString(), CWString());
            }
            EXPECT_EQ(fs::exists(temp.Native() / "in" / "分割结果"), resultFolderThere);
            if (resultFolderThere) {
                EXPECT_TRUE(fs::is_directory(temp.Native() / "in" / "分割结果" / "mine"));
                EXPECT_FALSE(fs::exists(temp.Native() / "in" / "分割结果" / "sub"));
            }
            EXPECT_EQ(TempFolder::ReadBytes(source), bytes);
        }
    }
}
