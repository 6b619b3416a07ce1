/*
 * Checks that rg_TavenorDouRuYiHangLei splits its Text into one piece per ReadLine call, at the
 * separators that SetSeparators sets in single mode (0) or alternative mode (1). ReadAll drives
 * the reader by reading while Position has not passed LastIndex, so the cases also fix which empty
 * pieces appear. Further tests cover the position fields between calls, a reader used without
 * SetSeparators, and copying, streaming and resetting.
 */
#include "text/LineReader.h"

#include "platform/ObjectStream.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The loop stops once Position passes LastIndex, so a separator at the very end of Text yields no
// trailing empty piece.
std::vector<CWString> ReadAll(std::u16string_view text, std::u16string_view separators, int32_t multi)
{
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = CWString(text);
    reader.SetSeparators(CWString(separators), multi);
    std::vector<CWString> pieces;
    CWString piece;
    while (reader.Position <= reader.LastIndex) {
        reader.ReadLine(piece);
        pieces.push_back(piece);
    }
    // One read past the end checks that exhaustion is no error, since the reader keeps giving
    // empty pieces.
    reader.ReadLine(piece);
    EXPECT_TRUE(piece.IsEmpty()) << "an exhausted reader gives empty texts";
    return pieces;
}

using Pieces = std::vector<CWString>;

}

TEST(LineReader, SeparatorsAndModes)
{
    struct Case {
        std::u16string_view text;
        std::u16string_view separators;
        int32_t multi;
        Pieces expected;
    };
    // In mode 0 the separator is one literal string, searched forward without overlap, so "--"
    // leaves "-3" of "1--2---3"; empty separators split at CR, LF or CRLF. In mode 1 the string is
    // a list of alternatives split at '|' and trimmed of spaces, and empty alternatives split
    // nothing. Where two alternatives match at one place, the one listed first wins. CR and LF
    // each end a piece alone, so CRLF leaves an empty piece.
    const Case cases[] = {
        { u"", u"", 0, {} },
        { u"a\r\nb\r\n", u"", 0, { u"a", u"b" } },
        { u"a\r\nb\nc\r\n\r\nd", u"\r\n", 0, { u"a", u"b\nc", u"", u"d" } },
        { u"a\rb\r", u"", 0, { u"a", u"b" } },
        { u"a\nb\n\nc", u"", 0, { u"a", u"b", u"", u"c" } },
        { u"abc", u"", 0, { u"abc" } },
        { u"#a##b", u"#", 0, { u"", u"a", u"", u"b" } },
        { u"1--2---3", u"--", 0, { u"1", u"2", u"-3" } },
        { u"1y2x3", u"x|y", 1, { u"1", u"2", u"3" } },
        { u"xab", u"ab|a", 1, { u"x" } },
        { u"xaby", u"a|ab", 1, { u"x", u"by" } },
        { u"1y2x3", u" x | y ", 1, { u"1", u"2", u"3" } },
        { u"1y2x3", u"|", 1, { u"1y2x3" } },
        { u"1 y2", u"  ", 1, { u"1 y2" } },
        { u"a\r\nb", u"", 1, { u"a", u"", u"b" } },
        { u"a\nb\rc", u"\r\n", 1, { u"a", u"b", u"c" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.text, c.separators, c.multi), c.expected) << CWString(c.text).ToUtf8() << " / " << CWString(c.separators).ToUtf8();
}

TEST(LineReader, StateBetweenCalls)
{
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = CWString(u"ab|cd");
    reader.SetSeparators(CWString(u"|"), 0);
    // LastIndex is the index of the last unit, 4 for five units, and -1 for empty Text.
    EXPECT_EQ(reader.LastIndex, 4);
    EXPECT_EQ(reader.SeparatorLength, 1);
    CWString piece;
    reader.ReadLine(piece);
    EXPECT_EQ(piece, CWString(u"ab"));
    // FoundIndex points at the separator that was found and Position just past it, where the next
    // read starts.
    EXPECT_EQ(reader.FoundIndex, 2);
    EXPECT_EQ(reader.Position, 3);

    // A new SetSeparators starts again at the beginning.
    reader.SetSeparators(CWString(u"c"), 0);
    reader.ReadLine(piece);
    EXPECT_EQ(piece, CWString(u"ab|"));
    reader.ReadLine(piece);
    EXPECT_EQ(piece, CWString(u"d"));
    // With no separator left, FoundIndex is the length of Text (5), one past LastIndex.
    EXPECT_EQ(reader.FoundIndex, 5);
    EXPECT_GT(reader.Position, reader.LastIndex);

    rg_TavenorDouRuYiHangLei empty;
    empty.SetSeparators(CWString(), 0);
    EXPECT_EQ(empty.LastIndex, -1);
    EXPECT_EQ(empty.Separator, CWString(u"\n"));
}

TEST(LineReader, UnpreparedReaderStillEnds)
{
    // Reading without SetSeparators must not spin on an empty separator.
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = CWString(u"abc");
    reader.LastIndex = 2;
    CWString piece;
    reader.ReadLine(piece);
    EXPECT_EQ(piece, CWString(u"abc"));
    EXPECT_GT(reader.Position, reader.LastIndex);
}

TEST(LineReader, FrameCopiesAndStreamsAllTenFields)
{
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = CWString(u"x|y");
    reader.SpareText = CWString(u"spare");
    reader.SetSeparators(CWString(u"|"), 1);
    CWString piece;
    reader.ReadLine(piece);

    // After a read, both Clone and a stream round trip must reproduce the whole state, including
    // the read position.
    auto clone = reader.Clone();
    EXPECT_TRUE(clone->IsEqual(reader));

    CObjectStream stream;
    reader.SaveToStream(stream);
    rg_TavenorDouRuYiHangLei loaded;
    stream.Rewind();
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(loaded.IsEqual(reader));
    EXPECT_EQ(loaded.Separators, reader.Separators);

    loaded.Reset();
    EXPECT_TRUE(loaded.IsEqual(rg_TavenorDouRuYiHangLei()));
    EXPECT_EQ(rg_TavenorDouRuYiHangLei::ClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorDouRuYiHangLei");
}
