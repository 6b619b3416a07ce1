/*
 * Checks how ClassifyEncodingName sorts a name into an EncodingKind under its two readers,
 * AnsiNames::SystemCharset and AnsiNames::Aliases, and that SystemCharsetName gives the table name
 * in upper case. The first test needs both readers to agree on each Unicode name. The second lists
 * the names on which they part.
 */
#include "text/EncodingName.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

TEST(EncodingName, EveryReaderKnowsTheUnicodeNamesInAnyCase)
{
    // Each case must hold for both readers. Only the exact hyphenated spellings, matched without
    // regard to ASCII case, give a Unicode kind. A missing hyphen, an underscore, a space at
    // either end or another width gives Other.
    struct Case {
        const char16_t* name;
        EncodingKind kind;
    } cases[] = {
        { u"UTF-8", EncodingKind::Utf8 },
        { u"utf-8", EncodingKind::Utf8 },
        { u"Utf-8", EncodingKind::Utf8 },
        { u"UTF-16", EncodingKind::Utf16 },
        { u"utf-16le", EncodingKind::Utf16 },
        { u"UTF-16Le", EncodingKind::Utf16 },
        { u"utf-16BE", EncodingKind::Utf16Be },
        // Only the hyphenated forms are these encodings; "UTF8" is a rename of ConvertCharset's own.
        { u"UTF8", EncodingKind::Other },
        { u"utf_8", EncodingKind::Other },
        { u"UTF16", EncodingKind::Other },
        { u"UTF-16_BE", EncodingKind::Other },
        { u"UTF-16 ", EncodingKind::Other },
        { u" UTF-8", EncodingKind::Other },
        { u"UTF-32", EncodingKind::Other },
        { u"big5", EncodingKind::Other },
        // Case folding is ASCII only: a full-width letter stays what it is.
        { u"ＵTF-8", EncodingKind::Other },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyEncodingName(c.name, AnsiNames::SystemCharset), c.kind) << CWString(c.name).ToUtf8();
        EXPECT_EQ(ClassifyEncodingName(c.name, AnsiNames::Aliases), c.kind) << CWString(c.name).ToUtf8();
    }
}

TEST(EncodingName, TheReadersDifferOnlyInTheNamesOfTheSystemCodePage)
{
    // Under SystemCharset only the charset name itself, in any ASCII case, reads as Ansi. Aliases
    // also takes ANSI, GBK2312 and the empty name. GB2312, GB-K and cp936 are Other under both.
    struct Case {
        const char16_t* name;
        EncodingKind asSystemCharset;
        EncodingKind asAlias;
    } cases[] = {
        { u"GBK", EncodingKind::Ansi, EncodingKind::Ansi },
        { u"gbk", EncodingKind::Ansi, EncodingKind::Ansi },
        { u"Gbk", EncodingKind::Ansi, EncodingKind::Ansi },
        // Conversions have replaced "ANSI" by the charset before they look.
        { u"ANSI", EncodingKind::Other, EncodingKind::Ansi },
        { u"ansi", EncodingKind::Other, EncodingKind::Ansi },
        { u"GBK2312", EncodingKind::Other, EncodingKind::Ansi },
        { u"gbk2312", EncodingKind::Other, EncodingKind::Ansi },
        { u"", EncodingKind::Other, EncodingKind::Ansi },
        { u"GB2312", EncodingKind::Other, EncodingKind::Other },
        { u"GB-K", EncodingKind::Other, EncodingKind::Other },
        { u"cp936", EncodingKind::Other, EncodingKind::Other },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyEncodingName(c.name, AnsiNames::SystemCharset), c.asSystemCharset) << CWString(c.name).ToUtf8();
        EXPECT_EQ(ClassifyEncodingName(c.name, AnsiNames::Aliases), c.asAlias) << CWString(c.name).ToUtf8();
    }
}

TEST(EncodingName, SystemCharsetIsTheUpperCasedTableName)
{
    // This pins the tests to a system code page whose table name is gbk, the same one
    // DetectTextEncoding falls back to in EncodingTest.
    EXPECT_EQ(SystemCharsetName(), CWString(u"GBK"));
}
