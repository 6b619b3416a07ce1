#include "engine/ArticleEngine.h"
#include "tests/support/HeadlessHost.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
// Every entry below the root, links unfollowed: a file by its bytes, a link
// by "-> " and where it points, a folder by "/".
using Tree = std::map<std::string, std::string>;

const std::initializer_list<Option> kBatchModes = { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch };
const std::initializer_list<Option> kTitleModes = { Option::TitleFileName, Option::TitleTwoFileNames,
    Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
    Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence };
const std::initializer_list<Option> kSplitModes { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
    Option::SplitByChars, Option::SplitBySeparator };

// Lines with bare line feeds, so that a run that makes them Windows line
// breaks changes every byte after the first line.
std::string Article(const std::string& name)
{
    std::string text;
    for (int line = 0; line < 6; ++line)
        text += name + " 第" + std::to_string(line) + "行，春天的故事。\n";
    return text;
}

// Whole runs on inputs below "in", with the links a user made on the way:
// the run is told its inputs as the user drops them.
class LinkedPlaces : public ::testing::Test {
protected:
    LinkedPlaces()
    {
        engine.options.Choose(Option::SingleArticle, kBatchModes);
        for (Option title : kTitleModes)
            engine.options.Check(title, false);
        engine.options.Choose(Option::SplitByParts, kSplitModes);
        engine.options.Set(Option::PartCount, u"2");
        engine.options.Choose(Option::PartNameNumbered,
            { Option::PartNameNumbered, Option::PartNameSentence, Option::PartNameCustom });
    }

    fs::path At(const std::string& relative) const { return temp.Native() / fs::path(relative); }
    CWString PathOf(const std::string& relative) const { return PathFromNative(At(relative)); }

    void Write(const std::string& relative, const std::string& text) const
    {
        fs::create_directories(At(relative).parent_path());
        TempFolder::WriteBytes(PathOf(relative), Bytes(text.begin(), text.end()));
    }
    void Link(const std::string& relative, const std::string& target) const
    {
        fs::create_directories(At(relative).parent_path());
        fs::create_symlink(target, At(relative));
    }

    Tree Snapshot() const
    {
        Tree tree;
        for (const auto& entry : fs::recursive_directory_iterator(temp.Native())) {
            const std::string relative = fs::relative(entry.path(), temp.Native()).string();
            if (entry.is_symlink())
                tree[relative] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                tree[relative] = "/";
            else {
                const Bytes bytes = TempFolder::ReadBytes(PathFromNative(entry.path()));
                tree[relative] = std::string(bytes.begin(), bytes.end());
            }
        }
        return tree;
    }

    void Drop(StartButton button, const std::vector<std::string>& relatives)
    {
        const auto count = static_cast<int32_t>(relatives.size());
        for (int32_t i = 0; i < count; ++i)
            engine.OnFilesDropped(button, count, i, PathOf(relatives[static_cast<size_t>(i)]));
    }

    // The summary, shown last, with the count it gives; every other message before it.
    void ExpectSummaryCounting(StartButton button, int32_t count) const
    {
        ASSERT_FALSE(host.messages.empty());
        const CWString expected
            = (button == StartButton::Aggregate ? u"已聚合 " : u"已分割 ") + CWString::FromInt(count) + u" 个！";
        EXPECT_TRUE(host.messages.back().text.StartsWith(expected)) << host.messages.back().text.ToUtf8();
    }

    TempFolder temp;
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
};

// What a run may do to the tree: add these entries, and take away these.
struct Outcome {
    Tree added;
    std::vector<std::string> removed;
};

void ExpectOutcome(const Tree& before, const Tree& after, const Outcome& outcome)
{
    Tree expected = before;
    for (const std::string& gone : outcome.removed)
        expected.erase(gone);
    for (const auto& [path, content] : outcome.added)
        expected[path] = content;
    for (const auto& [path, content] : after) {
        const auto wanted = expected.find(path);
        if (wanted == expected.end())
            ADD_FAILURE() << "unexpected " << path;
        else
            EXPECT_EQ(content, wanted->second) << path;
    }
    for (const auto& [path, content] : expected)
        EXPECT_TRUE(after.contains(path)) << "missing " << path;
}

}

// An output never lands on an input of the run, whatever link leads its
// folder to the inputs' own: it takes the next free name there, and every
// input, read or still to come, keeps its bytes.
TEST_F(LinkedPlaces, AnOutputNeverLandsOnAnInputThroughAFolderLink)
{
    const std::string a = Article("a");
    const std::string b = Article("b");
    const std::string aHead = a.substr(0, a.size() / 2 + a.size() % 2);
    const std::string aTail = a.substr(aHead.size());
    const std::string a1 = Article("a1");
    const std::string a1Head = a1.substr(0, a1.size() / 2 + a1.size() % 2);
    const std::string a1Tail = a1.substr(a1Head.size());
    const auto crlf = [](std::string text) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    struct Case {
        const char* label;
        std::function<void()> setUp;
        StartButton button;
        std::vector<std::string> dropped;
        int32_t count;
        Outcome outcome;
        // The summary, after the question of the keyword stage where there is one.
        size_t messages = 1;
    };
    const std::vector<Case> cases = {
        { "parts beside their inputs: 分割结果 -> .",
            [&] {
                Write("in/a.txt", a);
                Write("in/a1.txt", a1);
                Link("in/分割结果", ".");
            },
            StartButton::Split, { "in/a.txt", "in/a1.txt" }, 4,
            { { { "in/a1 (2).txt", aHead }, { "in/a2.txt", aTail }, { "in/a11.txt", a1Head }, { "in/a12.txt", a1Tail } },
                {} } },
        { "a part folder of its own linked back: 分割结果/in/a -> ../../in",
            [&] {
                engine.options.Check(Option::FolderPerFile);
                Write("in/a.txt", a);
                Write("in/a1.txt", a1);
                Link("分割结果/in/a", "../../in");
            },
            StartButton::Split, { "in" }, 4,
            { { { "分割结果", "/" }, { "分割结果/in", "/" }, { "in/a1 (2).txt", aHead }, { "in/a2.txt", aTail },
                  { "分割结果/in/a1", "/" }, { "分割结果/in/a1/a11.txt", a1Head }, { "分割结果/in/a1/a12.txt", a1Tail } },
                {} } },
        { "one batch per file, made Windows line breaks, beside the inputs: 聚合结果 -> .",
            [&] {
                engine.options.Check(Option::WinLineBreaks);
                Write("in/a.txt", a);
                Write("in/b.txt", b);
                Link("in/聚合结果", ".");
            },
            StartButton::Aggregate, { "in/a.txt", "in/b.txt" }, 2,
            { { { "in/a (2).txt", crlf(a) }, { "in/b (2).txt", crlf(b) } }, {} } },
        { "one common result folder that is the input folder: 聚合结果 -> in",
            [&] {
                engine.options.Check(Option::CommonOutputFolder);
                Write("in/a.txt", a);
                Write("in/f/b.txt", b);
                Link("聚合结果", "in");
                engine.options.Check(Option::Recurse);
            },
            StartButton::Aggregate, { "in" }, 2, { { { "in/a (2).txt", a }, { "in/b.txt", b } }, {} } },
        { "a dropped folder that is a link into the result folder",
            [&] {
                Write("in/聚合结果/d/a.txt", a);
                Write("in/聚合结果/d/b.txt", b);
                Link("in/d", "聚合结果/d");
            },
            StartButton::Aggregate, { "in/d" }, 2,
            { { { "in/聚合结果/d/a (2).txt", a }, { "in/聚合结果/d/b (2).txt", b } }, {} } },
        { "a keyword folder that is the input folder: 聚合结果/春 -> ..",
            [&] {
                engine.options.Check(Option::KeywordAggregation);
                engine.options.Set(Option::Keywords, u"春");
                Write("in/a.txt", a);
                Write("in/b.txt", b);
                Link("in/聚合结果/春", "..");
            },
            StartButton::Aggregate, { "in/a.txt", "in/b.txt" }, 2,
            { { { "in/a (2).txt", a }, { "in/b (2).txt", b } }, {} }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(temp.Native());
        fs::create_directories(temp.Native());
        host.messages.clear();
        engine.options.Check(Option::FolderPerFile, false);
        engine.options.Check(Option::WinLineBreaks, false);
        engine.options.Check(Option::CommonOutputFolder, false);
        engine.options.Check(Option::Recurse, false);
        engine.options.Check(Option::KeywordAggregation, false);
        c.setUp();
        const Tree before = Snapshot();
        Drop(c.button, c.dropped);
        EXPECT_EQ(host.messages.size(), c.messages) << "nothing but the summary";
        ExpectSummaryCounting(c.button, c.count);
        ExpectOutcome(before, Snapshot(), c.outcome);
    }
}

// A link among the inputs that leads to the run's results or backups is
// never walked, whatever it is called: the run's own outputs do not come
// back to it as inputs, nor leave the result folder for the backup.
TEST_F(LinkedPlaces, TheWalkNeverTakesTheRunsOwnOutputsThroughALink)
{
    engine.options.Check(Option::Recurse);
    engine.options.Check(Option::DeleteOriginals);
    for (const StartButton button : { StartButton::Aggregate, StartButton::Split }) {
        for (const char* folder : { "聚合结果", "分割结果", "原文件备份" }) {
            SCOPED_TRACE(std::string(button == StartButton::Aggregate ? "aggregate" : "split") + " with zz -> "
                + folder);
            fs::remove_all(temp.Native());
            host.messages.clear();
            for (const char* name : { "a", "b", "c" })
                Write(std::string("in/f/") + name + ".txt", Article(name));
            fs::create_directories(At(folder));
            Link("in/zz", std::string("../") + folder);
            Drop(button, { "in" });

            const int32_t outputs = button == StartButton::Aggregate ? 3 : 6;
            ASSERT_EQ(host.messages.size(), 1u) << host.messages.front().text.ToUtf8();
            ExpectSummaryCounting(button, outputs);
            const std::string results = button == StartButton::Aggregate ? "聚合结果" : "分割结果";
            int32_t found = 0;
            for (const auto& entry : fs::recursive_directory_iterator(At(results))) {
                if (entry.is_regular_file()) {
                    ++found;
                    EXPECT_EQ(fs::relative(entry.path().parent_path(), At(results)), fs::path("in/f"));
                }
            }
            EXPECT_EQ(found, outputs);
            for (const char* name : { "a", "b", "c" }) {
                const Bytes backup = TempFolder::ReadBytes(PathOf(std::string("原文件备份/in/f/") + name + ".txt"));
                EXPECT_EQ(std::string(backup.begin(), backup.end()), Article(name));
            }
        }
    }
}

// A backup folder that a link leads back to an input's own folder would
// only rename the input beside itself, for the next run to take again: the
// input stays as it is, and the user learns why, once.
TEST_F(LinkedPlaces, AnInputWhoseBackupPlaceIsItsOwnFolderStaysAndIsToldOfOnce)
{
    engine.options.Check(Option::DeleteOriginals);
    for (const StartButton button : { StartButton::Aggregate, StartButton::Split }) {
        SCOPED_TRACE(button == StartButton::Aggregate ? "aggregate" : "split");
        fs::remove_all(temp.Native());
        host.messages.clear();
        Write("in/a.txt", Article("a"));
        Write("in/b.txt", Article("b"));
        Link("in/原文件备份", ".");
        const Tree before = Snapshot();
        Drop(button, { "in/a.txt", "in/b.txt" });

        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].text,
            u"有 2 个已处理的原文件无法移到“原文件备份”：\r\n" + PathOf("in/a.txt")
                + u"（原因：备份位置就是它所在的文件夹）\r\n" + PathOf("in/b.txt")
                + u"（原因：备份位置就是它所在的文件夹）\r\n\r\n它们仍在原处，再次运行时会被再次处理。")
            << host.messages[0].text.ToUtf8();
        ExpectSummaryCounting(button, button == StartButton::Aggregate ? 2 : 4);
        const Tree after = Snapshot();
        for (const auto& [path, content] : before)
            EXPECT_EQ(after.at(path), content) << path;
        EXPECT_FALSE(fs::exists(At("in/a (2).txt")));
    }
}
