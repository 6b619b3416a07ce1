#include "tests/engine/WholeRunTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using InputPlaces = WholeRunTree;

std::string Crlf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The text as "输出编码" UTF-16 writes it from a source without a mark: little
// endian, and without a mark of its own.
std::string Utf16(const std::string& text)
{
    const CWString units = CWString::FromUtf8(text);
    std::string out;
    for (char16_t unit : units.Units()) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

}

// Where a run's inputs lie is known before it places anything: no output
// and no backup of it replaces a file there, nor the file an input links
// to, nor a place the run itself filled; and what the run placed never
// comes back to it as an input, whichever way the walk reaches it. The
// user's files all keep their bytes, and every input is taken once.
TEST_F(InputPlaces, NoPlaceOfAnInputOrOfTheRunsOwnIsReplacedOrReadBack)
{
    const std::string a = Article("a");
    const std::string b = Article("b");
    const std::string inner = Article("inner");
    const std::string a1 = Article("a1");
    const std::string edited = Article("edited");
    const std::string old = Article("old");
    const std::string u16aHead = Utf16(FirstHalf(a));
    const std::string u16aTail = Utf16(SecondHalf(a));
    // One batch per file, run once on "in"; the user then edits its output.
    const auto earlierRunEdited = [&] {
        Write("in/a.txt", a);
        engine.options.Check(Option::Recurse);
        Drop(StartButton::Aggregate, { "in" });
        Write("聚合结果/in/a.txt", edited);
    };
    struct Case {
        const char* label;
        std::function<void()> setUp;
        StartButton button;
        std::vector<std::string> dropped;
        int32_t count;
        Outcome outcome;
        // Every message before the summary, in full.
        std::vector<CWString> told = {};
    };
    const std::vector<Case> cases = {
        { "guard: a plain aggregation replaces the output of an earlier run, as ever",
            [&] {
                Write("in/a.txt", a);
                Write("in/b.txt", b);
                Write("聚合结果/in/a.txt", old);
            },
            StartButton::Aggregate, { "in" }, 2, { { { "聚合结果/in/a.txt", a }, { "聚合结果/in/b.txt", b } }, {} } },
        { "guard: a plain split replaces the parts of an earlier run, as ever",
            [&] {
                Write("in/a.txt", a);
                Write("分割结果/in/a1.txt", old);
            },
            StartButton::Split, { "in" }, 2,
            { { { "分割结果/in/a1.txt", FirstHalf(a) }, { "分割结果/in/a2.txt", SecondHalf(a) } }, {} } },
        // 聚合结果 is dropped itself, so the walk enters it and 聚合结果/in is
        // an input folder from the start.
        { "1: an edited output dropped with its result folder is an input, not a place to fill",
            earlierRunEdited, StartButton::Aggregate, { "in", "聚合结果" }, 2,
            { { { "聚合结果/in/a (2).txt", a }, { "聚合结果/聚合结果", "/" }, { "聚合结果/聚合结果/in", "/" },
                  { "聚合结果/聚合结果/in/a.txt", edited } },
                {} } },
        // A batch titled by its file name asks for the name its provisional
        // place asked for: it keeps the first free number, not the next.
        { "1, titled by the file name: the output takes the first free number",
            [&] {
                earlierRunEdited();
                engine.options.Check(Option::TitleFileName);
            },
            StartButton::Aggregate, { "in", "聚合结果" }, 2,
            { { { "聚合结果/in/a (2).txt", a }, { "聚合结果/聚合结果", "/" }, { "聚合结果/聚合结果/in", "/" },
                  { "聚合结果/聚合结果/in/a.txt", edited } },
                {} } },
        { "2: an edited output whose folder is dropped beside the inputs is an input, not a place to fill",
            earlierRunEdited, StartButton::Aggregate, { "in", "聚合结果/in" }, 2,
            { { { "聚合结果/in/a (2).txt", a }, { "聚合结果/聚合结果", "/" }, { "聚合结果/聚合结果/in", "/" },
                  { "聚合结果/聚合结果/in/a.txt", edited } },
                {} } },
        // The result folder is the dropped one, not below it: its sub-folder
        // in/in holds inputs, and an output of in/in lands in in/in/in,
        // which did not exist when the run began.
        { "3: a result folder that is the input folder places nothing on an input below it, nor reads it back",
            [&] {
                Write("in/a.txt", a);
                Write("in/in/a.txt", inner);
                Link("聚合结果", "in");
                engine.options.Check(Option::Recurse);
            },
            StartButton::Aggregate, { "in" }, 2,
            { { { "in/in/a (2).txt", a }, { "in/in/in", "/" }, { "in/in/in/a.txt", inner } }, {} } },
        // The parts of a.txt are a1.txt and a2.txt: the first meets the source in/in/a1.txt.
        { "4: parts into the input folder below take no source's place and are not split again",
            [&] {
                Write("in/a.txt", a);
                Write("in/in/a1.txt", a1);
                Link("分割结果", "in");
                engine.options.Check(Option::Recurse);
            },
            StartButton::Split, { "in" }, 4,
            { { { "in/in/a1 (2).txt", FirstHalf(a) }, { "in/in/a2.txt", SecondHalf(a) }, { "in/in/in", "/" },
                  { "in/in/in/a11.txt", FirstHalf(a1) }, { "in/in/in/a12.txt", SecondHalf(a1) } },
                {} } },
        { "5: an output led into a dropped folder walked later takes no input's place there",
            [&] {
                Write("in1/a.txt", a);
                Write("in2/a.txt", b);
                Link("聚合结果/in1", "../in2");
            },
            StartButton::Aggregate, { "in1", "in2" }, 2,
            { { { "in2/a (2).txt", a }, { "聚合结果/in2", "/" }, { "聚合结果/in2/a.txt", b } }, {} } },
        // The loose file is taken before the folder is walked; the base is
        // the dropped folder's parent all the same.
        { "6: the output of a dropped file takes no place in a dropped folder",
            [&] {
                Write("in1/a.txt", a);
                Write("in2/a.txt", b);
                Link("聚合结果/in1", "../in2");
            },
            StartButton::Aggregate, { "in1/a.txt", "in2" }, 2,
            { { { "in2/a (2).txt", a }, { "聚合结果/in2", "/" }, { "聚合结果/in2/a.txt", b } }, {} } },
        // in/sub/sub did not exist when the run began: b.txt's backup goes
        // there, and is no input.
        // Every folder below a folder walked with its sub-folders is an
        // input folder, made during the run or not: b's backup place
        // in/sub/sub is one too.
        { "7: a backup place in an input folder below keeps the input, which is taken once",
            [&] {
                Write("in/a.txt", a);
                Write("in/sub/b.txt", b);
                Link("原文件备份/in", "../in/sub");
                engine.options.Check(Option::Recurse);
                engine.options.Check(Option::DeleteOriginals);
            },
            StartButton::Aggregate, { "in" }, 2,
            { { { "聚合结果", "/" }, { "聚合结果/in", "/" }, { "聚合结果/in/a.txt", a }, { "聚合结果/in/sub", "/" },
                  { "聚合结果/in/sub/b.txt", b } },
                {} },
            { u"有 2 个已处理的原文件无法移到“原文件备份”：\r\n" + PathOf("in/a.txt")
                + u"（原因：备份位置是本次运行的输入文件夹）\r\n" + PathOf("in/sub/b.txt")
                + u"（原因：备份位置是本次运行的输入文件夹）\r\n\r\n它们仍在原处，再次运行时会被再次处理。" } },
        { "8: an earlier output linked back as an input is not replaced by its own new output",
            [&] {
                Write("聚合结果/in/a.txt", a);
                Link("in/a.txt", "../聚合结果/in/a.txt");
                engine.options.Check(Option::WinLineBreaks);
            },
            StartButton::Aggregate, { "in" }, 1, { { { "聚合结果/in/a (2).txt", Crlf(a) } }, {} } },
        // Made Windows line breaks, the output would show on store/a.txt
        // even where it gave the same bytes.
        { "9: an output led to the file an input links to does not replace it",
            [&] {
                Write("store/a.txt", a);
                Link("in/a.txt", "../store/a.txt");
                Link("聚合结果/in", "../store");
                engine.options.Check(Option::WinLineBreaks);
            },
            StartButton::Aggregate, { "in" }, 1, { { { "store/a (2).txt", Crlf(a) } }, {} } },
        // Output index 3 is UTF-16: the parts are encoded anew, not copied.
        { "10: the first part of a linked source does not replace the file it links to",
            [&] {
                Write("分割结果/in/a1.txt", a);
                Link("in/a.txt", "../分割结果/in/a1.txt");
                engine.options.Set(Option::OutputEncoding, u"3");
            },
            StartButton::Split, { "in" }, 2,
            { { { "分割结果/in/a1 (2).txt", u16aHead }, { "分割结果/in/a2.txt", u16aTail } }, {} } },
        // Dropped files make "in" the base. Every part is titled "a" (one
        // main title, no separator, no sub title), so a.txt's parts take
        // a.txt and a (2).txt; its backup, through the link, finds both
        // taken and moves to a (3).txt; b.txt's parts must go on from there.
        { "11: parts never replace a backup that this run placed among them",
            [&] {
                Write("in/a.txt", a);
                Write("in/b.txt", b);
                std::filesystem::create_directories(At("in/分割结果"));
                Link("in/原文件备份", "分割结果");
                engine.options.Check(Option::DeleteOriginals);
                engine.options.Set(Option::OutputEncoding, u"3");
                engine.options.Choose(Option::PartNameCustom,
                    { Option::PartNameNumbered, Option::PartNameSentence, Option::PartNameCustom });
                engine.options.Set(Option::SplitMainTitles, u"a");
                engine.options.Set(Option::TitleSeparator, u"");
            },
            StartButton::Split, { "in/a.txt", "in/b.txt" }, 4,
            { { { "in/分割结果/a.txt", u16aHead }, { "in/分割结果/a (2).txt", u16aTail }, { "in/分割结果/a (3).txt", a },
                  { "in/分割结果/a (4).txt", Utf16(FirstHalf(b)) }, { "in/分割结果/a (5).txt", Utf16(SecondHalf(b)) },
                  { "in/分割结果/b.txt", b } },
                { "in/a.txt", "in/b.txt" } } },
        // A backup is a rename, so the file keeps its identity: its second
        // name is still an input of its own.
        { "12: a second name of an input in another dropped folder is an input of its own",
            [&] {
                Write("in1/a.txt", a);
                Write("in2/b.txt", b);
                HardLink("in2/c.txt", "in1/a.txt");
                engine.options.Check(Option::DeleteOriginals);
            },
            StartButton::Aggregate, { "in1", "in2" }, 3,
            { { { "聚合结果/in1/a.txt", a }, { "聚合结果/in2/b.txt", b }, { "聚合结果/in2/c.txt", a },
                  { "原文件备份/in1/a.txt", a }, { "原文件备份/in2/b.txt", b }, { "原文件备份/in2/c.txt", a },
                  { "聚合结果", "/" }, { "聚合结果/in1", "/" }, { "聚合结果/in2", "/" }, { "原文件备份", "/" },
                  { "原文件备份/in1", "/" }, { "原文件备份/in2", "/" } },
                { "in1/a.txt", "in2/b.txt", "in2/c.txt" } } },
        { "12, walked: a second name of an input below is aggregated and backed up too",
            [&] {
                Write("in/a.txt", a);
                HardLink("in/sub/b.txt", "in/a.txt");
                engine.options.Check(Option::Recurse);
                engine.options.Check(Option::DeleteOriginals);
            },
            StartButton::Aggregate, { "in" }, 2,
            { { { "聚合结果/in/a.txt", a }, { "聚合结果/in/sub/b.txt", a }, { "原文件备份/in/a.txt", a },
                  { "原文件备份/in/sub/b.txt", a }, { "聚合结果", "/" }, { "聚合结果/in", "/" },
                  { "聚合结果/in/sub", "/" }, { "原文件备份", "/" }, { "原文件备份/in", "/" },
                  { "原文件备份/in/sub", "/" } },
                { "in/a.txt", "in/sub/b.txt" } } },
        { "12, walked: a second name of an input below is split and backed up too",
            [&] {
                Write("in/a.txt", a);
                HardLink("in/sub/b.txt", "in/a.txt");
                engine.options.Check(Option::Recurse);
                engine.options.Check(Option::DeleteOriginals);
            },
            StartButton::Split, { "in" }, 4,
            { { { "分割结果/in/a1.txt", FirstHalf(a) }, { "分割结果/in/a2.txt", SecondHalf(a) },
                  { "分割结果/in/sub/b1.txt", FirstHalf(a) }, { "分割结果/in/sub/b2.txt", SecondHalf(a) },
                  { "原文件备份/in/a.txt", a }, { "原文件备份/in/sub/b.txt", a }, { "分割结果", "/" },
                  { "分割结果/in", "/" }, { "分割结果/in/sub", "/" }, { "原文件备份", "/" }, { "原文件备份/in", "/" },
                  { "原文件备份/in/sub", "/" } },
                { "in/a.txt", "in/sub/b.txt" } } },
        // The file system gives the new file the number the deleted output
        // freed: it is still the user's, not the run's.
        { "13: an article saved during the run, after the user deleted an output, is an input",
            [&] {
                Write("in/a.txt", a);
                Write("in/sub/b.txt", b);
                engine.options.Check(Option::Recurse);
                host.onPump = [this, inner] {
                    std::error_code gone;
                    if (std::filesystem::remove(At("聚合结果/in/a.txt"), gone))
                        Write("in/sub/new.txt", inner);
                };
            },
            StartButton::Aggregate, { "in" }, 3,
            { { { "in/sub/new.txt", inner }, { "聚合结果/in/sub/b.txt", b }, { "聚合结果/in/sub/new.txt", inner },
                  { "聚合结果", "/" }, { "聚合结果/in", "/" }, { "聚合结果/in/sub", "/" } },
                {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host.onPump = nullptr;
        std::filesystem::remove_all(temp.Native());
        std::filesystem::create_directories(temp.Native());
        ResetOptions();
        c.setUp();
        host.messages.clear();
        const Tree before = Snapshot();
        Drop(c.button, c.dropped);
        std::string shown;
        for (const HeadlessHost::Message& message : host.messages)
            shown += "\n" + message.text.ToUtf8();
        // A case that fails goes on to show the tree it left.
        EXPECT_EQ(host.messages.size(), c.told.size() + 1) << shown;
        for (size_t i = 0; i < c.told.size() && i < host.messages.size(); ++i)
            EXPECT_EQ(host.messages[i].text, c.told[i]);
        ExpectSummaryCounting(c.button, c.count);
        ExpectOutcome(before, Snapshot(), c.outcome);
    }
    host.onPump = nullptr;
}
