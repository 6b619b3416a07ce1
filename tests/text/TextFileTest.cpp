/*
 * Tests the charset layer. ConvertCharset rewrites a byte buffer in place from one named charset
 * to another after dropping a given count of leading bytes, and it may rename the caller's name
 * variables. ReadTextFile and DecodeTextFile decode a file by a given name or by detection, and
 * report whether a byte-order mark was skipped. WriteTextFile encodes a text, optionally after a
 * mark, and creates missing folders. Expected bytes come from EncodeText through Encoded, round
 * trips tie writing to reading, and the last test ties DecodeTextFileBytes to DecodeTextFile.
 */
#include "platform/CByteBuffer.h"
#include "platform/TextOps.h"
#include "text/Encoding.h"
#include "text/TextFile.h"

#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(Bytes head, const CByteBuffer& tail)
{
    head.insert(head.end(), tail.Vector().begin(), tail.Vector().end());
    return head;
}

CByteBuffer Encoded(const CWString& text, const char16_t* encoding)
{
    CWString name = encoding;
    return EncodeText(text, name);
}

// kArticle holds an emoji, a surrogate pair, and is used with Unicode encodings only. kAnsiArticle
// has a full-width comma in its place and is the text used with ANSI and gbk; kBig5Article is the
// one used with big5.
const CWString kArticle = u"中文标题 ABC 123\r\n第二段😀結束。\r\n";
const CWString kAnsiArticle = u"中文标题 ABC 123\r\n第二段，結束。\r\n";
const CWString kBig5Article = u"繁體中文 ABC 123\r\n第二段，結束。\r\n";

}

TEST(TextFile, ConvertCharsetWithSkipOnly)
{
    // The names differ only in case, so after the two-byte skip nothing is converted. UTF-16 is
    // taken as little-endian, so converting from UTF-16BE swaps each unit's two bytes after the
    // skip: 4E 2D becomes 2D 4E.
    CByteBuffer bytes { 0xFF, 0xFE, 'A', 0 };
    CWString from = u"UTF-16";
    CWString to = u"utf-16";
    ConvertCharset(bytes, from, to, 2);
    EXPECT_EQ(bytes.Vector(), (Bytes { 'A', 0 }));

    CByteBuffer bigEndian { 0xFE, 0xFF, 0x4E, 0x2D, 0, 'A' };
    from = u"UTF-16BE";
    to = u"UTF-16";
    ConvertCharset(bigEndian, from, to, 2);
    EXPECT_EQ(bigEndian.Vector(), (Bytes { 0x2D, 0x4E, 'A', 0 }));
}

TEST(TextFile, ConvertCharsetRenamesAnsiAndUtf8InTheCallersVariables)
{
    // "ansi" becomes "GBK" and "utf8" becomes "UTF-8" in the caller's variables. In the second
    // call only the source name is renamed and the target "gbk" stays. Since the two names then
    // agree apart from case, the bytes are left alone.
    CByteBuffer bytes { 0xD6, 0xD0, 'A' };
    CWString from = u"ansi";
    CWString to = u"utf8";
    ConvertCharset(bytes, from, to, 0);
    EXPECT_EQ(from, CWString(u"GBK"));
    EXPECT_EQ(to, CWString(u"UTF-8"));
    EXPECT_EQ(bytes.Vector(), (Bytes { 0xE4, 0xB8, 0xAD, 'A' }));

    CWString same = u"Ansi";
    CWString gbk = u"gbk";
    CByteBuffer unchanged { 0xD6, 0xD0 };
    ConvertCharset(unchanged, same, gbk, 0);
    EXPECT_EQ(same, CWString(u"GBK"));
    EXPECT_EQ(gbk, CWString(u"gbk"));
    EXPECT_EQ(unchanged.Vector(), (Bytes { 0xD6, 0xD0 }));
}

TEST(TextFile, ConvertCharsetBetweenEveryPairOfDirectCharsets)
{
    // All 36 ordered pairs, identical ones included, must give exactly the bytes EncodeText makes
    // for the target name.
    const char16_t* names[] = { u"ANSI", u"gbk", u"UTF-8", u"UTF-16", u"UTF-16LE", u"UTF-16BE" };
    for (const char16_t* fromName : names) {
        for (const char16_t* toName : names) {
            CByteBuffer bytes = Encoded(kAnsiArticle, fromName);
            CWString from = fromName;
            CWString to = toName;
            ConvertCharset(bytes, from, to, 0);
            EXPECT_EQ(bytes, Encoded(kAnsiArticle, toName)) << CWString(fromName).ToUtf8() << " -> " << CWString(toName).ToUtf8();
        }
    }
}

TEST(TextFile, ConvertCharsetThroughTheGeneralConverter)
{
    // Big5, iso-8859-1 and shift_jis are not among the direct names, so these conversions take the
    // general converter. In the last one, a skip of 3 drops the leading UTF-8 mark before the rest
    // is converted.
    CByteBuffer bytes = Encoded(u"繁體中文", u"UTF-8");
    CWString from = u"UTF-8";
    CWString to = u"big5";
    ConvertCharset(bytes, from, to, 0);
    EXPECT_EQ(bytes.Vector(), (Bytes { 0xC1, 0x63, 0xC5, 0xE9, 0xA4, 0xA4, 0xA4, 0xE5 }));
    from = u"big5";
    to = u"UTF-16";
    ConvertCharset(bytes, from, to, 0);
    EXPECT_EQ(bytes, Encoded(u"繁體中文", u"UTF-16")) << "no byte-order mark";

    CByteBuffer euro = Encoded(u"€", u"UTF-16");
    from = u"UTF-16";
    to = u"iso-8859-1";
    ConvertCharset(euro, from, to, 0);
    EXPECT_EQ(euro.Vector(), (Bytes { 0x80 })) << "iso-8859-1 is code page 1252";

    CByteBuffer skipped { 0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD };
    from = u"UTF-8";
    to = u"shift_jis";
    ConvertCharset(skipped, from, to, 3);
    EXPECT_EQ(skipped.Vector(), (Bytes { 0x92, 0x86 }));
}

TEST(TextFile, EveryCharsetOfTheCodePageTableConvertsButAutodetect)
{
    // Each of the 31 rows names its charset in the field after the first comma. Three ASCII bytes
    // convert to something non-empty for every charset except "_autodetect", which leaves the
    // buffer empty.
    rg_WenBenShuZuLei rows = SplitTextByChars(CodePageTable, u"\r\n", true, true);
    ASSERT_EQ(rows.Count(), 31);
    for (int32_t i = 0; i < rows.Count(); ++i) {
        CWString charset = rows[i].Mid(rows[i].Find(u',') + 1);
        charset = charset.Left(charset.Find(u','));
        CByteBuffer bytes { 'A', 'z', '1' };
        CWString from = u"UTF-8";
        CWString to = charset;
        ConvertCharset(bytes, from, to, 0);
        if (charset == u"_autodetect")
            EXPECT_TRUE(bytes.IsEmpty());
        else
            EXPECT_FALSE(bytes.IsEmpty()) << charset.ToUtf8();
    }
}

TEST(TextFile, ConvertCharsetEmptiesTheBytesForAnUnknownCharset)
{
    // Path-like, option-carrying and non-ASCII names are unknown as well. Each one empties the
    // buffer, both as the target and, once the variables are swapped, as the source.
    for (const char16_t* name : { u"no-such-charset", u"../../tmp/x", u"ibm-1047,swaplfnl", u"编码" }) {
        CByteBuffer bytes { 'A' };
        CWString from = u"UTF-8";
        CWString to = name;
        ConvertCharset(bytes, from, to, 0);
        EXPECT_TRUE(bytes.IsEmpty()) << to.ToUtf8();
        bytes = { 'A' };
        ConvertCharset(bytes, to, from, 0);
        EXPECT_TRUE(bytes.IsEmpty()) << to.ToUtf8();
    }
}

TEST(TextFile, ReadTextFileSkipsOnlyTheMarkOfItsEncoding)
{
    TempFolder temp;
    CWString path = temp.Path(u"文章.txt");
    // An empty name takes its encoding from the mark. Given "UTF-16BE" or "utf-16le", the matching
    // mark is skipped. Given "utf8", the name is renamed "UTF-8" but the mark stays in the text as
    // U+FEFF. Without a mark or a name, the UTF-8 article reads as "UTF-8", while the GBK article
    // and an empty file read as "gbk". A mark that does not fit the given name is decoded as
    // ordinary text.
    struct Case {
        Bytes bytes;
        const char16_t* name;
        const char16_t* nameAfter;
        bool markFound;
        CWString text;
    } cases[] = {
        { Concat({ 0xFE, 0xFF }, Encoded(kArticle, u"UTF-16BE")), u"UTF-16BE", u"UTF-16BE", true, kArticle },
        { Concat({ 0xFE, 0xFF }, Encoded(kArticle, u"UTF-16BE")), u"", u"UTF-16BE", true, kArticle },
        { Concat({ 0xFF, 0xFE }, Encoded(kArticle, u"UTF-16")), u"", u"UTF-16", true, kArticle },
        { Concat({ 0xFF, 0xFE }, Encoded(kArticle, u"UTF-16")), u"utf-16le", u"utf-16le", true, kArticle },
        { Concat({ 0xEF, 0xBB, 0xBF }, Encoded(kArticle, u"UTF-8")), u"", u"UTF-8", true, kArticle },
        { Concat({ 0xEF, 0xBB, 0xBF }, Encoded(kArticle, u"UTF-8")), u"utf8", u"UTF-8", false, u"\xFEFF" + kArticle },
        { Concat({}, Encoded(kArticle, u"UTF-8")), u"UTF-8", u"UTF-8", false, kArticle },
        { Concat({}, Encoded(kArticle, u"UTF-8")), u"", u"UTF-8", false, kArticle },
        { Concat({}, Encoded(kAnsiArticle, u"ANSI")), u"", u"gbk", false, kAnsiArticle },
        { Concat({}, Encoded(kAnsiArticle, u"ANSI")), u"ANSI", u"GBK", false, kAnsiArticle },
        { Concat({ 0xEF, 0xBB, 0xBF }, Encoded(u"A", u"ANSI")), u"ANSI", u"GBK", false, u"锘緼" },
        { Concat({ 0xFF, 0xFE }, Encoded(u"AB", u"UTF-16")), u"UTF-16BE", u"UTF-16BE", false, u"\xFFFE\x4100\x4200" },
        { {}, u"", u"gbk", false, u"" },
    };
    for (const Case& c : cases) {
        TempFolder::WriteBytes(path, c.bytes);
        CWString name = c.name;
        // markFound starts opposite to the expected value, so each check proves that ReadTextFile
        // wrote it.
        bool markFound = !c.markFound;
        EXPECT_EQ(ReadTextFile(path, name, &markFound), c.text) << CWString(c.name).ToUtf8();
        EXPECT_EQ(name, CWString(c.nameAfter));
        EXPECT_EQ(markFound, c.markFound) << CWString(c.name).ToUtf8();
    }
}

TEST(TextFile, UnreadableFilesGiveAnEmptyText)
{
    TempFolder temp;
    fs::create_directory(temp.Native() / "folder");
    ::mkfifo((temp.Native() / "fifo").c_str(), 0600);
    // A missing file, a folder and a FIFO all give an empty text, the name "gbk" and a markFound
    // of false.
    for (const char16_t* relative : { u"missing.txt", u"folder", u"fifo" }) {
        CWString name;
        bool markFound = true;
        EXPECT_EQ(ReadTextFile(temp.Path(relative), name, &markFound), CWString()) << CWString(relative).ToUtf8();
        EXPECT_EQ(name, CWString(u"gbk"));
        EXPECT_FALSE(markFound);
    }
    CWString name = u"UTF-8";
    EXPECT_EQ(ReadTextFile(CWString(), name), CWString());
}

TEST(TextFile, MalformedFilesKeepEverythingAfterTheFault)
{
    TempFolder temp;
    CWString path = temp.Path(u"bad.txt");
    // Decoding goes on past each fault. A broken UTF-8 sequence becomes one U+FFFD and decoding
    // resumes at the CR, and a sequence cut off at the end also gives U+FFFD. A lone high
    // surrogate in UTF-16 is kept, and an incomplete GBK pair gives "?". UTF-16 of odd length
    // still yields the units before the stray byte.
    struct Case {
        Bytes bytes;
        const char16_t* name;
        std::u16string text;
    } cases[] = {
        { { 0xFF, 0xFE, 'A', 0, 'B' }, u"", u"AB" },
        { { 0xFE, 0xFF, 0, 'A', 0 }, u"", u"A" },
        { { 0xE4, 0xB8, 0xAD, 0xE4, 0xB8, '\r', '\n', 0xE6, 0x96, 0x87 }, u"UTF-8", u"中\xFFFD\r\n文" },
        { { 'A', 0xE6, 0x96 }, u"UTF-8", u"A\xFFFD" },
        { { 0xFF, 0xFE, 0x00, 0xD8, 'A', 0 }, u"", u"\xD800" u"A" },
        { { 0xD6, 0xD0, 0x81 }, u"ANSI", u"中?" },
    };
    for (const Case& c : cases) {
        TempFolder::WriteBytes(path, c.bytes);
        CWString name = c.name;
        EXPECT_EQ(ReadTextFile(path, name), CWString(c.text)) << testing::PrintToString(c.bytes);
    }
}

TEST(TextFile, DecodeTextFileCopiesTheRawBytesOnRequest)
{
    TempFolder temp;
    CWString path = temp.Path(u"a.txt");
    Bytes content { 0xEF, 0xBB, 0xBF, 'h', 'i' };
    TempFolder::WriteBytes(path, content);
    CByteBuffer units;
    CByteBuffer raw;
    CWString name;
    // Given a raw buffer, DecodeTextFile copies the file bytes into it, mark included, while units
    // holds the text as UTF-16LE bytes without the mark. A raw buffer marked as a null object
    // stays empty.
    DecodeTextFile(units, path, name, nullptr, &raw);
    EXPECT_EQ(raw.Vector(), content);
    EXPECT_EQ(units.Vector(), (Bytes { 'h', 0, 'i', 0 }));

    CByteBuffer placeholder;
    placeholder.SetNullObject(true);
    name.Clear();
    DecodeTextFile(units, path, name, nullptr, &placeholder);
    EXPECT_TRUE(placeholder.IsEmpty());

    CByteBuffer given { 'o', 'k' };
    CWString ansi = u"ANSI";
    DecodeTextFile(given, CWString(), ansi);
    EXPECT_EQ(given.Vector(), (Bytes { 'o', 0, 'k', 0 })) << "an empty path converts the bytes passed in";
}

TEST(TextFile, WriteTextFileWritesTheMarkOnlyOnRequest)
{
    TempFolder temp;
    CWString path = temp.Path(u"out.txt");
    // Any non-zero withMark, 2 included, writes a mark where the encoding has one. "UTF8" and
    // "ANSI" are renamed to "UTF-8" and "GBK", and big5 gets no mark even when one is asked for.
    struct Case {
        const char16_t* name;
        int32_t withMark;
        const char16_t* nameAfter;
        Bytes expected;
    } cases[] = {
        { u"UTF-8", 1, u"UTF-8", { 0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD, 'A' } },
        { u"UTF8", 1, u"UTF-8", { 0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD, 'A' } },
        { u"UTF-8", 0, u"UTF-8", { 0xE4, 0xB8, 0xAD, 'A' } },
        { u"ANSI", 1, u"GBK", { 0xD6, 0xD0, 'A' } },
        { u"UTF-16", 1, u"UTF-16", { 0xFF, 0xFE, 0x2D, 0x4E, 'A', 0 } },
        { u"utf-16be", 2, u"utf-16be", { 0xFE, 0xFF, 0x4E, 0x2D, 0, 'A' } },
        { u"big5", 1, u"big5", { 0xA4, 0xA4, 'A' } },
    };
    for (const Case& c : cases) {
        CWString name = c.name;
        EXPECT_EQ(WriteTextFile(u"中A", path, name, c.withMark), 1);
        EXPECT_EQ(name, CWString(c.nameAfter));
        EXPECT_EQ(TempFolder::ReadBytes(path), c.expected) << CWString(c.name).ToUtf8();
    }
    CWString name = u"UTF-8";
    // The text has a NUL at index 2, and the file ends before it, so only "ab" is written.
    EXPECT_EQ(WriteTextFile(CWString(u"ab\0cd", 5), path, name, 0), 1);
    EXPECT_EQ(TempFolder::ReadBytes(path), (Bytes { 'a', 'b' }));
}

TEST(TextFile, WriteTextFileCreatesFoldersAndReportsFailure)
{
    TempFolder temp;
    CWString name = u"UTF-8";
    // Missing folders on the path are created. WriteTextFile returns 0 when a parent on the path
    // is a file, when the path is an existing folder, and for an empty path. The file in the way
    // keeps its single byte.
    EXPECT_EQ(WriteTextFile(u"x", temp.Path(u"分割结果/a/part1.txt"), name, 0), 1);
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"分割结果/a/part1.txt")), (Bytes { 'x' }));

    TempFolder::WriteBytes(temp.Path(u"file"), { 'k' });
    EXPECT_EQ(WriteTextFile(u"x", temp.Path(u"file/part.txt"), name, 0), 0);
    EXPECT_EQ(WriteTextFile(u"x", temp.Path(u"分割结果"), name, 0), 0);
    EXPECT_TRUE(fs::is_directory(temp.Native() / "分割结果"));
    EXPECT_EQ(WriteTextFile(u"x", CWString(), name, 0), 0);
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"file")), (Bytes { 'k' }));
}

TEST(TextFile, WrittenFilesReadBackExactlyInEveryEncoding)
{
    TempFolder temp;
    CWString path = temp.Path(u"round.txt");
    struct Case {
        const char16_t* name;
        const CWString& text;
    } cases[] = {
        { u"UTF-8", kArticle }, { u"UTF-16", kArticle }, { u"UTF-16LE", kArticle }, { u"UTF-16BE", kArticle },
        { u"ANSI", kAnsiArticle }, { u"gbk", kAnsiArticle }, { u"big5", kBig5Article },
    };
    for (const Case& c : cases) {
        for (int32_t withMark : { 0, 1 }) {
            CWString writeName = c.name;
            ASSERT_EQ(WriteTextFile(c.text, path, writeName, withMark), 1);
            CWString readName = writeName;
            bool markFound = false;
            EXPECT_EQ(ReadTextFile(path, readName, &markFound), c.text) << writeName.ToUtf8() << withMark;
            // A mark is expected back only when one was asked for and BomForEncoding gives a
            // non-empty mark for the renamed encoding. This leaves gbk and big5 files without one.
            EXPECT_EQ(markFound, withMark == 1 && !BomForEncoding(writeName, 1).IsEmpty()) << writeName.ToUtf8();
        }
    }
}

// Decoding bytes straight into the text gives what DecodeTextFile gives by
// way of UTF-16LE bytes, with the same name handed back, for every name a
// run passes (empty, upper- and lower-cased, aliases, a general charset, an
// unknown one) and bytes that are marked, unmarked, odd, broken or zeroed.
TEST(TextFile, DecodingBytesStraightIntoTheTextGivesWhatTheFileDecodingGives)
{
    TempFolder temp;
    const CWString path = temp.Path(u"in.txt");
    // The contents are: empty, UTF-8 with and without a mark, marked UTF-16 in both byte orders,
    // unmarked UTF-16BE, GBK, big5, broken UTF-8 mixed with stray bytes, ASCII interleaved with
    // zeros at odd length, and a mark alone.
    const std::vector<Bytes> contents {
        {},
        Encoded(kArticle, u"UTF-8").Vector(),
        Concat({ 0xEF, 0xBB, 0xBF }, Encoded(kArticle, u"UTF-8")),
        Concat({ 0xFF, 0xFE }, Encoded(kArticle, u"UTF-16")),
        Concat({ 0xFE, 0xFF }, Encoded(kArticle, u"UTF-16BE")),
        Encoded(kArticle, u"UTF-16BE").Vector(),
        Encoded(kAnsiArticle, u"ANSI").Vector(),
        Encoded(kBig5Article, u"big5").Vector(),
        { 'a', 0xE4, 0xB8, 'b', 0xFF, 0x00, 'c' },
        { 'a', 0x00, 'b', 0x00, 'c' },
        { 0xEF, 0xBB, 0xBF },
    };
    const char16_t* names[] = { u"", u"UTF-8", u"utf8", u"ANSI", u"gbk", u"UTF-16", u"utf-16le", u"UTF-16BE", u"big5",
        u"no-such-charset" };
    for (size_t c = 0; c < contents.size(); ++c) {
        TempFolder::WriteBytes(path, contents[c]);
        for (const char16_t* given : names) {
            CWString fileName = given;
            bool fileMark = false;
            CByteBuffer units;
            DecodeTextFile(units, path, fileName, &fileMark);
            CWString bytesName = given;
            bool bytesMark = false;
            const CWString text = DecodeTextFileBytes(contents[c], bytesName, &bytesMark);
            // Utf16BytesToText turns the UTF-16LE units from DecodeTextFile into a text so the two
            // can be compared.
            EXPECT_EQ(text, Utf16BytesToText(units.Bytes())) << "content " << c << ", name \"" << CWString(given).ToUtf8() << "\"";
            EXPECT_EQ(bytesName, fileName) << "content " << c;
            EXPECT_EQ(bytesMark, fileMark) << "content " << c;
        }
    }
}
