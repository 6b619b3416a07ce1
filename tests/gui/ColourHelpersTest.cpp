/*
 * Tests the conversions between colour values and hue, saturation and luminance on a 0 to 240
 * scale, the contrast colour built from them, and the hex text. Colour values keep red in the low
 * byte, as the case comments mark.
 */
#include "gui/ColourHelpers.h"

#include <gtest/gtest.h>

#include <array>

TEST(ColourHelpers, ColourToHslTruncatesOnTheDialogScale)
{
    struct Case {
        int32_t colour;
        std::array<int32_t, 3> hsl;
    };
    // For 0x663399, red is 153, green 51 and blue 102. Luminance is 204 / 510 * 240 = 96. With red
    // largest, the hue is (51 - 102) / 102 = -0.5 sextants; plus 6 gives 5.5, and times 40 gives
    // 220.
    const Case cases[] = {
        { 0xFFFFFF, { 0, 0, 240 } },
        { 0x000000, { 0, 0, 0 } },
        { 0x0000FF, { 0, 240, 120 } }, // red
        { 0x00FF00, { 80, 240, 120 } }, // green
        { 0xFF0000, { 160, 240, 120 } }, // blue: four sextants
        { 0xFF00FF, { 200, 240, 120 } }, // magenta: the negative hue turned positive
        { 0xC0C0C0, { 0, 0, 180 } }, // 192 / 255 * 240 = 180.7
        { 0x663399, { 220, 119, 96 } },
    };
    for (const auto& c : cases) {
        const rg_ZhengShuShuZuLei hsl = ColourToHsl(c.colour);
        ASSERT_EQ(hsl.Count(), 3);
        EXPECT_EQ((std::array { hsl[0], hsl[1], hsl[2] }), c.hsl) << std::hex << c.colour;
    }
}

TEST(ColourHelpers, HslToColourClosesTheCircleAtHue240)
{
    struct Case {
        double h, s, l;
        int32_t colour;
    };
    const Case cases[] = {
        { 0, 240, 120, 0x0000FF },
        { 240, 240, 120, 0x0000FF }, // the full circle is red again, not grey
        { 80, 240, 120, 0x00FF00 },
        { 160, 240, 120, 0xFF0000 },
        { 200, 240, 120, 0xFF00FF },
        { 0, 0, 180, 0xBFBFBF }, // truncated: 0.75 * 255 = 191.25
        { 0, 0, 240, 0xFFFFFF },
        { 0, 0, 0, 0x000000 },
        { 300, 240, 120, 0x7F7F7F }, // beyond the circle: the grey of the luminance
        { -40, 240, 120, 0x7F7F7F },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HslToColour(c.h, c.s, c.l), c.colour) << c.h << " " << c.s << " " << c.l;
}

TEST(ColourHelpers, ContrastColourShiftsAndWrapsEachComponent)
{
    // The cases fit shifts of 60 to hue, 40 to saturation and 150 to luminance, less 240 once a
    // value is above 240: 200, 220, 50 become 20, 20, 200.
    EXPECT_EQ(ContrastColour(200, 220, 50), HslToColour(20, 20, 200));
    EXPECT_EQ(ContrastColour(10, 100, 200), HslToColour(70, 140, 110));
    // Hue 180 turns to 240, which must be red rather than grey.
    EXPECT_EQ(ContrastColour(180, 200, 210), HslToColour(0, 240, 120));
    EXPECT_EQ(ContrastColour(180, 200, 210), 0x0000FF);
}

TEST(ColourHelpers, HexTextPutsRedFirst)
{
    EXPECT_EQ(ColourToHexText(0x663399), CWString(u"#993366"));
    EXPECT_EQ(ColourToHexText(0x0A0B0C), CWString(u"#0C0B0A"));
    EXPECT_EQ(ColourToHexText(0), CWString(u"#000000"));
    EXPECT_EQ(ColourToHexText(-1), CWString());
}
