#include "platform/Random.h"
#include "tests/support/HeadlessHost.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <utility>

namespace fs = std::filesystem;

namespace {

const std::initializer_list<Option> kTitleModes = { Option::TitleFileName, Option::TitleTwoFileNames,
    Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
    Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence };

std::vector<uint8_t> Utf8(std::string_view text) { return { text.begin(), text.end() }; }

class RunDriver : public ::testing::Test {
protected:
    RunDriver()
    {
        fs::create_directories(temp.Native() / "in" / "sub");
        TempFolder::WriteBytes(In(u"a.txt"), Utf8("甲文章\r\n"));
        TempFolder::WriteBytes(In(u"b.txt"), Utf8("乙文章\r\n"));
        TempFolder::WriteBytes(In(u"sub/c.txt"), Utf8("丙文章\r\n"));
    }

    CWString In(std::u16string_view relative = u"") const
    {
        return relative.empty() ? temp.Path(u"in") : temp.Path(u"in/" + std::u16string(relative));
    }

    std::vector<CWString> FilesBelow(const CWString& folder) const
    {
        std::vector<CWString> found;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(NativePath(folder), error)) {
            if (entry.is_regular_file())
                found.push_back(PathFromNative(fs::relative(entry.path(), NativePath(folder))));
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    TempFolder temp;
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
};

}

TEST_F(RunDriver, ClickChoosesAFolderRunsAndOffersTheResultFolder)
{
    engine.options.Choose(Option::TitleFolder, kTitleModes);
    host.chosenFolders = { In() };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);

    EXPECT_EQ(engine.options.settingsSaves, 1) << "the settings are saved first";
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].title, CWString(u"选择要聚合的文件所在文件夹\r\n（如果要直接选择文件，请关掉本窗口，在按下Ctrl键时再开始）"));
    EXPECT_EQ(engine.options.DataText(Option::StartAggregate), In()) << "the folder is remembered for the next run";
    EXPECT_EQ(engine.State().progress.BaseFolder, In());
    EXPECT_EQ(FilesBelow(In(u"聚合结果")), std::vector<CWString> { u"in.txt" }) << "one batch, titled after its folder";

    ASSERT_EQ(host.messages.size(), 1u);
    const CWString& summary = host.messages[0].text;
    EXPECT_TRUE(summary.StartsWith(u"已聚合 1 个！用时 ")) << summary.ToUtf8();
    EXPECT_TRUE(summary.EndsWith(u"\r\n确定后可以打开聚合结果所在目录：" + In() + u"/聚合结果")) << summary.ToUtf8();
    EXPECT_EQ(host.messages[0].style, 0x3041u);
    EXPECT_EQ(host.openedAddresses, std::vector<CWString> { In() + u"/聚合结果" });
    EXPECT_EQ(engine.options.Caption(Option::StartAggregate), CWString(u"开始聚合"));
    EXPECT_FALSE(host.topmost);
    ASSERT_FALSE(host.titleHints.empty());
    EXPECT_TRUE(host.titleHints.back().hint.IsEmpty()) << "the window title is restored";
    EXPECT_EQ(engine.options.captionHistory.front(), CWString(u"正在保存配置.."));
}

TEST_F(RunDriver, CtrlKeySwapsFolderBrowserAndOpenFileDialog)
{
    struct Case {
        StartButton button;
        bool ctrl;
        bool filesDialog;
    } cases[] = {
        { StartButton::Aggregate, false, false },
        { StartButton::Aggregate, true, true },
        { StartButton::Split, false, true },
        { StartButton::Split, true, false },
    };
    for (const Case& c : cases) {
        host.dialogs.clear();
        host.keysDown.clear();
        if (c.ctrl)
            host.keysDown.insert(kVirtualKeyControl);
        engine.StartOrStopRun({}, {}, c.button);
        ASSERT_EQ(host.dialogs.size(), 1u);
        EXPECT_EQ(!host.dialogs[0].filter.IsEmpty(), c.filesDialog);
        Option button = c.button == StartButton::Aggregate ? Option::StartAggregate : Option::StartSplit;
        CWString idle = c.button == StartButton::Aggregate ? u"开始聚合" : u"开始分割";
        EXPECT_EQ(engine.options.Caption(button), idle) << "a cancelled choice ends the run quietly";
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.dialogs[0].title, CWString(u"选择要分割的文件所在文件夹"));
}

TEST_F(RunDriver, ChosenFilesRunWithTheirFolderAsBase)
{
    host.chosenFiles = { { In(u"a.txt"), In(u"b.txt") } };
    engine.options.Choose(Option::SingleArticle, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    host.keysDown.insert(kVirtualKeyControl);
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    EXPECT_EQ(host.dialogs[0].filter, CWString(u"支持的文件|*.htm;*.html;*.txt|全部文件|*.*"));
    EXPECT_EQ(engine.State().progress.BaseFolder, In());
    EXPECT_EQ(FilesBelow(In(u"聚合结果")), (std::vector<CWString> { u"a.txt", u"b.txt" }));
    EXPECT_TRUE(host.messages[0].text.StartsWith(u"已聚合 2 个！"));
}

TEST_F(RunDriver, DropOntoTheIdleSplitButtonSplitsWithoutDialog)
{
    engine.options.Set(Option::PartCount, u"2");
    engine.OnFilesDropped(StartButton::Split, 2, 0, In(u"a.txt"));
    EXPECT_TRUE(host.messages.empty()) << "nothing starts before the last item";
    engine.OnFilesDropped(StartButton::Split, 2, 1, In(u"b.txt"));
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(FilesBelow(In(u"分割结果")), (std::vector<CWString> { u"a1.txt", u"a2.txt", u"b1.txt", u"b2.txt" }));
    EXPECT_TRUE(host.messages.at(0).text.StartsWith(u"已分割 4 个！"));
}

TEST_F(RunDriver, DroppedFolderMirrorsBelowItsParent)
{
    engine.options.Check(Option::Recurse);
    engine.options.Choose(Option::SingleArticle, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    engine.OnFilesDropped(StartButton::Aggregate, 1, 0, In());
    EXPECT_EQ(engine.State().progress.BaseFolder, temp.Path());
    EXPECT_EQ(FilesBelow(temp.Path(u"聚合结果")), (std::vector<CWString> { u"in/a.txt", u"in/b.txt", u"in/sub/c.txt" }));
}

TEST_F(RunDriver, StopPressedDuringTheRunEndsItAfterTheCurrentFile)
{
    engine.options.Choose(Option::FixedBatch, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    engine.options.Set(Option::BatchCount1, u"3");
    engine.options.Set(Option::BatchCount2, u"3");
    int pumps = 0;
    host.onPump = [&] {
        if (++pumps == 2) // inside the run, after the first article
            engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    };
    host.chosenFolders = { In() };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);

    EXPECT_NE(std::find(engine.options.captionHistory.begin(), engine.options.captionHistory.end(), CWString(u"正在停止")),
        engine.options.captionHistory.end());
    // The batch under way was cut short: it is dropped with the folders it
    // made, and a.txt stays; b.txt was never read.
    EXPECT_FALSE(fs::exists(NativePath(In(u"聚合结果"))));
    EXPECT_EQ(FilesBelow(In()), (std::vector<CWString> { u"a.txt", u"b.txt", u"sub/c.txt" }));
    EXPECT_TRUE(host.messages.at(0).text.StartsWith(u"已聚合 0 个！"));
    EXPECT_FALSE(engine.State().batch.OutputFile.IsOpen());
    EXPECT_EQ(engine.State().progress.StopRequested, 0);
    EXPECT_EQ(engine.Walk.StopFlag, 0);
    EXPECT_EQ(engine.options.Caption(Option::StartAggregate), CWString(u"开始聚合"));
}

TEST_F(RunDriver, StopAtTheRunsFirstPumpEndsItBeforeAnyInput)
{
    // The first thing a run does is pump messages: a stop press (or a window
    // close) landing there is the earliest stop a user can make.
    struct Case {
        const char* name;
        StartButton button;
        bool dropped;
        bool close;
    } cases[] = {
        { "aggregation click, stop press", StartButton::Aggregate, false, false },
        { "split drop, stop press", StartButton::Split, true, false },
        { "aggregation drop, window closed", StartButton::Aggregate, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(NativePath(In(u"聚合结果")));
        fs::remove_all(NativePath(In(u"分割结果")));
        host.dialogs.clear();
        host.messages.clear();
        host.chosenFolders = { In() };
        bool first = true;
        host.onPump = [&] {
            if (!std::exchange(first, false))
                return;
            if (c.close)
                engine.StopWithoutSummary();
            else
                engine.StartOrStopRun({}, {}, c.button);
        };
        if (c.dropped)
            engine.OnFilesDropped(c.button, 1, 0, In(u"a.txt"));
        else
            engine.StartOrStopRun({}, {}, c.button);
        host.onPump = nullptr;

        EXPECT_FALSE(first);
        EXPECT_FALSE(fs::exists(NativePath(In(u"聚合结果"))));
        EXPECT_FALSE(fs::exists(NativePath(In(u"分割结果"))));
        EXPECT_EQ(FilesBelow(In()), (std::vector<CWString> { u"a.txt", u"b.txt", u"sub/c.txt" }));
        EXPECT_TRUE(host.dialogs.empty()) << "a stopped run asks for no input";
        EXPECT_TRUE(host.messages.empty()) << "nothing was run, so nothing is summed up";
        EXPECT_EQ(engine.State().progress.StopRequested, 0);
        EXPECT_EQ(engine.Walk.StopFlag, 0);
        Option button = c.button == StartButton::Aggregate ? Option::StartAggregate : Option::StartSplit;
        CWString idle = c.button == StartButton::Aggregate ? u"开始聚合" : u"开始分割";
        EXPECT_EQ(engine.options.Caption(button), idle);
    }

    // The next run is not stopped by the last one's stop.
    host.chosenFolders = { In() };
    engine.options.Choose(Option::TitleFolder, kTitleModes);
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    EXPECT_EQ(FilesBelow(In(u"聚合结果")), std::vector<CWString> { u"in.txt" });
}

TEST_F(RunDriver, TheOtherStartButtonNeitherStartsNorStopsAnActiveRun)
{
    host.onPump = [&] { engine.StartOrStopRun({}, {}, StartButton::Split); };
    host.chosenFolders = { In() };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    EXPECT_EQ(engine.options.Caption(Option::StartSplit), CWString(u"开始分割"));
    EXPECT_EQ(host.dialogs.size(), 1u) << "no second run asked for inputs";
    EXPECT_FALSE(fs::exists(NativePath(In(u"分割结果"))));
    EXPECT_TRUE(host.messages.at(0).text.StartsWith(u"已聚合 1 个！"));
}

TEST_F(RunDriver, ASecondDropDuringARunDoesNotDisturbIt)
{
    engine.options.Choose(Option::SingleArticle, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    bool dropped = false;
    host.onPump = [&] {
        if (!dropped) {
            dropped = true;
            // The first item of another drop refills the drop lists.
            engine.OnFilesDropped(StartButton::Split, 2, 0, In(u"sub/c.txt"));
        }
    };
    engine.OnFilesDropped(StartButton::Aggregate, 2, 0, In(u"a.txt"));
    engine.OnFilesDropped(StartButton::Aggregate, 2, 1, In(u"b.txt"));
    EXPECT_EQ(FilesBelow(In(u"聚合结果")), (std::vector<CWString> { u"a.txt", u"b.txt" }));
}

TEST_F(RunDriver, KeywordStageAsksBeforeAggregatingTheGroups)
{
    TempFolder::WriteBytes(In(u"北京大学简介.txt"), Utf8("正文\r\n"));
    engine.options.Check(Option::KeywordAggregation);
    engine.options.SetDataText(Option::Keywords, u"北京\r\n北京大学\r\n");
    engine.options.Choose(Option::TitleFolder, kTitleModes);

    host.chosenFolders = { In() };
    host.answers = { MessageAnswer::Cancel };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    ASSERT_EQ(host.messages.size(), 1u) << "declining the question shows no summary";
    EXPECT_TRUE(host.messages[0].text.StartsWith(u"关键词归类已经完成，耗时用时 "));
    EXPECT_EQ(host.messages[0].style, MessageStyle::OkCancel | MessageStyle::IconQuestion);
    EXPECT_EQ(engine.State().keywords.Keywords.Items(), (std::vector<CWString> { u"北京大学", u"北京" }));
    EXPECT_FALSE(fs::exists(NativePath(In(u"聚合结果"))));
    EXPECT_EQ(engine.options.Caption(Option::StartAggregate), CWString(u"开始聚合"));

    host.messages.clear();
    host.chosenFolders = { In() };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    EXPECT_EQ(FilesBelow(In(u"聚合结果")),
        (std::vector<CWString> { u"北京大学/北京大学.txt", u"没有关键词/没有关键词.txt" })) << "the keyword names the folder and the title";
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(host.messages[1].text.StartsWith(u"已聚合 2 个！"));
}

TEST_F(RunDriver, ACloseDuringKeywordGroupingEndsTheRunWithoutAskingOrAggregating)
{
    engine.options.Check(Option::KeywordAggregation);
    engine.options.SetDataText(Option::Keywords, u"甲\r\n乙\r\n");
    // Were the question shown, it would be answered yes.
    host.answers = { MessageAnswer::Ok };
    host.chosenFolders = { In() };
    int pumps = 0;
    host.onPump = [&] {
        if (++pumps == 3) // inside the grouping walk, after its first file
            engine.StopWithoutSummary();
    };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    host.onPump = nullptr;

    EXPECT_TRUE(host.messages.empty()) << "neither the question nor a summary";
    EXPECT_FALSE(fs::exists(NativePath(In(u"聚合结果"))));
    EXPECT_EQ(FilesBelow(In()), (std::vector<CWString> { u"a.txt", u"b.txt", u"sub/c.txt" }));
    EXPECT_FALSE(engine.ActiveRun());
    EXPECT_EQ(engine.State().progress.StopRequested, 0);
    EXPECT_EQ(engine.options.Caption(Option::StartAggregate), CWString(u"开始聚合"));

    // The next run asks its question again.
    host.chosenFolders = { In() };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_TRUE(host.messages[0].text.StartsWith(u"关键词归类已经完成"));
    EXPECT_TRUE(fs::exists(NativePath(In(u"聚合结果"))));
}

TEST_F(RunDriver, EncodingListsAreReadAtRunStart)
{
    engine.options.Set(Option::InputEncoding, u"-1");
    engine.options.Set(Option::OutputEncoding, u"9");
    host.chosenFolders = { In() };
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    EXPECT_EQ(engine.State().encodings.InputEncodingName, CWString());
    EXPECT_EQ(engine.State().encodings.OutputEncodingName, CWString(u"UTF-16BE"));
}

TEST_F(RunDriver, NoOutputLandsOnAnInputDroppedFromAResultFolder)
{
    fs::create_directories(temp.Native() / "in" / "聚合结果");
    TempFolder::WriteBytes(In(u"聚合结果/a.txt"), Utf8("旧结果，也是输入\r\n"));
    engine.options.Choose(Option::SingleArticle, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    engine.options.Check(Option::DeleteOriginals);
    engine.OnFilesDropped(StartButton::Aggregate, 2, 0, In(u"a.txt"));
    engine.OnFilesDropped(StartButton::Aggregate, 2, 1, In(u"聚合结果/a.txt"));

    // Both inputs end up whole in the backup folder; neither was overwritten by an output.
    EXPECT_EQ(TempFolder::ReadBytes(In(u"原文件备份/a.txt")), Utf8("甲文章\r\n"));
    EXPECT_EQ(TempFolder::ReadBytes(In(u"原文件备份/聚合结果/a.txt")), Utf8("旧结果，也是输入\r\n"));
    EXPECT_TRUE(host.messages.at(0).text.StartsWith(u"已聚合 2 个！"));
}

TEST_F(RunDriver, FileOrderChangedDuringAListTakesEveryFileOnce)
{
    // Each article names itself once, so the batch shows how often each was taken.
    constexpr int kFiles = 24;
    std::vector<CWString> files;
    for (int i = 0; i < kFiles; ++i) {
        CWString path = In(u"list/" + CWString::FromInt(i) + u".txt");
        fs::create_directories(NativePath(path).parent_path());
        TempFolder::WriteBytes(path, Utf8("<" + std::to_string(i) + ">\r\n"));
        files.push_back(path);
    }
    for (bool randomAtStart : { false, true }) {
        SCOPED_TRACE(randomAtStart ? "random order at the start" : "list order at the start");
        fs::remove_all(NativePath(In(u"聚合结果")));
        fs::remove_all(NativePath(In(u"原文件备份")));
        engine.options.Check(Option::RandomFileOrder, randomAtStart);
        engine.options.Check(Option::DeleteOriginals);
        engine.options.Choose(Option::WholeFolder, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
        engine.options.Choose(Option::TitleFolder, kTitleModes);
        int pumps = 0;
        host.onPump = [&] {
            if (++pumps % 3 == 0)
                engine.options.Check(Option::RandomFileOrder, !engine.options.IsChecked(Option::RandomFileOrder));
        };
        host.keysDown.insert(kVirtualKeyControl);
        host.chosenFiles = { files };
        engine.StartOrStopRun({}, {}, StartButton::Aggregate);

        const std::vector<uint8_t> batch = TempFolder::ReadBytes(In(u"list/聚合结果/list.txt"));
        const std::string text(batch.begin(), batch.end());
        for (int i = 0; i < kFiles; ++i) {
            const std::string mark = "<" + std::to_string(i) + ">";
            size_t taken = 0;
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
                ++taken;
            EXPECT_EQ(taken, 1u) << mark;
            EXPECT_TRUE(fs::exists(NativePath(In(u"list/原文件备份/" + CWString::FromInt(i) + u".txt")))) << mark;
            EXPECT_FALSE(fs::exists(NativePath(files[static_cast<size_t>(i)]))) << mark << " was left behind";
        }
        // The inputs go back for the next case.
        for (int i = 0; i < kFiles; ++i)
            fs::rename(NativePath(In(u"list/原文件备份/" + CWString::FromInt(i) + u".txt")),
                NativePath(files[static_cast<size_t>(i)]));
        fs::remove_all(NativePath(In(u"list/聚合结果")));
    }
}
