#include "platform/PlacedTogether.h"

#include "tests/support/RenameFaults.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every entry of the folder, hidden ones too: a file with its bytes, a
// link with what it links to, a folder as "/".
std::map<std::string, std::string> Entries(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "/";
        } else {
            const Bytes bytes = TempFolder::ReadBytes(PathFromNative(entry.path()));
            entries[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return entries;
}

// Stages each named text as a complete file in the folder.
void Stage(FilesPlacedTogether& files, const fs::path& folder, const std::map<std::string, std::string>& texts)
{
    for (const auto& [name, text] : texts) {
        StagedFile file;
        file.Begin(PathFromNative(folder));
        file.Write(Text(text));
        ASSERT_TRUE(files.Add(file, PathFromNative(folder / name)));
    }
}

}

TEST(FilesPlacedTogether, AllOrNone)
{
    // What the folder held before: a file, a read-only one, a link to a
    // file outside it, one to nothing, and a folder in the way of one target
    // or none. A link at a target's name is replaced like a file, and what
    // it links to is never written.
    TempFolder temp;
    const fs::path out = temp.Native() / "out";
    // Whether the file system swaps names, and whether a folder is in the way.
    const std::pair<bool, bool> cases[] = { { true, false }, { true, true }, { false, false }, { false, true } };
    for (const auto& [swaps, folderInTheWay] : cases) {
        SCOPED_TRACE(folderInTheWay ? "a folder in the way" : "every target free");
        SCOPED_TRACE(swaps ? "a file system that swaps names" : "one that cannot");
        const int refusedBefore = ScopedNoExchange::Refused();
        std::unique_ptr<ScopedNoExchange> noExchange = swaps ? nullptr : std::make_unique<ScopedNoExchange>();
        fs::remove_all(out);
        fs::create_directories(out);
        TempFolder::WriteBytes(PathFromNative(out / "a.txt"), Text("old a"));
        TempFolder::WriteBytes(PathFromNative(out / "r.txt"), Text("old r"));
        ::chmod((out / "r.txt").c_str(), 0444);
        TempFolder::WriteBytes(temp.Path(u"mine.txt"), Text("mine"));
        fs::create_symlink(temp.Native() / "mine.txt", out / "l.txt");
        fs::create_symlink("gone.txt", out / "d.txt");
        if (folderInTheWay)
            fs::create_directories(out / "z.txt" / "kept");
        const auto before = Entries(out);

        FilesPlacedTogether files;
        Stage(files, out, { { "a.txt", "new a" }, { "b.txt", "new b" }, { "d.txt", "new d" }, { "l.txt", "new l" },
                              { "r.txt", "new r" }, { "z.txt", "new z" } });
        EXPECT_EQ(files.Count(), 6u);
        EXPECT_EQ(Entries(out).size(), before.size() + 6) << "the new files wait hidden";

        if (folderInTheWay) {
            EXPECT_FALSE(files.PlaceAll());
            EXPECT_EQ(ScopedNoExchange::Refused() > refusedBefore, !swaps);
            EXPECT_EQ(files.FailedTarget(), PathFromNative(out / "z.txt"));
            EXPECT_EQ(files.Error(), EISDIR);
            EXPECT_EQ(files.Count(), 6u) << "the files still wait";
            EXPECT_TRUE(files.TargetsNotPutBack().empty());
            files.Drop();
            EXPECT_EQ(Entries(out), before) << "every target holds what it held, and nothing hidden is left";
            EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"mine.txt")), Text("mine"));
            continue;
        }
        ASSERT_TRUE(files.PlaceAll());
        EXPECT_EQ(ScopedNoExchange::Refused() > refusedBefore, !swaps);
        EXPECT_EQ(Entries(out), (std::map<std::string, std::string> { { "a.txt", "new a" }, { "b.txt", "new b" },
                                    { "d.txt", "new d" }, { "l.txt", "new l" }, { "r.txt", "new r" },
                                    { "z.txt", "new z" } }));
        EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"mine.txt")), Text("mine")) << "the link went, its file stays";
        EXPECT_FALSE(fs::exists(temp.Native() / "gone.txt"));
        struct stat info {};
        ASSERT_EQ(::stat((out / "r.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0444u) << "the permissions of the file it replaced";
        EXPECT_EQ(files.Count(), 0u);
    }
}

TEST(FilesPlacedTogether, WhatCannotBePutBackIsKeptAndNamed)
{
    // Two earlier files, a free name and a folder at the fourth name: the
    // fourth fails, and a dying disk fails the renames of one target from
    // some point on. What that target held stays under the hidden name that
    // is reported, through the drop and after; nothing of the failed placing
    // stays at its name.
    struct Case {
        const char* label;
        bool swaps;
        const char* dying;
        // Renames of it that still go through.
        int spared;
        const char* failedTarget;
        int error;
        // Whether it held a file, now kept under a hidden name.
        bool kept;
    };
    const Case cases[] = {
        { "the swap back fails", true, "c.txt", 1, "z.txt", EISDIR, true },
        { "the file and the set-aside one both cannot go back", false, "c.txt", 2, "z.txt", EISDIR, true },
        { "the set-aside one cannot go back", false, "c.txt", 3, "z.txt", EISDIR, true },
        { "the file cannot take its place, nor the set-aside one its own", false, "c.txt", 1, "c.txt", EIO, true },
        { "a file that replaced nothing cannot go back", true, "n.txt", 1, "z.txt", EISDIR, false },
        { "the same without swapping", false, "n.txt", 1, "z.txt", EISDIR, false },
    };
    TempFolder temp;
    const fs::path out = temp.Native() / "out";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(out);
        fs::create_directories(out / "z.txt");
        TempFolder::WriteBytes(PathFromNative(out / "a.txt"), Text("old a"));
        TempFolder::WriteBytes(PathFromNative(out / "c.txt"), Text("old c"));
        auto expected = Entries(out);
        std::unique_ptr<ScopedNoExchange> noExchange = c.swaps ? nullptr : std::make_unique<ScopedNoExchange>();
        std::vector<FilesPlacedTogether::NotPutBack> notPutBack;
        {
            FilesPlacedTogether files;
            Stage(files, out,
                { { "a.txt", "new a" }, { "c.txt", "new c" }, { "n.txt", "new n" }, { "z.txt", "new z" } });
            ScopedRenameFault dying(PathFromNative(out / c.dying), c.spared);
            const int failuresBefore = ScopedRenameFault::Failures();
            EXPECT_FALSE(files.PlaceAll());
            EXPECT_GT(ScopedRenameFault::Failures(), failuresBefore);
            EXPECT_EQ(files.FailedTarget(), PathFromNative(out / c.failedTarget));
            EXPECT_EQ(files.Error(), c.error);
            notPutBack = files.TargetsNotPutBack();
            files.Drop();
        }

        if (!c.kept) {
            EXPECT_TRUE(notPutBack.empty());
            EXPECT_EQ(Entries(out), expected) << "the new file is gone from its name, and nothing hidden is left";
            continue;
        }
        ASSERT_EQ(notPutBack.size(), 1u);
        EXPECT_EQ(notPutBack[0].target, PathFromNative(out / "c.txt"));
        EXPECT_EQ(notPutBack[0].error, EIO);
        const fs::path keptAt = NativePath(notPutBack[0].keptAt);
        EXPECT_EQ(keptAt.parent_path(), out);
        EXPECT_EQ(keptAt.filename().string().rfind(".lumaset-", 0), 0u) << keptAt;
        expected.erase("c.txt");
        expected[keptAt.filename().string()] = "old c";
        EXPECT_EQ(Entries(out), expected) << "what c.txt held is kept, hidden; no part of the failed placing is left";
    }
}

TEST(FilesPlacedTogether, DroppedFilesLeaveNothing)
{
    TempFolder temp;
    const fs::path out = temp.Native() / "out";
    fs::create_directories(out);
    TempFolder::WriteBytes(PathFromNative(out / "a.txt"), Text("old a"));
    {
        FilesPlacedTogether files;
        Stage(files, out, { { "a.txt", "new a" }, { "b.txt", "new b" } });
    }
    EXPECT_EQ(Entries(out), (std::map<std::string, std::string> { { "a.txt", "old a" } }));
}
