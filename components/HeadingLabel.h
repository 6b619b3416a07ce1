#pragma once

#include "platform/Event.h"
#include "gui/Container.h"
#include "gui/Painter.h"

#include <cstdint>

// Where the heading's rule goes.
enum class HeadingLines : int32_t { Under = 0, Over = 1, Both = 2, None = 3 };

// Pixel positions of the heading's parts, all following from the height of
// the caption text, so the heading scales with its font.
struct HeadingLayout {
    int32_t textHeight = 0;
    // The rule under the caption lies at this y.
    int32_t ruleY = 0;
    // 0 without a bar.
    int32_t barWidth = 0;
    bool bar = false;
    int32_t indent = 0;
    QPoint textOrigin;
    int32_t overRuleEnd = 0;
};

// The owner-drawn heading above an option group: a caption in one colour
// with a bar at its left, a rule under or over it and an optional guide line.
// It is a container too, so it can frame the controls of its group.
class rg_TavenorBiaoQian : public rg_ZuJianBuJuQi {
public:
    static constexpr uint32_t kAsMainColour = 0xFFFFFFFE;

    rg_TavenorBiaoQian();

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    void SetText(const CWString& text);
    const CWString& Text() const { return m_caption; }
    void SetFont(const CWString& fontText);
    // The main colour of bar, rules and (by default) text; no repaint.
    void SetColour(uint32_t colour) { m_mainColour = colour; }
    // n > 0: n pixels; -1: no bar; 0 or other negatives: a fifth of the text height. No repaint.
    void SetBarWidth(int32_t width) { m_barWidth = width; }
    // Negative: none; 0: a dotted line down the middle of the bar; positive:
    // a solid line along the right edge. No repaint.
    void SetGuideLine(int32_t mode) { m_guideLine = mode; }
    // The over rule ends where the caption ends. No repaint.
    void SetTopLineShort(bool shortLine) { m_shortOverLine = shortLine; }
    void Paint();
    HeadingLayout Layout() const;
    const rg_painter& Display() const { return m_display; }

    // Options without a setter: assign, then Paint.
    HeadingLines LineStyle = HeadingLines::Under;
    // kAsMainColour: the main colour.
    uint32_t TextColour = kAsMainColour;
    uint32_t GuideColour = 0xC0C0C0;

    // Every left press on the heading, with its client x and y.
    EventSlot<rg_TavenorBiaoQian, int32_t, int32_t> Clicked;

protected:
    void CreateComponents() override;

private:
    void BindPress(rg_painter& surface);
    void OnResized();
    uint32_t Resolved(uint32_t colour) const { return colour == kAsMainColour ? m_mainColour : colour; }
    void PaintBarAndRules(const HeadingLayout& layout);
    void PaintGuideLine(const HeadingLayout& layout);

    rg_painter m_backBuffer;
    rg_painter m_display;
    uint32_t m_mainColour = 0x663399;
    CWString m_caption = u"Tavenor标签";
    int32_t m_barWidth = 0;
    bool m_customFont = false;
    bool m_shown = false;
    int32_t m_guideLine = -1;
    bool m_shortOverLine = false;
    CEventTarget m_target;
};
