/*
 * Checks how result paths and user texts become file names: MirroredPath places an input path
 * under a result folder inside the base folder, and SafePathComponent turns any text into one
 * component. The file also checks the clamping of encoding-list indexes, and that the option table
 * keeps its keys unique and its defaults.
 */
#include "engine/ArticleEngine.h"
#include "engine/OutputPaths.h"
#include "text/PathFunctions.h"

#include "tests/support/MemoryOptions.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

// Paths are compared by whole components. /d/input is not inside /d/in, so its full path, d/input,
// is mirrored from the root. Leading dots and spaces are removed from each name, and a name made
// only of dots becomes "_".
TEST(OutputPaths, MirrorsBelowTheBaseFolderByWholeComponents)
{
    struct Case {
        const char16_t* base;
        const char16_t* path;
        const char16_t* mirrored;
    } cases[] = {
        { u"/d/in", u"/d/in/a/x.txt", u"/d/in/聚合结果/a/x.txt" },
        { u"/d/in/", u"/d/in/x.txt", u"/d/in/聚合结果/x.txt" },
        // A sibling folder that merely starts with the base's name is outside it.
        { u"/d/in", u"/d/input/x.txt", u"/d/in/聚合结果/d/input/x.txt" },
        { u"/d/in", u"/e/x.txt", u"/d/in/聚合结果/e/x.txt" },
        { u"/", u"/x.txt", u"/聚合结果/x.txt" },
        { u"/d", u"/d/in/d/x.txt", u"/d/聚合结果/in/d/x.txt" },
        // No name the program places is hidden, nor left empty.
        { u"/d/in", u"/d/in/.drafts/. x.txt", u"/d/in/聚合结果/drafts/x.txt" },
        { u"/d/in", u"/home/u/.cache/.../x.txt", u"/d/in/聚合结果/home/u/cache/_/x.txt" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MirroredPath(c.base, c.path, kAggregateResultFolder), CWString(c.mirrored)) << CWString(c.path).ToUtf8();
}

// Holds even for an input that already lies inside the result folder.
TEST(OutputPaths, MirroredPathNeverEqualsTheInput)
{
    for (const char16_t* path : { u"/d/in/x.txt", u"/d/in/聚合结果/x.txt", u"/elsewhere/x.txt" })
        EXPECT_NE(MirroredPath(u"/d/in", path, kAggregateResultFolder), CWString(path));
}

// Each text, including empty, dot-only, slash-bearing and control-bearing ones, must come back
// non-empty, with no leading dot, no slash and no unit below 0x20.
TEST(OutputPaths, UserTextsBecomeOneSafeComponent)
{
    for (const char16_t* text : { u"..", u".", u"", u"a/b", u"/etc/passwd", u"a\x01" u"b", u".hidden", u". . ." }) {
        CWString safe = SafePathComponent(text);
        EXPECT_FALSE(safe.IsEmpty());
        EXPECT_FALSE(safe.StartsWith(u".")) << safe.ToUtf8() << ": a folder the user cannot see";
        EXPECT_EQ(safe.Find(u"/"), -1) << safe.ToUtf8();
        for (char16_t unit : safe.Units())
            EXPECT_GE(unit, 0x20);
    }
}

// Input indexes outside the list, and index 5 for raw input, give an empty encoding. Output index
// 9 is clamped to the last entry, the same as index 4.
TEST(EngineOptions, EncodingListsClampTheirIndex)
{
    EXPECT_EQ(InputEncodingForIndex(-1), CWString());
    EXPECT_EQ(InputEncodingForIndex(3), CWString(u"UTF-16"));
    EXPECT_EQ(InputEncodingForIndex(5), CWString()) << "raw input reads no encoding";
    EXPECT_EQ(InputEncodingForIndex(9), CWString());
    EXPECT_EQ(OutputEncodingForIndex(4), CWString(u"UTF-16BE"));
    EXPECT_EQ(OutputEncodingForIndex(9), CWString(u"UTF-16BE"));
}

// Each (section, key) pair appears once, except for edit boxes, which may repeat a pair. A fresh
// MemoryOptions then shows the defaults, such as 50 for the extract ratio and index 1 for the size
// unit.
TEST(EngineOptions, TableHoldsEverySavedKeyOnce)
{
    std::set<std::pair<std::u16string_view, std::u16string_view>> seen;
    for (const OptionInfo& info : AllOptions()) {
        bool editBoxOfSameCaption = info.kind == OptionKind::EditBox;
        auto key = std::make_pair(info.section, info.key);
        EXPECT_TRUE(seen.insert(key).second || editBoxOfSameCaption) << CWString(info.key).ToUtf8();
    }
    MemoryOptions options;
    EXPECT_TRUE(options.IsChecked(Option::WholeFolder));
    EXPECT_EQ(options.Number(Option::ExtractRatio), 50);
    EXPECT_EQ(options.Number(Option::MinSentenceLength), 0);
    EXPECT_EQ(options.SelectedIndex(Option::SizeUnit), 1);
    EXPECT_EQ(options.Caption(Option::StartSplit), CWString(u"开始分割"));
}
