/*
 * Tests what happens to processed originals when DeleteOriginals is checked, in both aggregation
 * and splitting mode: repeated runs over one path, two inputs of one run that mirror to the same
 * backup path, and a symbolic link as input. The Backup fixture owns a temporary folder and a
 * headless host. NewRun builds a fresh engine per run, set to one-article batches and one-line
 * parts. Process hands it a file as a one-file list.
 */
#include "engine/ArticleEngine.h"
#include "tests/support/HeadlessHost.h"
#include "text/PathFunctions.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Utf8(std::string_view text) { return { text.begin(), text.end() }; }

class Backup : public ::testing::Test {
protected:
    CWString Path(std::u16string_view relative) const { return temp.Path(relative); }

    void Write(std::u16string_view relative, const Bytes& bytes) const
    {
        fs::create_directories(NativePath(Path(relative)).parent_path());
        TempFolder::WriteBytes(Path(relative), bytes);
    }

    Bytes Read(std::u16string_view relative) const { return TempFolder::ReadBytes(Path(relative)); }

    // A fresh engine for each run, with "删除原文件" checked.
    std::unique_ptr<TestEngine> NewRun(StartButton mode) const
    {
        // A fresh engine for every run, so anything numbered across runs can come only from files
        // already on disk.
        auto engine = std::make_unique<TestEngine>();
        engine->SetMode(mode);
        engine->State().progress.BaseFolder = Path(u"in");
        engine->options.Check(Option::DeleteOriginals);
        engine->options.Choose(Option::SingleArticle, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
        engine->options.Choose(Option::SplitByLines, { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
                                                         Option::SplitByChars, Option::SplitBySeparator });
        // Equal bounds of 1 give parts of exactly one line.
        engine->options.Set(Option::LineCount1, u"1");
        engine->options.Set(Option::LineCount2, u"1");
        engine->options.Choose(Option::PartNameNumbered,
            { Option::PartNameNumbered, Option::PartNameSentence, Option::PartNameCustom });
        return engine;
    }

    static void Process(TestEngine& engine, StartButton mode, const CWString& file)
    {
        // count 1, index 1: the file is the whole list, so its output is finished within this
        // call.
        if (mode == StartButton::Aggregate)
            engine.AggregateOneFile(file, 1, 1, CWString());
        else
            engine.SplitOneFile(file, 1, 1);
    }

    TempFolder temp;
    HeadlessHost host;
    ScopedHost installed { host };
};

}

TEST_F(Backup, ASecondRunOverASameNamedInputKeepsTheFirstOriginal)
{
    for (StartButton mode : { StartButton::Aggregate, StartButton::Split }) {
        SCOPED_TRACE(mode == StartButton::Aggregate ? "aggregation" : "splitting");
        // Clears in/ between modes, so the second mode starts with no backups from the first.
        fs::remove_all(temp.Native() / "in");
        const Bytes first = Utf8("第一份原文\r\n");
        const Bytes second = Utf8("第二份原文\r\n");
        const Bytes third = Utf8("第三份原文\r\n");
        // Three runs over the same path. The first original keeps a.txt, and the later ones are
        // numbered (2) and (3), never overwriting it.
        for (const Bytes& content : { first, second, third }) {
            Write(u"in/f/a.txt", content);
            Process(*NewRun(mode), mode, Path(u"in/f/a.txt"));
        }
        EXPECT_FALSE(FileExists(Path(u"in/f/a.txt")));
        EXPECT_EQ(Read(u"in/原文件备份/f/a.txt"), first);
        EXPECT_EQ(Read(u"in/原文件备份/f/a (2).txt"), second);
        EXPECT_EQ(Read(u"in/原文件备份/f/a (3).txt"), third);
    }
}

TEST_F(Backup, InputsOfOneRunThatMirrorToOneBackupPathAreBothKept)
{
    // An input from outside the base folder keeps its whole path below the
    // backup folder, which is where an input inside it may mirror too.
    const CWString outside = Path(u"elsewhere/a.txt");
    const CWString relative = outside.Mid(1);
    const CWString inside = Path(u"in/") + relative;
    for (StartButton mode : { StartButton::Split, StartButton::Aggregate }) {
        SCOPED_TRACE(mode == StartButton::Aggregate ? "aggregation" : "splitting");
        fs::remove_all(temp.Native() / "in");
        Write(u"elsewhere/a.txt", Utf8("外面的\r\n"));
        fs::create_directories(NativePath(inside).parent_path());
        TempFolder::WriteBytes(inside, Utf8("里面的\r\n"));
        // One engine for both inputs, so the clash on the backup path happens within a single run.
        auto engine = NewRun(mode);
        Process(*engine, mode, outside);
        Process(*engine, mode, inside);
        const CWString backup = Path(u"in/原文件备份/") + relative;
        EXPECT_EQ(TempFolder::ReadBytes(backup), Utf8("外面的\r\n"));
        EXPECT_EQ(TempFolder::ReadBytes(GetPathDirectory(backup) + u"/a (2).txt"), Utf8("里面的\r\n"));
        EXPECT_FALSE(FileExists(outside));
        EXPECT_FALSE(FileExists(inside));
    }
}

TEST_F(Backup, ALinkedInputStaysAndTheUserLearnsThatLinksAreNotMoved)
{
    for (StartButton mode : { StartButton::Aggregate, StartButton::Split }) {
        SCOPED_TRACE(mode == StartButton::Aggregate ? "aggregation" : "splitting");
        fs::remove_all(temp.Native() / "in");
        fs::remove_all(temp.Native() / "elsewhere");
        Write(u"elsewhere/原文.txt", Utf8("链接指向的原文\r\n"));
        const CWString link = Path(u"in/f/链接.txt");
        fs::create_directories(NativePath(link).parent_path());
        fs::create_symlink(NativePath(Path(u"elsewhere/原文.txt")), NativePath(link));
        host.messages.clear();
        auto engine = NewRun(mode);
        // A whole dropped-file run, which ends with a summary message.
        engine->OnFilesDropped(mode, 1, 0, link);

        // Two messages: the warning that the link was not moved, then the run's summary.
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].text, u"已处理的原文件无法移到“原文件备份”：\r\n" + link
                + u"\r\n原因：是符号链接，链接不会被移走\r\n\r\n它仍在原处，再次运行时会被再次处理。");
        EXPECT_TRUE(host.messages[1].text.StartsWith(mode == StartButton::Aggregate ? u"已聚合 1 个！" : u"已分割 1 个！"))
            << host.messages[1].text.ToUtf8();
        // The link stays a link and still leads to its file.
        EXPECT_TRUE(fs::is_symlink(NativePath(link)));
        EXPECT_EQ(Read(u"in/f/链接.txt"), Utf8("链接指向的原文\r\n"));
        std::error_code error;
        // Counts the entries of a backup folder below in/f. With the error_code form, a folder
        // that does not exist counts as zero entries.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(temp.Native() / "in" / "f" / "原文件备份", error),
                      fs::recursive_directory_iterator()),
            0)
            << "neither the link nor its file in the backup";
    }
}
