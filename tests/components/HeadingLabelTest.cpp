/*
 * Tests how rg_TavenorBiaoQian lays out and paints a heading: the rule under or over the text, the
 * bar at the left and the guide lines below. Make sets the bar width and guide mode before Create
 * and the text after it. The tests then read pixels through At and compare them with kMain and
 * kGuide, which checks the painted result against the geometry that Layout reports.
 */
#include "components/HeadingLabel.h"
#include "gui/DpiScale.h"
#include "tests/components/ComponentFixture.h"

namespace {

// kMain is the colour the tests expect for the rule and bar, and kGuide the colour they expect for
// guide lines.
constexpr uint32_t kMain = 0x663399;
constexpr uint32_t kGuide = 0xC0C0C0;
constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 120;

}

class HeadingLabel : public ComponentFixture {
protected:
    void Make(rg_TavenorBiaoQian& label, int32_t barWidth, int32_t guide)
    {
        label.SetBarWidth(barWidth);
        label.SetGuideLine(guide);
        label.Create(&form, 0, 0, kWidth, kHeight);
        label.SetText(u"聚合设置");
    }

    static uint32_t At(const rg_TavenorBiaoQian& label, int32_t x, int32_t y) { return label.Display().PixelAt(x, y); }
};

// For text height a, the rule sits at a + int(0.3a) and the bar is int(0.2a) wide. With a = 20,
// for example, the rule is at y = 26 and the bar is 4 pixels wide. The rule is checked to be
// exactly one pixel thick at the right edge.
TEST_F(HeadingLabel, RuleLiesAtTextHeightPlusThirtyPercent)
{
    for (const char16_t* font : { u"微软雅黑, 11, 0, 0, 0, 0, 0", u"微软雅黑, 20, 0, 0, 0, 0, 0" }) {
        rg_TavenorBiaoQian label;
        Make(label, 0, -1);
        label.SetFont(font);
        const HeadingLayout layout = label.Layout();
        const int32_t a = layout.textHeight;
        EXPECT_EQ(layout.ruleY, a + static_cast<int32_t>(0.3 * a));
        EXPECT_EQ(layout.barWidth, static_cast<int32_t>(0.2 * a));
        EXPECT_EQ(At(label, kWidth - 1, layout.ruleY), kMain);
        EXPECT_NE(At(label, kWidth - 1, layout.ruleY - 1), kMain);
        EXPECT_NE(At(label, kWidth - 1, layout.ruleY + 1), kMain);
        EXPECT_EQ(At(label, layout.barWidth - 1, layout.ruleY - 1), kMain) << "the bar";
        EXPECT_NE(At(label, layout.barWidth, 1), kMain);
    }
}

// A bar width of 1 stays one device pixel wide at scale factors 1.0, 1.25 and 2.0, rather than
// being scaled.
TEST_F(HeadingLabel, BarWidthOneIsOnePixelAtEveryFactor)
{
    for (double factor : { 1.0, 1.25, 2.0 }) {
        ScopedDpiScaleFactor scale(factor);
        rg_TavenorBiaoQian label;
        Make(label, 1, -1);
        const int32_t y = label.Layout().ruleY / 2;
        EXPECT_EQ(At(label, 0, y), kMain);
        EXPECT_NE(At(label, 1, y), kMain);
    }
    // A bar width of -1 draws no bar, and the text then starts at the plain indent.
    rg_TavenorBiaoQian none;
    Make(none, -1, -1);
    EXPECT_NE(At(none, 0, none.Layout().ruleY / 2), kMain);
    EXPECT_EQ(none.Layout().textOrigin.x(), none.Layout().indent);
}

// Under paints the rule row, Over paints row 0, Both paints the two and None paints neither, all
// checked at mid width.
TEST_F(HeadingLabel, LineStyles)
{
    struct Case {
        HeadingLines style;
        bool under;
        bool over;
    };
    const Case cases[] = { { HeadingLines::Under, true, false }, { HeadingLines::Over, false, true },
        { HeadingLines::Both, true, true }, { HeadingLines::None, false, false } };
    for (const Case& c : cases) {
        rg_TavenorBiaoQian label;
        label.LineStyle = c.style;
        Make(label, 1, -1);
        const int32_t rule = label.Layout().ruleY;
        EXPECT_EQ(At(label, kWidth / 2, rule) == kMain, c.under);
        EXPECT_EQ(At(label, kWidth / 2, 0) == kMain, c.over);
    }
    // With the short top line, the over rule ends at overRuleEnd, which is less than the width:
    // the pixel just before it is painted and the pixel at it is not.
    rg_TavenorBiaoQian shortOver;
    shortOver.LineStyle = HeadingLines::Over;
    shortOver.SetTopLineShort(true);
    Make(shortOver, 1, -1);
    const int32_t end = shortOver.Layout().overRuleEnd;
    EXPECT_LT(end, kWidth);
    EXPECT_EQ(At(shortOver, end - 1, 0), kMain);
    EXPECT_NE(At(shortOver, end, 0), kMain);
}

// Guide mode 0 starts at rule + int(0.3 * rule). With a rule at 26, for example, it starts at 33.
// It is dotted, so it covers more than a quarter of the rows below but not all of them.
TEST_F(HeadingLabel, GuideLines)
{
    // Mode 0: dotted down the middle of the bar, from below the rule.
    rg_TavenorBiaoQian dotted;
    Make(dotted, -1, 0);
    const int32_t rule = dotted.Layout().ruleY;
    const int32_t start = rule + static_cast<int32_t>(0.3 * rule);
    int32_t dots = 0;
    for (int32_t y = start; y < kHeight; ++y)
        dots += At(dotted, 0, y) == kGuide ? 1 : 0;
    EXPECT_EQ(At(dotted, 0, start), kGuide);
    EXPECT_NE(At(dotted, 0, start - 1), kGuide);
    EXPECT_GT(dots, (kHeight - start) / 4);
    EXPECT_LT(dots, kHeight - start);

    // Positive: solid along the right edge from the rule down.
    rg_TavenorBiaoQian solid;
    // A positive guide mode paints every row below the rule at the right edge.
    Make(solid, 1, 1);
    for (int32_t y = solid.Layout().ruleY + 1; y < kHeight; ++y)
        ASSERT_EQ(At(solid, kWidth - 1, y), kGuide);
}

// While hidden, the label paints no rule; showing it paints the rule. Clicked passes the press
// position in widget coordinates.
TEST_F(HeadingLabel, NothingIsDrawnBeforeShownAndPressesAreReported)
{
    rg_TavenorBiaoQian label;
    label.SetVisible(false);
    label.Create(&form, 0, 0, kWidth, kHeight);
    label.SetText(u"执行区");
    EXPECT_NE(At(label, kWidth / 2, label.Layout().ruleY), kMain);
    label.SetVisible(true);
    EXPECT_EQ(At(label, kWidth / 2, label.Layout().ruleY), kMain);

    CEventTarget receiver;
    std::vector<int32_t> presses;
    label.Clicked.Bind(receiver, 0, [&](rg_TavenorBiaoQian&, int32_t, int32_t x, int32_t y) {
        presses.insert(presses.end(), { x, y });
        return 0;
    });
    SendMouse(label.Display().Widget(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(12, 8));
    EXPECT_EQ(presses, (std::vector<int32_t> { 12, 8 }));
}
