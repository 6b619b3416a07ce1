/*
 * Adds the colour mode of rg_TavenorZuGeKuang1: setters that repaint only when a value changes,
 * and a pick step. The pick either copies a row's value into the custom colour or asks a shared
 * colour window installed through SetColourWindow. It also paints a row as a filled swatch with a
 * contrasting label. PickHoverRow and PaintItem send work here whenever colourMode is above 0.
 */
#include "components/ComboBox.h"

#include "platform/Host.h"
#include "gui/ColourHelpers.h"
#include "gui/ColourRef.h"
#include "gui/DpiScale.h"

namespace {

constexpr uint32_t kSwatchPen = 0x999999;

ColourWindowFunction& ColourWindow()
{
    // A function-local static, so one window is shared by every box. It stays empty until
    // SetColourWindow installs one.
    static ColourWindowFunction window;
    return window;
}

}

void SetColourWindow(ColourWindowFunction window)
{
    ColourWindow() = std::move(window);
}

void rg_TavenorZuGeKuang1::SetColourMode(int32_t mode)
{
    if (mode == m_selection.colourMode)
        return;
    m_selection.colourMode = mode;
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::SetCustomColour(int32_t colour)
{
    if (colour == m_selection.customColour)
        return;
    m_selection.customColour = colour;
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::SetColourValue(int32_t colour)
{
    if (m_selection.SetColourValue(colour))
        RequestRepaint();
}

void rg_TavenorZuGeKuang1::PickColour()
{
    // Row 0 opens the colour window. Any other row's value becomes the custom colour without a
    // repaint here.
    const int32_t selected = GetSelectedIndex();
    if (selected != 0) {
        m_selection.customColour = GetItemValue(selected);
    } else if (ColourWindow()) {
        const std::shared_ptr<bool> alive = AliveFlag();
        const int32_t chosen = ColourWindow()(*this, GetColourValue());
        // Handlers may run while the window is up. If the alive flag is cleared meanwhile, the box
        // is not touched again.
        if (!*alive)
            return;
        // A result of -1 puts back the custom colour and returns before FireColourChanged, so no
        // change is reported.
        if (chosen == -1) {
            SetColourValue(m_selection.customColour);
            return;
        }
        SetColourValue(chosen);
    } else {
        // With no colour window installed, a message is shown and the colour is set to 0.
        ShowMessageBox(u"还没有设置颜色窗口的指针！", u"信息:", MessageStyle::IconInformation);
        SetColourValue(0);
    }
    ProcessPendingMessages();
    FireColourChanged();
}

uint32_t rg_TavenorZuGeKuang1::SwatchColour(int32_t value) const
{
    // -2 draws the custom colour and -1 draws white. 0xFF000000 maps to the system button face
    // colour; every other value is drawn as it is.
    if (value == -2)
        return static_cast<uint32_t>(m_selection.customColour);
    if (value == -1)
        return 0xFFFFFF;
    if (static_cast<uint32_t>(value) == 0xFF000000)
        return SystemButtonFaceColour();
    return static_cast<uint32_t>(value);
}

void rg_TavenorZuGeKuang1::PaintSwatch(const rg_TavenorXiangMu& item, int32_t rowHeight, const RowStyle& style)
{
    const int32_t s3 = ScaleByDpiTruncated(3);
    const int32_t s5 = ScaleByDpiTruncated(5);
    // Centres the text height in the row: a 20-pixel row with 14-pixel text puts the top 3 pixels
    // below m_paintY.
    const int32_t top = m_paintY + (rowHeight - m_textHeight) / 2;
    const uint32_t fill = SwatchColour(item.value);
    // A zero swatchClip falls back to the scroll bar width, keeping the swatch clear of the bar.
    const int32_t clip = style.swatchClip != 0 ? style.swatchClip : m_scrollBar.GetWidth();
    const int32_t right = GetClientWidth() - clip - s5;
    // A hovered row's swatch grows by three scaled pixels on every side.
    const int32_t grow = style.hover ? s3 : 0;
    m_backBuffer.SetPenColour(kSwatchPen);
    m_backBuffer.SetBrushColour(fill);
    m_backBuffer.DrawRect(m_paintX - grow, top - grow, right + grow, top + m_textHeight + grow);
    const rg_ZhengShuShuZuLei hsl = ColourToHsl(static_cast<int32_t>(fill));
    // The label colour comes from the fill's hue, saturation and lightness, so it contrasts with
    // the swatch.
    m_backBuffer.SetTextColour(static_cast<uint32_t>(ContrastColour(hsl[0], hsl[1], hsl[2])));
    m_backBuffer.PrintText(m_paintX + s3, top, item.text);
}
