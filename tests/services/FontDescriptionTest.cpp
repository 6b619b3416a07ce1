/*
 * Tests the font description's text form of seven comma-separated fields, Reset back to a new
 * object's values, and clone and stream round trips that also carry Reserved, which the text never
 * holds. The table of texts shows how loose input is read field by field.
 */
#include "services/FontDescription.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(FontDescription, DefaultFontText)
{
    rg_TavenorZiTiLei1 font;
    EXPECT_EQ(font.ToText(), u"微软雅黑, 11, 0, 0, 0, 0, 0");

    font.FromText(u"Arial, 20, 1, 1, 1, 1, 900");
    font.Reserved = 3;
    // Reset clears every field, Reserved included, so the font equals a new one.
    font.Reset();
    EXPECT_TRUE(font.IsEqual(rg_TavenorZiTiLei1()));
}

struct FontTextCase {
    const char16_t* text;
    const char16_t* readBack;
};

void PrintTo(const FontTextCase& c, std::ostream* out)
{
    PrintTo(CWString(c.text), out);
}

class FontTextRoundTrip : public ::testing::TestWithParam<FontTextCase> { };

// Each text is read over a description with every field set, so a field the
// text leaves out shows as cleared; Reserved is never touched.
TEST_P(FontTextRoundTrip, ReadsEveryFieldButReserved)
{
    rg_TavenorZiTiLei1 font;
    font.FromText(u"Old, 99, 1, 1, 1, 1, 450");
    font.Reserved = 77;
    font.FromText(GetParam().text);
    EXPECT_EQ(font.ToText(), GetParam().readBack);
    EXPECT_EQ(font.Reserved, 77);
}

// Fields past seven are dropped and missing ones read as 0; a flag is 1 only for "1", "true" in
// any case or 真, so "yes", "2", blank and 假 give 0; numbers take their leading signed digits, so
// "-3pt" gives -3 and "Inc" gives 0; the face is trimmed of spaces and tabs.
INSTANTIATE_TEST_SUITE_P(FontTexts, FontTextRoundTrip,
    ::testing::Values(FontTextCase { u"Arial, 12, true, 0, 1, 0, 900", u"Arial, 12, 1, 0, 1, 0, 900" },
        FontTextCase { u"宋体,9", u"宋体, 9, 0, 0, 0, 0, 0" },
        FontTextCase { u"A, 1, 1, 1, 1, 1, 5, 6, 7", u"A, 1, 1, 1, 1, 1, 5" },
        FontTextCase { u"", u", 0, 0, 0, 0, 0, 0" },
        FontTextCase { u"X, 10, TRUE,  真 , 1, True", u"X, 10, 1, 1, 1, 1, 0" },
        FontTextCase { u"X, 10, yes, 2, , 假", u"X, 10, 0, 0, 0, 0, 0" },
        FontTextCase { u"\t Face Name \t,  -3pt, false, 0, , , 3600°", u"Face Name, -3, 0, 0, 0, 0, 3600" },
        FontTextCase { u"Font, Inc, 10", u"Font, 0, 0, 0, 0, 0, 0" }));

// IsEqual compares Reserved too and the face case-sensitively, as the two changes after loading
// show.
TEST(FontDescription, FrameCarriesAllEightFields)
{
    rg_TavenorZiTiLei1 font;
    font.FromText(u"Consolas, 14, 0, 1, 0, 1, -900");
    font.Reserved = 5;

    auto clone = font.Clone();
    EXPECT_TRUE(clone->IsEqual(font));

    CObjectStream stream;
    font.SaveToStream(stream);
    rg_TavenorZiTiLei1 loaded;
    stream.Rewind();
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(stream.Ok());
    EXPECT_TRUE(loaded.IsEqual(font));
    EXPECT_EQ(loaded.Reserved, 5);

    loaded.Reserved = 6;
    EXPECT_FALSE(loaded.IsEqual(font));
    loaded.Reserved = 5;
    loaded.Face = u"consolas";
    EXPECT_FALSE(loaded.IsEqual(font));
}

}
