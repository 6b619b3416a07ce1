/*
 * Tests SpooledText, which gathers UTF-16 text under a unit bound and spills what goes past it to
 * a scratch file in the folder given to Restart. A text is built with its bound, then restarted in
 * a folder before any text is appended. ReadBack walks ForEachPiece and checks that pieces come
 * back in order, never empty and never split inside a surrogate pair. The tests cover reading back
 * across the bound without losing anything, Clear, splitting into items across pieces, and how a
 * failed write is reported and later cleared.
 */
#include "engine/SpooledText.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Joins every piece in order and can record each piece's length. The joined text is returned even
// when ForEachPiece fails, because EXPECT_TRUE only records the failure.
std::u16string ReadBack(SpooledText& text, std::vector<size_t>* pieceSizes = nullptr)
{
    std::u16string all;
    EXPECT_TRUE(text.ForEachPiece([&](std::u16string_view piece) {
        EXPECT_FALSE(piece.empty());
        // A piece that ends on a high surrogate means the pair's low half was pushed into the next
        // piece.
        EXPECT_FALSE(IsHighSurrogate(piece.back())) << "a surrogate pair was parted";
        all.append(piece);
        if (pieceSizes)
            pieceSizes->push_back(piece.size());
    }));
    return all;
}

}

TEST(SpooledText, ReadsBackWhatWasAppendedInOrderAcrossTheBound)
{
    TempFolder temp;
    // 𠀀 is a surrogate pair: with a bound of 5 units some pairs straddle a spill.
    const std::u16string pair = u"𠀀";
    struct Case {
        const char* what;
        std::vector<std::u16string> appended;
    } cases[] = {
        { "nothing", {} },
        { "below the bound", { u"ab", u"c" } },
        { "many spills", { u"0123456789", u"abc", u"", u"defghijklmnopqrstuvwxyz" } },
        { "pairs across spills", { u"a" + pair + pair, pair + u"b", pair + pair + pair + pair + u"c" } },
        { "a pair at the very end", { u"abcd" + pair } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh text with a bound of 5 units in the same scratch folder.
        SpooledText text(5);
        text.Restart(temp.Path());
        std::u16string expected;
        for (const std::u16string& piece : c.appended) {
            text += piece;
            expected += piece;
        }
        // In "many spills" the empty append sits among non-empty ones, so the text still reports
        // itself as non-empty.
        EXPECT_EQ(text.IsEmpty(), expected.empty());
        std::vector<size_t> sizes;
        EXPECT_EQ(ReadBack(text, &sizes), expected);
        // 6 leaves room for one unit over the bound of 5.
        for (size_t size : sizes)
            EXPECT_LE(size, 6u) << "pieces stay near the bound";
        // Reading back leaves the text as it was, open for more.
        text += u"+";
        EXPECT_EQ(ReadBack(text), expected + u"+");
        text.Clear();
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_EQ(ReadBack(text), u"");
        text += u"again, past the bound";
        EXPECT_EQ(ReadBack(text), u"again, past the bound");
        EXPECT_EQ(text.Error(), 0);
    }
    // The loop has destroyed every text by now, and the folder must hold no entries.
    EXPECT_TRUE(std::filesystem::is_empty(temp.Native())) << "the scratch file has no name";
}

TEST(SpooledText, ItemsComeBackWholeWhateverThePieces)
{
    TempFolder temp;
    // With a bound of 3, most items straddle pieces. "/a/first.txt" alone is 12 units.
    SpooledText text(3);
    text.Restart(temp.Path());
    const std::vector<CWString> items { u"/a/first.txt", u"", u"/b/第二.txt", u"c" };
    for (const CWString& item : items) {
        text += item;
        // The length is given explicitly because a u"\0" literal read as a C string would be
        // empty.
        text += std::u16string_view(u"\0", 1);
    }
    std::vector<CWString> back;
    // The empty second item must come back as an empty item. Two separators in a row therefore
    // count as an empty item and are not skipped.
    EXPECT_TRUE(text.ForEachItem(u'\0', [&](const CWString& item) { back.push_back(item); }));
    EXPECT_EQ(back, items);
}

TEST(SpooledText, AScratchFileThatCannotBeWrittenIsReportedNotReadBack)
{
    TempFolder temp;
    SpooledText text(4);
    // The folder "missing/folder" is never created under the temp folder.
    text.Restart(temp.Path(u"missing/folder"));
    text += u"ab";
    EXPECT_EQ(text.Error(), 0) << "below the bound nothing is written";
    // Appending "cdef" to "ab" makes 6 units, which passes the bound of 4, so a write is attempted
    // and fails.
    text += u"cdef";
    EXPECT_NE(text.Error(), 0);
    EXPECT_FALSE(text.ForEachPiece([](std::u16string_view) { }));
    // The text read back is "cdef" alone, so Restart also drops the "ab" appended before the
    // failure.
    text.Restart(temp.Path());
    EXPECT_EQ(text.Error(), 0) << "a new start forgets the failure";
    text += u"cdef";
    EXPECT_EQ(ReadBack(text), u"cdef");
}
