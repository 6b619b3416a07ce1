#pragma once

#include "platform/CByteBuffer.h"
#include "platform/Event.h"
#include "gui/Bitmap.h"
#include "gui/Container.h"
#include "gui/InputSeam.h"
#include "gui/Painter.h"
#include "gui/Timer.h"
#include "services/ControlBinding.h"

#include <array>
#include <cstdint>
#include <vector>

// The looks of the button, which also index its per-look colours and icons.
enum class ButtonState : int32_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

// What stands before the caption in check mode.
enum class CheckMarkStyle : int32_t {
    None = 0, // the icon
    ButtonHigh = 1, // a box as high as the button less the gap
    CaptionHigh = 2, // a box as high as the caption
};

// Colour markers of the per-look colours.
namespace ButtonColour {
inline constexpr uint32_t SystemFace = 0xFFFFFFFF; // -1
inline constexpr uint32_t AsNormal = 0xFFFFFFFE; // -2
inline constexpr uint32_t Custom = 0xFF000000;
}

// Where the parts of the button go, for painting and for tests.
struct ButtonLayout {
    ButtonState look = ButtonState::Normal;
    bool hot = false;
    // The icon drawn (none in check mode with a mark, or without an icon).
    const rg_WeiTuDuiXiangLei* picture = nullptr;
    // Width of the icon or the mark; 0 when neither is drawn.
    int32_t leadSize = 0;
    int32_t leadX = 0;
    int32_t leadY = 0;
    std::vector<CWString> lines;
    std::vector<TextExtent> lineSizes;
    int32_t captionHeight = 0;
    int32_t captionWidth = 0;
    // Top-left corners of the caption lines.
    std::vector<QPoint> lineOrigins;
};

// The owner-drawn push button: face, border, an icon or a check mark and a
// caption of one or more lines, in colours chosen by the look. It draws into a
// hidden back buffer and shows the result in one copy. A click is reported
// on the press, while the button looks pressed.
class rg_TavenorAnNiu1 : public rg_ZuJianBuJuQi, public DataButtonBinding {
public:
    rg_TavenorAnNiu1();
    ~rg_TavenorAnNiu1() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // Lines are separated by CR LF.
    void SetCaption(const CWString& caption);
    const CWString& GetCaption() const { return CWinControl::GetCaption(); }
    void SetFont(const CWString& fontText);
    // The icon from an SVG resource; drawn as high as the text unless an icon size is set.
    void SetIcon(int32_t resourceId);
    // The icon from an image resource, drawn at its own size.
    void SetIconBitmap(int32_t resourceId);
    // Logical pixels; the first call also sets the height. Call before SetIcon.
    void SetIconSize(int32_t size);
    void SetCentred(bool centred);
    void SetIconTextGap(int32_t gap);
    void SetMargin(int32_t margin);
    // Icon pixels of this colour are left out; 0 draws the icon as it is.
    // Rendering an icon resets it to 0.
    void SetTransparentColour(uint32_t colour);
    void SetFaceAndBorderColours(uint32_t colour);
    void SetFaceColour(uint32_t colour);
    void SetBorderColour(uint32_t colour);
    void SetClickedHandler(EventSlot<rg_TavenorAnNiu1>::Handler handler, const CEventTarget& receiver, int32_t id);

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    // Draws the current look and shows it; nothing before the first shown event.
    void Redraw();
    // Where the parts of the current look go.
    ButtonLayout Layout() const;
    // The colours of a look, markers resolved.
    uint32_t FaceColour(ButtonState look) const;
    uint32_t TextColour(ButtonState look) const;
    uint32_t BorderColour(ButtonState look) const;
    int32_t TextHeight() const { return m_textHeight; }
    int32_t IconWidth() const { return m_iconWidth; }
    int32_t IconHeight() const { return m_iconHeight; }
    uint32_t TransparentColour() const { return m_transparentColour; }
    bool IsCentred() const { return m_centred; }
    int32_t Margin() const { return m_margin; }
    const rg_painter& BackBuffer() const { return m_backBuffer; }
    const rg_painter& Display() const { return m_display; }

    // DataButtonBinding: the name text is the button's data text.
    CWString KeyCaption() const override { return GetCaption(); }
    CWString DataText() const override { return NameText(); }
    void SetDataText(const CWString& text) override { SetNameText(text); }

    // Options without a setter: assign, then Redraw.
    ButtonState State = ButtonState::Normal;
    bool CheckMode = false;
    CheckMarkStyle MarkStyle = CheckMarkStyle::None;
    bool SmoothMarks = false;
    bool StretchPicture = false;
    // Each caption line centred within the widest.
    bool CentreLines = true;
    // Nonzero: a missing hover icon is the normal one brightened by this much.
    int32_t HoverBrightness = 0;
    // 0: the icon's own size.
    int32_t IconDrawWidth = 0;
    int32_t IconDrawHeight = 0;
    // Nonzero: icons are rendered opaque over this colour.
    uint32_t IconBackground = 0;
    uint32_t CustomColour = ButtonColour::SystemFace;
    // Kept for an owner that gives the display surface a tooltip.
    CWString TooltipText;
    std::array<uint32_t, 4> TextColours { 0x000000, 0x0000FF, ButtonColour::AsNormal, 0xC0C0C0 };
    std::array<uint32_t, 4> FaceColours { 0xECECEC, 0xFBF1E5, 0xFBF1E5, ButtonColour::AsNormal };
    std::array<uint32_t, 4> BorderColours { 0xC0C0C0, 0xDB8417, ButtonColour::AsNormal, ButtonColour::AsNormal };
    std::array<rg_WeiTuDuiXiangLei, 4> Icons;

    EventSlot<rg_TavenorAnNiu1, int32_t, int32_t, int32_t> MouseMoved;
    EventSlot<rg_TavenorAnNiu1> Clicked;
    EventSlot<rg_TavenorAnNiu1> DoubleClicked;
    EventSlot<rg_TavenorAnNiu1> RightClicked;
    // Fired right after a click flipped the checked flag; nonzero undoes the
    // flip and cancels the click.
    EventSlot<rg_TavenorAnNiu1> CheckToggled;

protected:
    void CreateComponents() override;
    void ApplyCaption() override;
    // The name is part of the look published to the screen readers.
    void ApplyAccessibleName() override;
    // Height of the sample text in the back buffer's font.
    int32_t MeasureSample(bool upperFirst) const;

private:
    using MouseSlot = EventSlot<CWinControl, int32_t, int32_t, int32_t>;

    void BindMouse(MouseSlot& slot, void (rg_TavenorAnNiu1::*handler)(int32_t, int32_t, int32_t));
    void BindSurface(rg_painter& surface);
    void OnResized();
    void OnShown();
    void OnCreated();
    void OnMouseMove(int32_t x, int32_t y, int32_t keys);
    void OnHoverTick();
    void OnLeftButtonDown(int32_t x, int32_t y, int32_t keys);
    void OnLeftButtonUp(int32_t x, int32_t y, int32_t keys);
    void OnDoubleClick(int32_t x, int32_t y, int32_t keys);
    void OnRightButtonDown(int32_t x, int32_t y, int32_t keys);
    void OnRightButtonUp(int32_t x, int32_t y, int32_t keys);
    // The click step of a left press: flip, veto, repaint, report.
    void HandleClick();
    // Tells screen readers the caption, the kind and the state the button shows.
    void PublishLook();
    void ShowPressed();
    void ShowReleased();
    // Lets the window process its messages; false when the button or its
    // window went meanwhile.
    bool Pump(const std::shared_ptr<bool>& alive);
    bool StillHere(const std::shared_ptr<bool>& alive) const { return *alive && HasWindow(); }

    ButtonState Look() const;
    uint32_t ResolveColour(const std::array<uint32_t, 4>& colours, ButtonState look, uint32_t fallback) const;
    const rg_WeiTuDuiXiangLei& PictureOf(ButtonState look) const;
    void MeasureCaption(ButtonLayout& layout) const;
    int32_t LeadSize(const ButtonLayout& layout) const;
    void PlaceLead(ButtonLayout& layout) const;
    void PlaceCaption(ButtonLayout& layout) const;
    void EnsureHoverIcon();
    void ReplaceNormalIcon(const rg_WeiTuDuiXiangLei& icon);
    rg_WeiTuDuiXiangLei RenderIcon(CByteBuffer& svg);
    int32_t PictureRasterMode() const;

    void Paint(const ButtonLayout& layout);
    void PaintStretched(const ButtonLayout& layout);
    void PaintLead(const ButtonLayout& layout);
    void PaintCaption(const ButtonLayout& layout);
    void DrawCheckMark(int32_t x, int32_t y, int32_t size, bool checked, bool hot);
    void DrawSmoothCheckMark(int32_t x, int32_t y, int32_t size, bool checked, bool hot);

    rg_painter m_backBuffer;
    rg_timer m_hoverTimer;
    rg_painter m_display;
    bool m_centred = true;
    bool m_checked = false;
    bool m_drawingEnabled = true;
    bool m_shown = false;
    bool m_pressed = false;
    bool m_focus = false;
    int32_t m_hoverX = 0;
    int32_t m_hoverY = 0;
    ScreenPoint m_hoverScreen;
    bool m_customFont = false;
    int32_t m_gap = 5;
    int32_t m_margin = 5;
    uint32_t m_transparentColour = 0;
    int32_t m_iconHeight = 0;
    int32_t m_iconWidth = 0;
    int32_t m_textHeight = 0;
    std::array<CByteBuffer, 4> m_iconSources;
    // The hover icon was made from the normal one and goes with it.
    bool m_hoverIconMade = false;
    CEventTarget m_target;
};
