/*
 * Draws the heading into a hidden back-buffer painter, then copies it to a visible painter of the
 * same size, so each repaint appears whole. Changes to text, font or size repaint at once while
 * the heading is shown. Layout derives every position from the caption's measured height. A left
 * press on either painter fires Clicked.
 */
#include "components/HeadingLabel.h"

#include "gui/DpiScale.h"
#include "gui/FontText.h"

namespace {

constexpr uint32_t kTooltipTextColour = 0x008000;
constexpr int32_t kNoBar = -1;

int32_t Fraction(double share, int32_t value)
{
    // Truncates toward zero: Fraction(0.3, 25) gives 7.
    return static_cast<int32_t>(share * value);
}

}

rg_TavenorBiaoQian::rg_TavenorBiaoQian() = default;

int32_t rg_TavenorBiaoQian::DefaultWidth() const
{
    return ScaleByDpi(468);
}

int32_t rg_TavenorBiaoQian::DefaultHeight() const
{
    return ScaleByDpi(306);
}

void rg_TavenorBiaoQian::CreateComponents()
{
    SetTooltipTextColour(kTooltipTextColour);
    SetTooltipMargin(ScaleByDpiTruncated(3));
    Resized.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnResized(), 0; });
    // Painting is skipped while the heading is hidden, so showing it repaints to catch up on
    // changes made in the meantime.
    Shown.Bind(m_target, 0, [this](CWinControl&, int32_t) { return m_shown = true, Paint(), 0; });
    Hidden.Bind(m_target, 0, [this](CWinControl&, int32_t) { return m_shown = false, 0; });
    Created.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        // A font set through SetFont before creation is kept; otherwise the default font text is
        // applied.
        if (!m_customFont)
            m_backBuffer.SetFont(kDefaultFontText);
        return 0;
    });
    BindPress(m_backBuffer);
    BindPress(m_display);
    // Only m_display is seen; the back buffer stays hidden as the drawing surface.
    m_backBuffer.SetVisible(false);
    m_backBuffer.Create(this, 0, 0, GetClientWidth(), GetClientHeight());
    m_display.Create(this, 0, 0, GetClientWidth(), GetClientHeight());
}

void rg_TavenorBiaoQian::BindPress(rg_painter& surface)
{
    surface.LeftButtonDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t) {
        Clicked.Fire(*this, x, y);
        return 0;
    });
}

void rg_TavenorBiaoQian::OnResized()
{
    // At zero width or height both painters keep their last size and nothing is drawn.
    if (GetClientWidth() == 0 || GetClientHeight() == 0)
        return;
    m_backBuffer.Move(0, 0, GetClientWidth(), GetClientHeight());
    m_display.Move(0, 0, GetClientWidth(), GetClientHeight());
    Paint();
}

void rg_TavenorBiaoQian::SetText(const CWString& text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    Paint();
}

void rg_TavenorBiaoQian::SetFont(const CWString& fontText)
{
    m_backBuffer.SetFont(fontText);
    m_customFont = true;
    Paint();
}

HeadingLayout rg_TavenorBiaoQian::Layout() const
{
    HeadingLayout layout;
    const TextExtent caption = m_backBuffer.MeasureText(m_caption);
    const int32_t a = caption.height;
    layout.textHeight = a;
    layout.ruleY = a + Fraction(0.3, a);
    layout.bar = m_barWidth != kNoBar;
    // With a text height of 25 and m_barWidth 0, the bar is Fraction(0.2, 25) = 5 wide, ruleY is
    // 25 + 7 = 32, the indent is 5 and the text starts at (10, 5). A width of -1 gives no bar and
    // width 0.
    layout.barWidth = m_barWidth > 0 ? m_barWidth : m_barWidth == kNoBar ? 0 : Fraction(0.2, a);
    layout.indent = Fraction(0.2, a);
    layout.textOrigin = QPoint(layout.barWidth + layout.indent, layout.indent);
    // The short rule ends where the caption ends, because the text starts at barWidth + indent.
    layout.overRuleEnd = m_shortOverLine ? caption.width + layout.indent + layout.barWidth : GetClientWidth();
    return layout;
}

void rg_TavenorBiaoQian::Paint()
{
    if (!m_shown)
        return;
    // The order matters: clear, then bar and rules, then the caption over them, then the guide
    // line. Only the finished buffer is copied to the display.
    m_backBuffer.Clear();
    const HeadingLayout layout = Layout();
    PaintBarAndRules(layout);
    m_backBuffer.SetTextColour(Resolved(TextColour));
    m_backBuffer.PrintText(layout.textOrigin.x(), layout.textOrigin.y(), m_caption);
    if (m_guideLine >= 0)
        PaintGuideLine(layout);
    m_display.CopyArea(m_backBuffer, 0, 0, GetClientWidth(), GetClientHeight());
}

void rg_TavenorBiaoQian::PaintBarAndRules(const HeadingLayout& layout)
{
    m_backBuffer.SetPenStyle(PenStyle::Solid);
    m_backBuffer.SetPenColour(m_mainColour);
    m_backBuffer.SetBrushStyle(BrushStyle::Solid);
    m_backBuffer.SetBrushColour(m_mainColour);
    if (layout.bar)
        m_backBuffer.DrawRect(0, 0, layout.barWidth, layout.ruleY);
    if (LineStyle == HeadingLines::Under || LineStyle == HeadingLines::Both)
        m_backBuffer.DrawLine(0, layout.ruleY, GetClientWidth(), layout.ruleY);
    if (LineStyle == HeadingLines::Over || LineStyle == HeadingLines::Both)
        m_backBuffer.DrawLine(0, 0, layout.overRuleEnd, 0);
}

void rg_TavenorBiaoQian::PaintGuideLine(const HeadingLayout& layout)
{
    m_backBuffer.SetPenColour(Resolved(GuideColour));
    if (m_guideLine == 0) {
        const int32_t x = layout.barWidth / 2;
        m_backBuffer.SetPenStyle(PenStyle::Dot);
        // Starts 30% of ruleY below the rule; with ruleY 32 that is y 41, and the line runs to the
        // bottom.
        m_backBuffer.DrawLine(x, layout.ruleY + Fraction(0.3, layout.ruleY), x, GetClientHeight());
        m_backBuffer.SetPenStyle(PenStyle::Solid);
        return;
    }
    // The last visible pixel column of the client area.
    const int32_t x = GetClientWidth() - 1;
    m_backBuffer.DrawLine(x, layout.ruleY, x, GetClientHeight());
}
