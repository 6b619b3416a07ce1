#include "engine/ArticleEngine.h"
#include "tests/support/HeadlessHost.h"
#include "platform/Random.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kArticles = 10;

// Where a run is cut short: at a message pump (after that many articles),
// or by the system in the middle of the write that takes any file past
// that many bytes.
struct KillPoint {
    int pump = 0;
    rlim_t fileBytes = RLIM_INFINITY;
};

Bytes Article(int number)
{
    std::string text;
    for (int line = 0; line < 40; ++line)
        text += "<p>第" + std::to_string(number) + "篇，第" + std::to_string(line) + "段：春天的故事从这里开始。</p>\r\n";
    return Bytes(text.begin(), text.end());
}

std::string Name(int number) { return "a" + std::to_string(number) + ".txt"; }

// Every regular file below the folder, by its path relative to it.
std::map<std::string, Bytes> FilesBelow(const fs::path& folder)
{
    std::map<std::string, Bytes> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = TempFolder::ReadBytes(PathFromNative(entry.path()));
    }
    return files;
}

bool IsHidden(const std::string& relative) { return fs::path(relative).filename().string().front() == '.'; }

// Batches of three titled by folder and number, with a navigation block, a
// back paragraph and the inputs moved to the backup: a run that renames its
// batches, inserts into them and moves its inputs.
void Aggregate(const fs::path& root, const KillPoint& kill)
{
    HeadlessHost host;
    ScopedHost installed(host);
    TestEngine engine;
    PlatformSrand(7);
    engine.SetMode(StartButton::Aggregate);
    engine.State().progress.BaseFolder = PathFromNative(root / "in");
    MemoryOptions& options = engine.options;
    options.Choose(Option::FixedBatch, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    options.Set(Option::BatchCount1, u"3");
    options.Set(Option::BatchCount2, u"3");
    options.Choose(Option::TitleFolderSequence, { Option::TitleFileName, Option::TitleFolder, Option::TitleFolderSequence });
    options.Check(Option::InsertNavigation);
    options.Check(Option::DeleteOriginals);
    engine.State().navigation.BackParagraphs.Add(u"完");
    int pumps = 0;
    host.onPump = [&] {
        if (++pumps == kill.pump)
            ::raise(SIGKILL);
    };
    struct rlimit limit { kill.fileBytes, kill.fileBytes };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < kArticles; ++i)
        engine.AggregateOneFile(PathFromNative(root / "in" / "f" / Name(i)), kArticles, i + 1, CWString());
    engine.FinishOpenBatch();
}

void WriteInputs(const fs::path& root)
{
    fs::create_directories(root / "in" / "f");
    for (int i = 0; i < kArticles; ++i)
        TempFolder::WriteBytes(PathFromNative(root / "in" / "f" / Name(i)), Article(i));
}

// Runs the aggregation in a child process that dies at the kill point; true
// when it died, false when it ran to its end.
bool AggregateInChild(const fs::path& root, const KillPoint& kill)
{
    const pid_t child = ::fork();
    if (child == 0) {
        struct rlimit noCore { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        Aggregate(root, kill);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

}

TEST(InterruptedRun, LeavesOnlyWholeOutputsAndEveryInputInPlaceOrBackedUp)
{
    TempFolder reference;
    WriteInputs(reference.Native());
    ASSERT_FALSE(AggregateInChild(reference.Native(), {}));
    const std::map<std::string, Bytes> whole = FilesBelow(reference.Native() / "in" / "聚合结果");
    ASSERT_EQ(whole.size(), 4u) << "batches of 3, 3, 3 and 1 articles";

    const KillPoint points[] = {
        { .pump = 1 }, // inside the first batch
        { .pump = 3 }, // right after the first batch ended
        { .pump = 5 },
        { .pump = 9 },
        { .fileBytes = 1000 }, // writing the first batch, of about 7.5 KB
        { .fileBytes = 7700 }, // making room for its navigation block
    };
    for (const KillPoint& kill : points) {
        SCOPED_TRACE("pump " + std::to_string(kill.pump) + ", file bytes " + std::to_string(kill.fileBytes));
        TempFolder temp;
        WriteInputs(temp.Native());
        EXPECT_TRUE(AggregateInChild(temp.Native(), kill)) << "the run was cut short";

        for (const auto& [name, bytes] : FilesBelow(temp.Native() / "in" / "聚合结果")) {
            if (IsHidden(name))
                continue;
            auto found = whole.find(name);
            ASSERT_NE(found, whole.end()) << name << " is no output of a finished run";
            EXPECT_EQ(bytes, found->second) << name << " is cut";
        }
        for (int i = 0; i < kArticles; ++i) {
            const fs::path placed = temp.Native() / "in" / "f" / Name(i);
            const fs::path backup = temp.Native() / "in" / "原文件备份" / "f" / Name(i);
            const bool inPlace = fs::exists(placed);
            EXPECT_NE(inPlace, fs::exists(backup)) << Name(i) << " is in one place";
            EXPECT_EQ(TempFolder::ReadBytes(PathFromNative(inPlace ? placed : backup)), Article(i)) << Name(i);
        }
    }
}
