/*
 * Runs whole engine passes through the WholeRunTree fixture on a temporary tree. Links made with
 * the fixture's Link lead result, part, keyword or backup folders back to the inputs, or lead an
 * input into the results. Each case sets options, writes inputs, takes a Snapshot, drops paths on
 * a start button, and then checks how many host messages were shown, the count in the summary and
 * how the tree changed. The cases expect an output to take a free name rather than overwrite an
 * input, links into the run's own output folders not to be walked, and inputs whose backup folder
 * is their own folder to stay put with one explanatory message.
 */
#include "tests/engine/WholeRunTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Whole runs on inputs below "in", with the links a user made on the way.
using LinkedPlaces = WholeRunTree;

// An output never lands on an input of the run, whatever link leads its
// folder to the inputs' own: it takes the next free name there, and every
// input, read or still to come, keeps its bytes.
TEST_F(LinkedPlaces, AnOutputNeverLandsOnAnInputThroughAFolderLink)
{
    const std::string a = Article("a");
    const std::string b = Article("b");
    // Split runs here give two parts per input, the first and second halves of its article, as the
    // expected outcomes show.
    const std::string aHead = FirstHalf(a);
    const std::string aTail = SecondHalf(a);
    const std::string a1 = Article("a1");
    const std::string a1Head = FirstHalf(a1);
    const std::string a1Tail = SecondHalf(a1);
    // Turns each LF into CR LF. This is the content expected when Windows line breaks are checked.
    const auto crlf = [](std::string text) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    // One scenario: its trace label, the setup that writes files and links, the button, the
    // dropped paths, the count the summary must report, the expected change of the tree, and the
    // number of host messages.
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
    // In the first case, in/分割结果 leads to in itself. The first part of a would be named a1.txt,
    // which is an input, so it takes "a1 (2).txt", while a2, a11 and a12 are free. That gives four
    // parts in all.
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
                // The part folder for a is a link back to in, so a's parts land beside the inputs
                // and again avoid a1.txt. a1's own part folder is a real one and is created.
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
                // Each input's single output would take its input's own name in the same folder,
                // so both get " (2)".
                engine.options.Check(Option::WinLineBreaks);
                Write("in/a.txt", a);
                Write("in/b.txt", b);
                Link("in/聚合结果", ".");
            },
            StartButton::Aggregate, { "in/a.txt", "in/b.txt" }, 2,
            { { { "in/a (2).txt", crlf(a) }, { "in/b (2).txt", crlf(b) } }, {} } },
        { "one common result folder that is the input folder: 聚合结果 -> in",
            [&] {
                // 聚合结果 at the top leads to in. a's output would be in/a.txt and becomes "in/a
                // (2).txt". b, from in/f, lands at in/b.txt, which is free, so it keeps its name.
                engine.options.Check(Option::CommonOutputFolder);
                Write("in/a.txt", a);
                Write("in/f/b.txt", b);
                Link("聚合结果", "in");
                engine.options.Check(Option::Recurse);
            },
            StartButton::Aggregate, { "in" }, 2, { { { "in/a (2).txt", a }, { "in/b.txt", b } }, {} } },
        { "a dropped folder that is a link into the result folder",
            [&] {
                // The inputs really live in the result folder under in/d's link, so their outputs
                // go into that real folder and each takes " (2)".
                Write("in/聚合结果/d/a.txt", a);
                Write("in/聚合结果/d/b.txt", b);
                Link("in/d", "聚合结果/d");
            },
            StartButton::Aggregate, { "in/d" }, 2,
            { { { "in/聚合结果/d/a (2).txt", a }, { "in/聚合结果/d/b (2).txt", b } }, {} } },
        { "a keyword folder that is the input folder: 聚合结果/春 -> ..",
            [&] {
                // The keyword folder leads to in, so outputs again land beside their inputs. This
                // stage asks a question first, so two messages are expected.
                engine.options.Check(Option::KeywordAggregation);
                engine.options.Set(Option::Keywords, u"春");
                Write("in/a.txt", a);
                Write("in/b.txt", b);
                Link("in/聚合结果/春", "..");
            },
            StartButton::Aggregate, { "in/a.txt", "in/b.txt" }, 2,
            { { { "in/a (2).txt", a }, { "in/b (2).txt", b } }, {} }, 2 },
    };
    // Each case starts from an empty temporary folder, no messages and the five options unchecked,
    // so no option or file set by an earlier case reaches the next.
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
        // The snapshot is taken after setup, so the outcome lists only what the run itself
        // changed.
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
    // Recursion makes the walk meet in/zz, and deleting originals makes the run move every input
    // to the backup folder. A link to either output folder must not be followed.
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
            // Creates the target first so that the link leads to an existing folder before the
            // run.
            fs::create_directories(At(folder));
            Link("in/zz", std::string("../") + folder);
            Drop(button, { "in" });

            // Three inputs give one output each when aggregating and two parts each when
            // splitting.
            const int32_t outputs = button == StartButton::Aggregate ? 3 : 6;
            ASSERT_EQ(host.messages.size(), 1u) << host.messages.front().text.ToUtf8();
            ExpectSummaryCounting(button, outputs);
            const std::string results = button == StartButton::Aggregate ? "聚合结果" : "分割结果";
            int32_t found = 0;
            // Every output file must sit under in/f inside the result folder. None may appear
            // under a path that passes through zz.
            for (const auto& entry : fs::recursive_directory_iterator(At(results))) {
                if (entry.is_regular_file()) {
                    ++found;
                    EXPECT_EQ(fs::relative(entry.path().parent_path(), At(results)), fs::path("in/f"));
                }
            }
            EXPECT_EQ(found, outputs);
            // The originals must arrive in the backup folder unchanged, byte for byte.
            for (const char* name : { "a", "b", "c" }) {
                const std::vector<uint8_t> backup
                    = TempFolder::ReadBytes(PathOf(std::string("原文件备份/in/f/") + name + ".txt"));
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
    // The backup folder in/原文件备份 leads to in, so moving an input there would put it back in its
    // own folder.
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

        // One message about the inputs that could not be moved, then the summary.
        ASSERT_EQ(host.messages.size(), 2u);
        // The message names each input with its reason and ends with a note. Its exact text, paths
        // included, is compared.
        EXPECT_EQ(host.messages[0].text,
            u"有 2 个已处理的原文件无法移到“原文件备份”：\r\n" + PathOf("in/a.txt")
                + u"（原因：备份位置就是它所在的文件夹）\r\n" + PathOf("in/b.txt")
                + u"（原因：备份位置就是它所在的文件夹）\r\n\r\n它们仍在原处，再次运行时会被再次处理。")
            << host.messages[0].text.ToUtf8();
        // The outputs still count, two for aggregation and four parts for splitting. Only the move
        // of the originals fails.
        ExpectSummaryCounting(button, button == StartButton::Aggregate ? 2 : 4);
        const Tree after = Snapshot();
        // Every entry that existed before the run keeps its content, and no renamed copy of a
        // appears beside it.
        for (const auto& [path, content] : before)
            EXPECT_EQ(after.at(path), content) << path;
        EXPECT_FALSE(fs::exists(At("in/a (2).txt")));
    }
}
