#include "platform/FileFinder.h"
#include "platform/FileSystem.h"
#include "platform/FolderEntries.h"

#include "tests/support/TempFolder.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<CWString> NamesOf(const FolderEntries& entries)
{
    std::vector<CWString> names;
    for (int32_t i = 0; i < entries.Count(); ++i)
        names.emplace_back(entries.Name(i));
    return names;
}

}

TEST(FolderEntries, NamesAndPathsComeBackAsAdded)
{
    struct Case {
        const char16_t* base;
        std::vector<CWString> names;
    };
    const Case cases[] = {
        { u"/in/", { u"a.txt", u"", u"中文 名.htm", u"x" } },
        { u"", { u"/one/a.txt", u"/two/b.txt" } },
        { u"/in/", {} },
    };
    for (const Case& c : cases) {
        FolderEntries entries { CWString(c.base) };
        for (const CWString& name : c.names)
            entries.Add(name.Units());
        EXPECT_EQ(entries.Count(), static_cast<int32_t>(c.names.size()));
        EXPECT_EQ(entries.IsEmpty(), c.names.empty());
        EXPECT_EQ(NamesOf(entries), c.names);
        std::vector<CWString> paths;
        for (const CWString& name : c.names)
            paths.push_back(CWString(c.base) + name);
        EXPECT_EQ(entries.Paths().Items(), paths);
        std::vector<CWString> iterated(entries.begin(), entries.end());
        EXPECT_EQ(iterated, paths);
        EXPECT_EQ(FolderEntries::FromPaths(paths).Paths().Items(), paths) << "under no folder the names are the paths";
        EXPECT_EQ(FolderEntries::Rebased(entries, u"/b/").Base(), CWString(u"/b/"));
    }
}

TEST(FolderEntries, RemovingTheLastLeavesTheOthersWhole)
{
    FolderEntries entries { CWString(u"/f/") };
    entries.RemoveLast();
    for (const char16_t* name : { u"first", u"second", u"third" })
        entries.Add(name);
    entries.RemoveLast();
    entries.Add(u"fourth");
    EXPECT_EQ(NamesOf(entries), (std::vector<CWString> { u"first", u"second", u"fourth" }));
    entries.RemoveLast();
    entries.RemoveLast();
    entries.RemoveLast();
    EXPECT_TRUE(entries.IsEmpty());
    EXPECT_EQ(entries.Units(), 0u);
}

// The finder's listing handed over whole or after some names were taken:
// the same sorted names, undecodable bytes kept as escaped.
TEST(FolderEntries, FinderHandsOverItsSortedNames)
{
    TempFolder temp;
    for (const char* name : { "b.txt", "A.txt", "a.txt", "c.TXT", "bad\xff.txt", "中.txt", ".hidden.txt", "other.htm" })
        TempFolder::WriteBytes(PathFromNative(temp.Native() / name), { 'x' });
    const CWString base = temp.Path() + u"/";

    rg_WenJianChaZhaoLei finder;
    ASSERT_TRUE(finder.Start(base, u"*.txt", FindKind::Files));
    const std::vector<CWString> all = finder.TakeRest();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], CWString(u"A.txt")) << "case ties go by code unit";
    EXPECT_EQ(all[1], CWString(u"a.txt"));
    EXPECT_EQ(PathFromNative(temp.Native() / "bad\xff.txt"), base + all[3]);

    finder.Start(base, u"*.txt", FindKind::Files);
    const FolderEntries whole = finder.TakeRestIn(base);
    EXPECT_EQ(whole.Base(), base);
    EXPECT_EQ(NamesOf(whole), all);
    EXPECT_TRUE(finder.FindNext().IsEmpty()) << "the search is over once handed over";

    finder.Start(base, u"*.txt", FindKind::Files);
    EXPECT_EQ(finder.FindNext(), all[0]);
    EXPECT_EQ(finder.FindNext(), all[1]);
    const FolderEntries rest = finder.TakeRestIn(base);
    EXPECT_EQ(NamesOf(rest), std::vector<CWString>(all.begin() + 2, all.end()));
    EXPECT_TRUE(finder.TakeRestIn(base).IsEmpty());
}
