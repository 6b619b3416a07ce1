/*
 * Tests rg_TavenorPaiXuWenBenZuLei. Its Sort orders an rg_WenBenShuZuLei, and its InsertSorted
 * places one text into its own Items by binary search, keyed by SortMode and directed by
 * Ascending. The Inserted helper drives each mode one text at a time. Further tests cover the
 * readers TextToBool and TextToNumber and a stream save and load of the sorter's fields.
 */
#include "text/SortedTextArray.h"

#include "platform/ObjectStream.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Texts = std::vector<CWString>;

// Sort works through the sorter's Items, which must be empty again once it returns.
Texts Sorted(Texts texts)
{
    rg_WenBenShuZuLei array { std::move(texts) };
    rg_TavenorPaiXuWenBenZuLei sorter;
    sorter.Sort(array);
    EXPECT_TRUE(sorter.Items.IsEmpty()) << "the working array is emptied after a sort";
    return array.Items();
}

// Inserts the texts one after the other into the sorter's items, as a caller
// that sets the fields itself does.
Texts Inserted(int32_t ascending, int32_t mode, const Texts& texts)
{
    rg_TavenorPaiXuWenBenZuLei sorter;
    sorter.Ascending = ascending;
    sorter.SortMode = mode;
    for (const CWString& text : texts)
        sorter.InsertSorted(sorter.Items.Count() - 1, text);
    return sorter.Items.Items();
}

}

// The two four-unit texts come first in reverse input order: "新闻联播" (third in the input) before
// "体育新闻" (second). Then "体育" comes before "新闻".
TEST(SortedTextArray, SortPutsLongestFirstAndEqualLengthsInReverseInputOrder)
{
    EXPECT_EQ(Sorted({ u"新闻", u"体育新闻", u"新闻联播", u"体育" }), (Texts { u"新闻联播", u"体育新闻", u"体育", u"新闻" }));
    EXPECT_EQ(Sorted({}), Texts {});
    EXPECT_EQ(Sorted({ u"一" }), (Texts { u"一" }));
    EXPECT_EQ(Sorted({ u"", u"ab", u"a", u"", u"abc" }), (Texts { u"abc", u"ab", u"a", u"", u"" }));

    // Many keys of few lengths exercise every step of the binary insertion.
    Texts input;
    // Text i is i % 5 + 1 letters plus the digit i % 5, so lengths run from 2 to 6 with eight
    // texts each; i = 4 gives "xxxxx4". This is why the expected list compares against length + 1.
    for (int32_t i = 0; i < 40; ++i)
        input.push_back(CWString(i % 5 + 1, u'x') + CWString::FromInt(i % 5));
    Texts sorted = Sorted(input);
    Texts expected;
    for (int32_t length = 5; length >= 1; --length) {
        for (int32_t i = 39; i >= 0; --i) {
            if (input[static_cast<size_t>(i)].Length() == length + 1)
                expected.push_back(input[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(sorted, expected);
}

TEST(SortedTextArray, ModesOrderTheirKeys)
{
    // ByLeadingNumber reads 9 < 9.5 < 10, while ByText compares units, so "10" < "9" < "9.5".
    // ByTruth puts the texts read as false before the true ones, each group in input order.
    // ByUtf8Length counts "中文" as 6 bytes against 5, whereas ByLength counts it as 2 units. "x"
    // holds no date and goes first, and extensions order "" < "html" < "txt". An Ascending of 2
    // also leaves the input order.
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByLeadingNumber, { u"10", u"9", u"9.5" }), (Texts { u"9", u"9.5", u"10" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByText, { u"10", u"9", u"9.5" }), (Texts { u"10", u"9", u"9.5" }));
    EXPECT_EQ(Inserted(0, rg_TavenorPaiXuWenBenZuLei::ByLeadingNumber, { u"10", u"9", u"9.5" }), (Texts { u"10", u"9.5", u"9" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByTruth, { u" TRUE ", u"no", u"1", u"假", u"真", u"" }),
        (Texts { u"no", u"假", u"", u" TRUE ", u"1", u"真" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByUtf8Length, { u"中文", u"abcde" }), (Texts { u"abcde", u"中文" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByLength, { u"中文", u"abcde" }), (Texts { u"中文", u"abcde" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByDateTime, { u"2024-03-01 08:00", u"2023/12/31", u"x", u"2024-03-01" }),
        (Texts { u"x", u"2023/12/31", u"2024-03-01", u"2024-03-01 08:00" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByNumberInText, { u"第12章", u"第3章", u"第7章" }),
        (Texts { u"第3章", u"第7章", u"第12章" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByExtension, { u"a.txt", u"b.html", u"c" }), (Texts { u"c", u"b.html", u"a.txt" }));
    EXPECT_EQ(Inserted(1, rg_TavenorPaiXuWenBenZuLei::ByPinyin, { u"中国", u"安全", u"b" }), (Texts { u"安全", u"b", u"中国" }));
    EXPECT_EQ(Inserted(1, 9, { u"b", u"a", u"c" }), (Texts { u"b", u"a", u"c" })) << "an unknown mode keeps the input order";
    EXPECT_EQ(Inserted(2, rg_TavenorPaiXuWenBenZuLei::ByText, { u"b", u"a", u"c" }), (Texts { u"b", u"a", u"c" }));
}

TEST(SortedTextArray, BinaryInsertionPlacesEveryTextBesideItsEquals)
{
    // Ascending keeps equal keys in input order, descending reverses them;
    // every insertion lands among 0..7 items, so the one- and two-item ends
    // of the search both occur.
    Texts input { u"3a", u"1a", u"2a", u"3b", u"1b", u"2b", u"3c", u"1c" };
    rg_TavenorPaiXuWenBenZuLei ascending;
    ascending.Ascending = 1;
    ascending.SortMode = rg_TavenorPaiXuWenBenZuLei::ByLeadingNumber;
    for (const CWString& text : input)
        ascending.InsertSorted(ascending.Items.Count() - 1, text);
    EXPECT_EQ(ascending.Items.Items(), (Texts { u"1a", u"1b", u"1c", u"2a", u"2b", u"3a", u"3b", u"3c" }));
    EXPECT_EQ(Inserted(0, rg_TavenorPaiXuWenBenZuLei::ByLeadingNumber, input),
        (Texts { u"3c", u"3b", u"3a", u"2b", u"2a", u"1c", u"1b", u"1a" }));

    rg_TavenorPaiXuWenBenZuLei into;
    into.Ascending = 1;
    into.SortMode = rg_TavenorPaiXuWenBenZuLei::ByText;
    into.InsertSorted(5, u"b");
    into.InsertSorted(5, u"a");
    EXPECT_EQ(into.Items.Items(), (Texts { u"a", u"b" })) << "a last index past the items is held to them";
}

TEST(SortedTextArray, TruthAndNumberReading)
{
    for (const char16_t* yes : { u"真", u"true", u"TRUE", u"  True\t", u"1" })
        EXPECT_TRUE(TextToBool(yes)) << CWString(yes).ToUtf8();
    for (const char16_t* no : { u"", u"假", u"false", u"0", u"yes", u"2", u"真的", u"\u3000真" })
        EXPECT_FALSE(TextToBool(no)) << CWString(no).ToUtf8();

    struct Case {
        std::u16string_view text;
        double value;
    };
    // TextToNumber reads the longest number after leading blanks. "1e3x" gives 1000, "5e" drops an
    // exponent that has no digits, "1,5" stops at the comma, and text without digits gives 0.
    // "1e999" overflows to infinity and "1e-999" goes to 0.
    const Case cases[] = {
        { u"1.5", 1.5 }, { u"  -2.25kg", -2.25 }, { u"+3", 3 }, { u"1e3x", 1000 }, { u"2E-2", 0.02 }, { u"5e", 5 },
        { u".5", 0.5 }, { u"7.", 7 }, { u"abc", 0 }, { u"", 0 }, { u"-", 0 }, { u".", 0 }, { u"1,5", 1 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << CWString(c.text).ToUtf8();
    EXPECT_TRUE(std::isinf(TextToNumber(u"1e999")));
    EXPECT_EQ(TextToNumber(u"1e-999"), 0);
}

// Ascending, SortMode and ModeArgument survive a save and load, and the class info carries the
// namespaced name.
TEST(SortedTextArray, FrameKeepsTheFields)
{
    rg_TavenorPaiXuWenBenZuLei sorter;
    sorter.Ascending = 1;
    sorter.SortMode = rg_TavenorPaiXuWenBenZuLei::ByNumberInText;
    sorter.ModeArgument = 2;
    CObjectStream stream;
    sorter.SaveToStream(stream);
    rg_TavenorPaiXuWenBenZuLei loaded;
    stream.Rewind();
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.Ascending, 1);
    EXPECT_EQ(loaded.SortMode, rg_TavenorPaiXuWenBenZuLei::ByNumberInText);
    EXPECT_EQ(loaded.ModeArgument, 2);
    EXPECT_EQ(loaded.GetClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorPaiXuWenBenZuLei");
}
