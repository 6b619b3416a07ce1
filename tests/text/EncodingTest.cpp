/*
 * Exercises the text-encoding helpers: guessing an encoding from marks, zero bytes and UTF-8
 * shape, the code page table, byte-order marks by name, and EncodeText and DecodeText, which
 * upper-case the name argument in place and pick a converter from it. The ANSI cases assume the
 * system code page named gbk, where 中 is D6 D0. Text ends at its first zero unit, and malformed
 * input becomes replacement or default characters without losing what follows. The last test runs
 * the converters on four threads at once.
 */
#include "platform/CByteBuffer.h"
#include "platform/Utf8.h"
#include "text/Encoding.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const CByteBuffer& buffer)
{
    return buffer.Vector();
}

// An empty buffer marked as a null object; used as an out buffer, it receives the bytes while
// EncodeText also returns them.
CByteBuffer Placeholder()
{
    CByteBuffer placeholder;
    placeholder.SetNullObject(true);
    return placeholder;
}

// CJK, ASCII, a character beyond U+FFFF and CR LF.
const CWString kMixedText = u"中文标题 ABC 123\r\n第二段😀結束。\r\n";

}

TEST(Encoding, DetectTextEncodingOfMarksZerosAndUtf8)
{
    // Without a mark, in these cases a zero as the first of two bytes gives UTF-16BE and any other
    // zero in the first two gives UTF-16. A lone zero, an empty buffer or a cut-off UTF-8 mark
    // falls to gbk. GBK pairs that happen to form UTF-8 sequences read as UTF-8.
    struct Case {
        Bytes bytes;
        const char16_t* name;
        int32_t markLength;
    } cases[] = {
        { { 0xEF, 0xBB, 0xBF, 0x41 }, u"UTF-8", 3 },
        { { 0xFF, 0xFE, 0x41, 0x00 }, u"UTF-16", 2 },
        { { 0xFE, 0xFF, 0x00, 0x41 }, u"UTF-16BE", 2 },
        { { 0xFF, 0xFE }, u"UTF-16", 2 },
        { { 0x41, 0x00, 0x42, 0x00 }, u"UTF-16", 0 },
        { { 0x00, 0x41 }, u"UTF-16BE", 0 },
        { { 0x00, 0x00 }, u"UTF-16", 0 },
        { { 'a', 'b', 'c' }, u"gbk", 0 },
        { { 0x00 }, u"gbk", 0 },
        { {}, u"gbk", 0 },
        { { 0xEF, 0xBB }, u"gbk", 0 },
        { { 0xE4, 0xB8, 0xAD }, u"UTF-8", 0 },
        // 联通 in GBK: two byte pairs of the UTF-8 two-byte form.
        { { 0xC1, 0xAA, 0xCD, 0xA8 }, u"UTF-8", 0 },
        // 中文 in GBK.
        { { 0xD6, 0xD0, 0xCE, 0xC4 }, u"gbk", 0 },
        { { 0xF0, 0x9F, 0x98, 0x80, 0xF0, 0x9F, 0x98, 0x81 }, u"gbk", 0 },
        { { 0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87, 0x80 }, u"UTF-8", 0 },
        { { 0xE4, 0xB8, 0xAD, 0x80 }, u"gbk", 0 },
        { { 'a', 0xC3, 0xA9 }, u"UTF-8", 0 },
        { { 'a', 0xC0, 0x80 }, u"UTF-8", 0 },
    };
    for (const Case& c : cases) {
        // Starting at -1 makes each case prove that DetectTextEncoding wrote the length, zero
        // included.
        int32_t markLength = -1;
        EXPECT_EQ(DetectTextEncoding(CByteBuffer(c.bytes), markLength), CWString(c.name)) << testing::PrintToString(c.bytes);
        EXPECT_EQ(markLength, c.markLength) << testing::PrintToString(c.bytes);
    }
}

// LooksLikeUtf8 weighs well-formed multibyte sequences against stray bytes. Two sequences outweigh
// one stray 0xFF but not three. A cut-off sequence counts as nothing, E0 80 80 passes as a
// sequence, and ASCII alone, however long, gives 0.
TEST(Encoding, LooksLikeUtf8CountsSequencesAgainstStrayBytes)
{
    Bytes longAscii(20, 'x');
    Bytes cjkAfterAscii = longAscii;
    cjkAfterAscii.insert(cjkAfterAscii.end(), { 0xE4, 0xB8, 0xAD });
    Bytes strayAfterAscii(8, 'x');
    strayAfterAscii.push_back(0x80);
    struct Case {
        Bytes bytes;
        int32_t expected;
    } cases[] = {
        { {}, 0 },
        { longAscii, 0 },
        { cjkAfterAscii, 1 },
        { strayAfterAscii, 0 },
        { { 0xE4, 0xB8 }, 0 },
        { { 0xC3, 0xA9 }, 1 },
        { { 0xE0, 0x80, 0x80 }, 1 },
        { { 0xE4, 0xB8, 0xAD, 0xE4, 0xB8, 0xAD, 0xFF, 0xFE, 0xFD }, 0 },
        { { 0xE4, 0xB8, 0xAD, 0xE4, 0xB8, 0xAD, 0xFF }, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeUtf8(CByteBuffer(c.bytes)), c.expected) << testing::PrintToString(c.bytes);
}

TEST(Encoding, CodePageTableRowsAndLookups)
{
    // The table is one string of rows like "code,name,description" separated by CR LF. Its fixed
    // length of 920 units and 32 separators make any edit to the table show up here.
    EXPECT_EQ(CodePageTable.Length(), 920);
    EXPECT_TRUE(CodePageTable.StartsWith(u"\r\n708,ASMO-708,"));
    EXPECT_TRUE(CodePageTable.EndsWith(u"65001,utf-8,Unicode (UTF-8) \r\n"));
    CWString rows = CodePageTable;
    EXPECT_EQ(rows.ReplaceText(u"\r\n", u""), 32);

    // For each charset present, the lookup works both ways. Code pages not in the table, zero and
    // negatives give an empty name, and the reverse check is skipped for them.
    struct Case {
        int32_t codePage;
        const char16_t* charset;
    } cases[] = {
        { 936, u"gbk" }, { 950, u"big5" }, { 708, u"ASMO-708" }, { 65001, u"utf-8" }, { 1252, u"iso-8859-1" },
        { 1254, u"iso-8859-9" }, { 38598, u"iso-8859-8-i" }, { 437, u"" }, { 0, u"" }, { -936, u"" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharsetNameForCodePage(c.codePage), CWString(c.charset)) << c.codePage;
        if (*c.charset) {
            EXPECT_EQ(CodePageForCharsetName(c.charset), c.codePage);
        }
    }
    // The reverse lookup ignores ASCII case but matches whole names only: a name with its
    // description, a prefix or the empty name gives 0.
    EXPECT_EQ(CodePageForCharsetName(u"GBK"), 936);
    EXPECT_EQ(CodePageForCharsetName(u"gbk,简体中文 (GB2312)"), 0);
    EXPECT_EQ(CodePageForCharsetName(u"iso-8859"), 0);
    EXPECT_EQ(CodePageForCharsetName(u""), 0);
}

TEST(Encoding, BomForEncodingByUpperCasedName)
{
    // A mark comes only when wanted is nonzero and the name, in any ASCII case, is UTF-8, UTF-16,
    // UTF-16LE or UTF-16BE. A wanted of 2 acts like 1.
    struct Case {
        const char16_t* name;
        int32_t wanted;
        Bytes mark;
    } cases[] = {
        { u"UTF-8", 1, { 0xEF, 0xBB, 0xBF } },
        { u"utf-8", 2, { 0xEF, 0xBB, 0xBF } },
        { u"UTF-16", 1, { 0xFF, 0xFE } },
        { u"utf-16le", 1, { 0xFF, 0xFE } },
        { u"UTF-16BE", 1, { 0xFE, 0xFF } },
        { u"UTF-8", 0, {} },
        { u"ANSI", 1, {} },
        { u"UTF8", 1, {} },
        { u"", 1, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesOf(BomForEncoding(c.name, c.wanted)), c.mark) << CWString(c.name).ToUtf8();
}

TEST(Encoding, EncodeTextUpperCasesTheNameAndPicksTheEncoding)
{
    // The empty name, ANSI and GBK2312 (the names the Aliases reader calls Ansi) go to the ANSI
    // code page. The UTF names go to their own forms. Any other name, BIG5 or UTF8 alike, gives
    // little-endian UTF-16.
    struct Case {
        const char16_t* name;
        const char16_t* upperName;
        Bytes bytes;
    } cases[] = {
        { u"utf-16be", u"UTF-16BE", { 0x4E, 0x2D, 0x00, 'A' } },
        { u"", u"", { 0xD6, 0xD0, 'A' } },
        { u"ansi", u"ANSI", { 0xD6, 0xD0, 'A' } },
        { u"gbk2312", u"GBK2312", { 0xD6, 0xD0, 'A' } },
        { u"Utf-8", u"UTF-8", { 0xE4, 0xB8, 0xAD, 'A' } },
        { u"utf-16le", u"UTF-16LE", { 0x2D, 0x4E, 'A', 0x00 } },
        { u"big5", u"BIG5", { 0x2D, 0x4E, 'A', 0x00 } },
        // Only the file functions rename "UTF8"; here it is a name like any other.
        { u"utf8", u"UTF8", { 0x2D, 0x4E, 'A', 0x00 } },
    };
    for (const Case& c : cases) {
        CWString name = c.name;
        EXPECT_EQ(BytesOf(EncodeText(u"中A", name)), c.bytes) << name.ToUtf8();
        EXPECT_EQ(name, CWString(c.upperName));
    }
}

TEST(Encoding, OptionalOutputsOfEncodeAndDecode)
{
    CWString name = u"UTF-8";
    CByteBuffer out;
    EXPECT_TRUE(EncodeText(u"文", name, &out).IsEmpty()) << "the bytes go to the out buffer only";
    EXPECT_EQ(BytesOf(out), (Bytes { 0xE6, 0x96, 0x87 }));

    // A null-object out buffer takes the bytes, the return value carries them too, and the buffer
    // keeps its null mark.
    CByteBuffer placeholder = Placeholder();
    EXPECT_EQ(BytesOf(EncodeText(u"文", name, &placeholder)), (Bytes { 0xE6, 0x96, 0x87 }));
    EXPECT_EQ(BytesOf(placeholder), (Bytes { 0xE6, 0x96, 0x87 }));
    EXPECT_TRUE(placeholder.IsNullObject());

    // DecodeText with an out string returns an empty string. Like EncodeText, it upper-cases a
    // lower-case name in place.
    CWString text;
    EXPECT_EQ(DecodeText(out, name, &text), CWString());
    EXPECT_EQ(text, CWString(u"文"));
    CWString lower = u"utf-8";
    EXPECT_EQ(DecodeText(out, lower), CWString(u"文"));
    EXPECT_EQ(lower, CWString(u"UTF-8"));
}

TEST(Encoding, RoundTripIsExactForEveryEncoding)
{
    // The unknown name round-trips because it encodes and decodes as UTF-16LE, surrogate pair
    // included.
    for (const char16_t* encoding : { u"UTF-8", u"UTF-16", u"UTF-16LE", u"UTF-16BE", u"x-unknown" }) {
        CWString name = encoding;
        CByteBuffer bytes = EncodeText(kMixedText, name);
        EXPECT_EQ(DecodeText(bytes, name), kMixedText) << name.ToUtf8();
    }
    CWString ansiText = u"中文标题 ABC 123\r\n第二段，結束。€·\r\n";
    for (const char16_t* encoding : { u"ANSI", u"GBK", u"" }) {
        CWString name = encoding;
        EXPECT_EQ(DecodeText(EncodeText(ansiText, name), name), ansiText) << name.ToUtf8();
    }
}

TEST(Encoding, AnsiCodePageSubstitutesTheDefaultCharacter)
{
    CWString ansi = u"ANSI";
    EXPECT_EQ(BytesOf(EncodeText(u"a😀b", ansi)), (Bytes { 'a', '?', '?', 'b' })) << "one ? per code unit";
    EXPECT_EQ(BytesOf(EncodeText(CWString(u"a\xD800" u"b"), ansi)), (Bytes { 'a', '?', 'b' }));
    // ก has no byte in this code page and becomes ?, while € is the single byte 0x80.
    EXPECT_EQ(BytesOf(EncodeText(u"ก€", ansi)), (Bytes { '?', 0x80 }));

    // A lead whose trail is out of range becomes ?, and the trail is then read on its own, as with
    // 81 20 giving "? ". A lead at the end also becomes ?. A zero byte ends the text, even right
    // after a lead.
    struct Case {
        Bytes bytes;
        const char16_t* text;
    } cases[] = {
        { { 0xC1, 0xAA, 0xCD, 0xA8 }, u"联通" },
        { { 0x80, 0xFF }, u"€\xF8F5" },
        { { 0x81, 0x20, 'A' }, u"? A" },
        { { 'A', 0x81 }, u"A?" },
        { { 'A', 0x81, 0x00, 'B' }, u"A?" },
        { { 'A', 0x00, 0xD6, 0xD0 }, u"A" },
        { { 0xD6, 0xD0, 0xA1, 0x7F, 0xCE, 0xC4 }, u"中?\x7F文" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(CByteBuffer(c.bytes), ansi), CWString(c.text)) << testing::PrintToString(c.bytes);
}

TEST(Encoding, EveryDoubleByteCharacterOfTheAnsiCodePageRoundTrips)
{
    int32_t mapped = 0;
    // Every lead 0x81 to 0xFE meets every trail 0x40 to 0xFE except 0x7F. Each pair must decode to
    // one unit, and each that is not ? must encode back to the same two bytes.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            Bytes pair { static_cast<uint8_t>(lead), static_cast<uint8_t>(trail) };
            CWString text = AnsiBytesToText(pair);
            ASSERT_EQ(text.Length(), 1) << testing::PrintToString(pair);
            if (text[0] == u'?')
                continue;
            ++mapped;
            EXPECT_EQ(BytesOf(TextToAnsiBytes(text)), pair) << testing::PrintToString(pair);
        }
    }
    // Since the round trip skips pairs that decode to ?, this floor keeps a converter that maps
    // almost nothing from passing.
    EXPECT_GT(mapped, 21000);
}

TEST(Encoding, TextEndsAtItsFirstZeroUnit)
{
    // Encoding stops at the zero, so "ab" is 2 bytes in ANSI and UTF-8 and 4 in either UTF-16
    // order. In decoding, only a zero pair ends UTF-16, not a lone zero byte.
    CWString withZero(u"ab\0cd", 5);
    for (const char16_t* encoding : { u"ANSI", u"UTF-8", u"UTF-16", u"UTF-16BE" }) {
        CWString name = encoding;
        CByteBuffer bytes = EncodeText(withZero, name);
        EXPECT_EQ(DecodeText(bytes, name), CWString(u"ab")) << name.ToUtf8();
        EXPECT_EQ(bytes.Size(), name == u"UTF-16" || name == u"UTF-16BE" ? 4 : 2) << name.ToUtf8();
    }
    CWString utf8 = u"UTF-8";
    EXPECT_EQ(DecodeText(CByteBuffer { 'a', 0, 'b' }, utf8), CWString(u"a"));
    CWString utf16 = u"UTF-16";
    EXPECT_EQ(DecodeText(CByteBuffer { 'a', 0, 0, 0, 'b', 0 }, utf16), CWString(u"a"));
}

TEST(Encoding, MalformedBytesDecodeWithoutLosingTheRest)
{
    // UTF-16 keeps each whole unit, lone surrogates too, and a last odd 'B' still comes out as B.
    // UTF-8 gives one U+FFFD for each maximal invalid run and goes on: one for a cut sequence and
    // three for an encoded surrogate. A UTF-8 mark read as text stays U+FEFF.
    struct Case {
        const char16_t* name;
        Bytes bytes;
        std::u16string text;
    } cases[] = {
        { u"UTF-16", { 'A', 0, 'B' }, u"AB" },
        { u"UTF-16", { 'A', 0, 0 }, u"A" },
        { u"UTF-16BE", { 0, 'A', 0 }, u"A" },
        { u"UTF-16", { 0x00, 0xD8, 'A', 0 }, u"\xD800" u"A" },
        { u"UTF-16BE", { 0xDC, 0x00, 0, 'A' }, u"\xDC00" u"A" },
        { u"UTF-8", { 0xE4, 0xB8, 'A' }, u"\xFFFD" u"A" },
        { u"UTF-8", { 'A', 0xE4, 0xB8 }, u"A\xFFFD" },
        { u"UTF-8", { 0xED, 0xA0, 0x80, 'A' }, u"\xFFFD\xFFFD\xFFFD" u"A" },
        { u"UTF-8", { 0xF0, 0x9F, 0x98, 'A' }, u"\xFFFD" u"A" },
        { u"UTF-8", { 0xC0, 0xAF, 0xFF, 'A' }, u"\xFFFD\xFFFD\xFFFD" u"A" },
        { u"UTF-8", { 0xEF, 0xBB, 0xBF, 'A' }, u"\xFEFF" u"A" },
    };
    for (const Case& c : cases) {
        CWString name = c.name;
        EXPECT_EQ(DecodeText(CByteBuffer(c.bytes), name), CWString(c.text)) << testing::PrintToString(c.bytes);
    }
    CWString utf8 = u"UTF-8";
    // Each lone surrogate, low or high, becomes EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_EQ(BytesOf(EncodeText(CWString(u"a\xDC00" u"b\xD800"), utf8)), (Bytes { 'a', 0xEF, 0xBF, 0xBD, 'b', 0xEF, 0xBF, 0xBD }));
}

// Windows' UTF-8 converter replaces each maximal invalid subsequence, as the platform decoder does.
TEST(Encoding, Utf8DecodingAgreesWithThePlatformDecoder)
{
    std::string samples[] = {
        "\xE4\xB8\xAD\xE6\x96", "\x80\x80\xC2", "\xF4\x90\x80\x80", "\xF0\x90\x80\x80\x80", "\xE0\x9F\xBF",
        "\xC1\xBF\xF5\xF8\x88\x80\x80\x80", "\xED\x9F\xBF\xED\xB0\x80", "ab\xE2\x82\xACz",
    };
    for (const std::string& sample : samples) {
        Bytes bytes(sample.begin(), sample.end());
        EXPECT_EQ(Utf8BytesToText(bytes), CWString(DecodeUtf8(sample))) << testing::PrintToString(bytes);
    }
}

TEST(Encoding, SwapBytePairs)
{
    // With 0 the result is a swapped copy, and with 1 the argument itself is swapped. An odd last
    // byte comes out as zero, and the length stays three.
    CByteBuffer bytes { 0x41, 0x00, 0x42 };
    EXPECT_EQ(BytesOf(SwapBytePairs(bytes, 0)), (Bytes { 0x00, 0x41, 0x00 }));
    EXPECT_EQ(BytesOf(bytes), (Bytes { 0x41, 0x00, 0x42 })) << "the argument stays as it was";
    SwapBytePairs(bytes, 1);
    EXPECT_EQ(BytesOf(bytes), (Bytes { 0x00, 0x41, 0x00 }));
    CByteBuffer even { 1, 2, 3, 4 };
    SwapBytePairsInPlace(even);
    EXPECT_EQ(BytesOf(even), (Bytes { 2, 1, 4, 3 }));
    CByteBuffer empty;
    SwapBytePairsInPlace(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Encoding, IsItemInListComparesTrimmedPiecesExactly)
{
    // The list is split at any separator character, and spaces and tabs are trimmed from each
    // piece. The item itself is not trimmed and is compared case for case. An empty item gives 0
    // even next to an empty piece.
    struct Case {
        const char16_t* item;
        const char16_t* list;
        const char16_t* separators;
        int32_t expected;
    } cases[] = {
        { u"UTF-8", u"GBK|UTF-8|UTF-16", u"|", 1 },
        { u"GBK", u"GBK|UTF-8", u"|", 1 },
        { u"UTF-8", u"GBK| UTF-8 \t|", u"|", 1 },
        { u"utf-8", u"GBK|UTF-8", u"|", 0 },
        { u" UTF-8", u"GBK| UTF-8", u"|", 0 },
        { u"", u"GBK||UTF-8", u"|", 0 },
        { u"UTF", u"GBK|UTF-8", u"|", 0 },
        { u"b", u"a,b;c", u",;", 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsItemInList(c.item, c.list, c.separators), c.expected) << CWString(c.item).ToUtf8();
}

TEST(Encoding, InPlaceConvertersReplaceTheirArgument)
{
    // The zero after A ends the text, so B is lost in the first step, and the chain back to ANSI
    // ends as D6 D0 41.
    CByteBuffer ansi { 0xD6, 0xD0, 'A', 0x00, 'B' };
    AnsiToUtf16InPlace(ansi);
    EXPECT_EQ(BytesOf(ansi), (Bytes { 0x2D, 0x4E, 'A', 0 }));
    Utf16ToUtf8InPlace(ansi);
    EXPECT_EQ(BytesOf(ansi), (Bytes { 0xE4, 0xB8, 0xAD, 'A' }));
    Utf8ToUtf16InPlace(ansi);
    EXPECT_EQ(BytesOf(ansi), (Bytes { 0x2D, 0x4E, 'A', 0 }));
    Utf16ToAnsiInPlace(ansi);
    EXPECT_EQ(BytesOf(ansi), (Bytes { 0xD6, 0xD0, 'A' }));

    CByteBuffer leadingZero { 0x00, 'A' };
    AnsiToUtf16InPlace(leadingZero);
    EXPECT_TRUE(leadingZero.IsEmpty());
    CByteBuffer empty;
    Utf8ToUtf16InPlace(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Encoding, ConvertersWorkOnSeveralThreadsAtOnce)
{
    CWString ansiText = u"中文标题 ABC，結束。\r\n";
    // Each thread writes only its own flag, so the flags need no lock. Each thread keeps its own
    // name strings, because the calls write to the name they get, and stops at its first mismatch.
    auto work = [&](bool& ok) {
        ok = true;
        for (int i = 0; i < 200 && ok; ++i) {
            CWString ansi = u"ANSI";
            CWString utf8 = u"UTF-8";
            ok = DecodeText(EncodeText(ansiText, ansi), ansi) == ansiText
                && DecodeText(EncodeText(kMixedText, utf8), utf8) == kMixedText;
        }
    };
    bool results[4] = {};
    std::vector<std::thread> threads;
    for (bool& ok : results)
        threads.emplace_back(work, std::ref(ok));
    for (std::thread& thread : threads)
        thread.join();
    for (bool ok : results)
        EXPECT_TRUE(ok);
}
