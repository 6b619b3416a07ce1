#include "platform/FileFinder.h"
#include "platform/FileSystem.h"
#include "platform/FolderEntries.h"

#include "tests/support/TempFolder.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// Names are held one byte a Latin unit, or two bytes a unit where that is
// shorter (mostly Chinese names), and compared as held: each case lists
// names in their order, with names of both kinds side by side.
TEST(FolderEntries, SortsByUnitsWithAsciiCaseIgnoredThenExactly)
{
    const std::u16string longName = u"x" + std::u16string(70000, u'y');
    const std::vector<std::vector<CWString>> cases = {
        { u"", u"A.txt", u"a.txt", u"B.txt", u"b.txt" },
        // "_" lies between the upper and the lower case letters.
        { u"_x", u"Ax", u"ax", u"Bx" },
        { u"ab", u"AB.txt", u"ab.txt", u"aB.txt2", u"abc" },
        // Only ASCII case is ignored.
        { u"z", u"\u00C9", u"\u00E9", u"\uFF21", u"\uFF41" },
        { u"a\u4E2D", u"\u4E2D", u"\u4E2Da", u"\u4E2D\u6587", u"\u4E2D\u6587\u6587\u7AE0" },
        // By UTF-16 units: a character beyond the BMP (a surrogate pair) comes
        // before U+E000, which comes after it in code points.
        { u"\uD7FF", u"\U0001F600", u"\uE000", u"\uFFFD" },
        { u"ab\U0001F600", u"ab\uE000", u"a\U0001F600", u"a\uE000" },
        // A byte that is not UTF-8, escaped as a lone surrogate.
        { u"bad.txt", u"bad\u4E2D.txt", u"bad\xDCFF", u"bad\xDCFF.txt", u"bad\uE000" },
        { u"x", longName, u"y" },
    };
    for (const std::vector<CWString>& sorted : cases) {
        std::vector<CWString> added(sorted.rbegin(), sorted.rend());
        std::rotate(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(added.size() / 2), added.end());
        FolderEntries entries { CWString(u"/in/") };
        for (const CWString& name : added)
            entries.Add(name.Units());
        EXPECT_EQ(NamesOf(entries), added) << "the names are kept as they were added";
        entries.SortNames();
        EXPECT_EQ(NamesOf(entries), sorted);
        EXPECT_EQ(entries.Path(0), CWString(u"/in/") + sorted[0]);
    }
    FolderEntries empty;
    empty.SortNames();
    EXPECT_TRUE(empty.IsEmpty());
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

// Real names of every kind, as the file system gives their bytes, in the
// order of their units; an empty folder is read and lists nothing.
TEST(FolderEntries, FinderSortsRealNamesByTheirUnits)
{
    TempFolder temp;
    for (const char* name : { "\xee\x80\x80.txt", "\xf0\x9f\x98\x80.txt", "\xe4\xb8\xad""a.txt", "\xe4\xb8\xad.txt", "\xc3\x89.txt",
             "z.txt", "Z.txt", "bad\xff.txt", "bad.txt" })
        TempFolder::WriteBytes(PathFromNative(temp.Native() / name), { 'x' });
    fs::create_directory(temp.Native() / "empty");
    const CWString base = temp.Path() + u"/";

    rg_WenJianChaZhaoLei finder;
    ASSERT_TRUE(finder.Start(base, u"*.txt", FindKind::Files));
    EXPECT_EQ(NamesOf(finder.TakeRestIn(base)),
        (std::vector<CWString> { u"bad.txt", u"bad\xDCFF.txt", u"Z.txt", u"z.txt", u"\u00C9.txt", u"\u4E2D.txt",
            u"\u4E2Da.txt", u"\U0001F600.txt", u"\uE000.txt" }));

    EXPECT_TRUE(finder.Start(base + u"empty/", u"*", FindKind::Files));
    EXPECT_TRUE(finder.TakeRestIn(base + u"empty/").IsEmpty());
}

// Bytes read back from a disk are taken for a stored name only where its
// header, its bytes and its units all lie within them: every reader of a
// name takes that for granted.
TEST(FolderEntries, TakesReadBackBytesForANameOnlyWhereItFitsThem)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        // What the header says, and the name when it is one.
        std::optional<size_t> announced;
        std::optional<size_t> record;
    };
    const Case cases[] = {
        { "one byte a unit, more after it", { 0x06, 'a', 'b', 'c', 0x06 }, 4, 4 },
        { "units of two and three bytes", { 0x0A, 0xC3, 0x89, 0xE4, 0xB8, 0xAD }, 6, 6 },
        { "two bytes a unit", { 0x05, 0x2D, 0x4E }, 3, 3 },
        { "an empty name", { 0x00 }, 1, 1 },
        { "no bytes", {}, std::nullopt, std::nullopt },
        { "a header that never ends", { 0xFF, 0xFF, 0xFF }, std::nullopt, std::nullopt },
        { "a size past the bytes", { 0x08, 'a', 'b', 'c' }, 5, std::nullopt },
        { "a last unit cut short by the size", { 0x04, 'a', 0xE4, 0xB8, 0xAD }, 3, std::nullopt },
        { "two-byte units of an odd size", { 0x07, 0x2D, 0x4E, 0x00 }, 4, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckedRecordSize(c.bytes), c.announced) << c.what;
        const std::optional<std::span<const unsigned char>> record = CheckedRecord(c.bytes);
        ASSERT_EQ(record.has_value(), c.record.has_value()) << c.what;
        if (record) {
            EXPECT_EQ(record->data(), c.bytes.data()) << c.what;
            EXPECT_EQ(record->size(), *c.record) << c.what;
        }
    }
}

// Passing over names read back goes by their headers, which must fit the bytes all the way.
TEST(FolderEntries, PassesOverReadBackNamesOnlyWhereEachFitsTheBytes)
{
    // Three names, "ab", "" and "c", then a header giving more bytes than are left.
    const std::vector<unsigned char> bytes = { 0x04, 'a', 'b', 0x00, 0x02, 'c', 0x08, 'd' };
    struct Case {
        size_t offset;
        size_t count;
        std::optional<size_t> start;
    } cases[] = {
        { 0, 0, 0 },
        { 0, 1, 3 },
        { 0, 3, 6 },
        { 3, 2, 6 },
        { 6, 0, 6 },
        { 0, 4, std::nullopt },
        { 6, 1, std::nullopt },
        { 8, 1, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassOverRecords(bytes, c.offset, c.count), c.start) << c.offset << " + " << c.count;
}
