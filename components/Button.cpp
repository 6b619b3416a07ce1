/*
 * An owner-drawn push button that paints each look into a hidden back buffer and copies the result
 * onto a visible display surface. CreateComponents makes both surfaces and routes the display's
 * mouse and focus events to the handlers here. The handlers and setters change State, the checked
 * flag or the options, then call Redraw. Redraw publishes the accessible look, builds a
 * ButtonLayout, paints it, copies it to the display and processes pending messages. Because
 * repainting and firing events run outside code, each handler that continues afterwards first
 * checks an alive flag. A polling timer notices when the cursor has left and the hover look should
 * end.
 */
#include "components/Button.h"

#include "platform/Host.h"
#include "gui/AccessibleLook.h"
#include "gui/AppInstance.h"
#include "gui/BitmapUtility.h"
#include "gui/ColourRef.h"
#include "gui/DpiScale.h"
#include "gui/FontText.h"
#include "gui/SvgImageCache.h"

#include <algorithm>

namespace {

// Child ids passed to Create for the back buffer and the display surface.
constexpr int32_t kBackBufferId = 101;
constexpr int32_t kDisplayId = 103;
// While the cursor is over the button, OnHoverTick polls it at this interval to notice when it has
// left.
constexpr int32_t kHoverPollMs = 50;
constexpr uint32_t kTooltipTextColour = 0x008000;
constexpr uint32_t kFaceFallback = 0xECECEC;
constexpr uint32_t kTextFallback = 0x000000;
// Colours of the square check mark: the box fill, its frame, its frame while hot, and the inner
// square of a checked mark.
constexpr uint32_t kMarkFill = 0xFFFFFF;
constexpr uint32_t kMarkFrame = 0xFF0000;
constexpr uint32_t kMarkFrameHot = 0x6666FF;
constexpr uint32_t kMarkInside = 0x6666FF;
// Two ideographs around a lower- and an upper-case Latin letter: as high as
// any line of mixed Chinese and Latin text in the font.
constexpr char16_t kSampleLowerFirst[] = u"文aA字";
constexpr char16_t kSampleUpperFirst[] = u"文Aa字";

// Splits only at CR LF pairs, so a lone CR or LF stays inside its line. The result always has at
// least one element. For example, "ab\r\ncd" finds 2, keeps "ab" and moves start to 4; the next
// search fails, so "cd" is added as the tail. The text "a\r\n" gives "a" and an empty line.
std::vector<CWString> SplitAtCrLf(const CWString& text)
{
    std::vector<CWString> lines;
    int32_t start = 0;
    for (int32_t found = text.Find(u"\r\n"); found >= 0; found = text.Find(u"\r\n", start)) {
        lines.push_back(text.Mid(start, found - start));
        start = found + 2;
    }
    lines.push_back(text.Mid(start));
    return lines;
}

// The enum values 0 to 3 index the per-look colour and icon arrays directly.
int32_t LookIndex(ButtonState look)
{
    return static_cast<int32_t>(look);
}

// The argument is a QRgb, so the top byte is alpha; 0xFF makes the colour opaque.
QColor ArgbColour(uint32_t argb)
{
    return QColor::fromRgba(argb);
}

}

rg_TavenorAnNiu1::rg_TavenorAnNiu1() = default;

// An interval of 0 is the stopped state that OnMouseMove tests before it starts polling.
rg_TavenorAnNiu1::~rg_TavenorAnNiu1()
{
    m_hoverTimer.SetInterval(0);
}

int32_t rg_TavenorAnNiu1::DefaultWidth() const
{
    return ScaleByDpi(500);
}

int32_t rg_TavenorAnNiu1::DefaultHeight() const
{
    return ScaleByDpi(350);
}

void rg_TavenorAnNiu1::CreateComponents()
{
    SetTooltipTextColour(kTooltipTextColour);
    SetTooltipMargin(ScaleByDpiTruncated(3));
    // OnShown sets m_shown, which Redraw needs before it paints anything; the Hidden binding
    // clears it again.
    Shown.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnShown(), 0; });
    Hidden.Bind(m_target, 0, [this](CWinControl&, int32_t) { return m_shown = false, 0; });
    Resized.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnResized(), 0; });
    Created.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnCreated(), 0; });
    // The back buffer is only a drawing target. The display is the visible surface that gets the
    // mouse and focus events and receives the finished picture.
    m_backBuffer.SetVisible(false);
    m_backBuffer.Create(this, 0, 0, GetClientWidth(), GetClientHeight(), kBackBufferId);
    m_hoverTimer.TimerEvent.Bind(m_target, 0, [this](rg_timer&, int32_t) { return OnHoverTick(), 0; });
    BindSurface(m_display);
    m_display.SetTabStop(true);
    m_display.SetFocusHeldByParent(true);
    m_display.Create(this, 0, 0, GetClientWidth(), GetClientHeight(), kDisplayId);
}

// Adapts one of a surface's mouse slots to a member handler that takes x, y and the key state; the
// slot's result is always 0.
void rg_TavenorAnNiu1::BindMouse(MouseSlot& slot, void (rg_TavenorAnNiu1::*handler)(int32_t, int32_t, int32_t))
{
    slot.Bind(m_target, 0, [this, handler](CWinControl&, int32_t, int32_t x, int32_t y, int32_t keys) {
        (this->*handler)(x, y, keys);
        return 0;
    });
}

void rg_TavenorAnNiu1::BindSurface(rg_painter& surface)
{
    BindMouse(surface.LeftDoubleClick, &rg_TavenorAnNiu1::OnDoubleClick);
    BindMouse(surface.RightButtonDown, &rg_TavenorAnNiu1::OnRightButtonDown);
    BindMouse(surface.RightButtonUp, &rg_TavenorAnNiu1::OnRightButtonUp);
    BindMouse(surface.LeftButtonDown, &rg_TavenorAnNiu1::OnLeftButtonDown);
    BindMouse(surface.LeftButtonUp, &rg_TavenorAnNiu1::OnLeftButtonUp);
    BindMouse(surface.MouseMoved, &rg_TavenorAnNiu1::OnMouseMove);
    // Focus counts only on the surface that shows the button.
    surface.FocusGained.Bind(m_target, 0, [this](CWinControl& sender, int32_t) {
        // The flag is set only when the display gains focus and, below, cleared only when the
        // display loses it; events from other surfaces leave it as it is.
        return m_focus = m_focus || &sender == &m_display, 0;
    });
    surface.FocusLost.Bind(m_target, 0, [this](CWinControl& sender, int32_t) {
        return m_focus = m_focus && &sender != &m_display, 0;
    });
}

void rg_TavenorAnNiu1::OnResized()
{
    const int32_t width = GetClientWidth();
    const int32_t height = GetClientHeight();
    // A zero width or height leaves both surfaces at their old size. Otherwise both are kept at
    // the full client size, so the copy in Redraw covers the whole button.
    if (width == 0 || height == 0)
        return;
    m_backBuffer.Move(0, 0, width, height);
    m_display.Move(0, 0, width, height);
    Redraw();
}

void rg_TavenorAnNiu1::OnShown()
{
    // Set before Redraw, which paints nothing while m_shown is false.
    m_shown = true;
    Redraw();
}

void rg_TavenorAnNiu1::OnCreated()
{
    // A font given through SetFont before the window was created is kept; otherwise the default
    // font is set and the text height is measured in it.
    if (m_customFont)
        return;
    m_backBuffer.SetFont(kDefaultFontText);
    m_textHeight = MeasureSample(false);
}

int32_t rg_TavenorAnNiu1::MeasureSample(bool upperFirst) const
{
    // Only the height of the sample is used; the icons use it as their square size when no icon
    // size is set.
    return m_backBuffer.MeasureText(upperFirst ? kSampleUpperFirst : kSampleLowerFirst).height;
}

// --- setters ---

void rg_TavenorAnNiu1::ApplyCaption()
{
    // The base applies the caption first, so the name then published to screen readers is the new
    // one.
    CWinControl::ApplyCaption();
    PublishLook();
}

void rg_TavenorAnNiu1::PublishLook()
{
    // Before the window exists there is nothing to publish to; Redraw calls this even when it
    // paints nothing.
    if (!HasWindow())
        return;
    // The role follows CheckMode, and the disabled flag is read from State.
    PublishAccessibleLook(*Widget(),
        { .role = CheckMode ? AccessibleRole::CheckBox : AccessibleRole::PushButton,
            .name = AccessibleName(),
            .checked = m_checked,
            .disabled = State == ButtonState::Disabled,
            .value = {},
            .selected = -1,
            .typing = nullptr });
}

void rg_TavenorAnNiu1::ApplyAccessibleName()
{
    PublishLook();
}

void rg_TavenorAnNiu1::SetCaption(const CWString& caption)
{
    // An unchanged caption costs no repaint.
    if (caption == GetCaption())
        return;
    CWinControl::SetCaption(caption);
    Redraw();
}

void rg_TavenorAnNiu1::SetFont(const CWString& fontText)
{
    m_backBuffer.SetFont(fontText);
    // Marks the font as chosen, so OnCreated does not replace it with the default.
    m_customFont = true;
    m_textHeight = MeasureSample(false);
    // Redraw does nothing while this is false; it is set back before the single repaint at the
    // end.
    m_drawingEnabled = false;
    for (size_t look = 0; look < m_iconSources.size(); ++look) {
        if (m_iconSources[look].IsEmpty())
            continue;
        rg_WeiTuDuiXiangLei icon = RenderIcon(m_iconSources[look]);
        // Each stored SVG is rendered again at the new text height. Look 0 goes through
        // ReplaceNormalIcon so that a hover icon made from the old picture is dropped. Looks
        // without an SVG source keep their icon. Rendering also resets the transparent colour to
        // 0.
        look == 0 ? ReplaceNormalIcon(icon) : void(Icons[look] = icon);
    }
    m_drawingEnabled = true;
    Redraw();
}

void rg_TavenorAnNiu1::SetIcon(int32_t resourceId)
{
    // The SVG bytes are kept so that SetFont can render the icon again at a new size.
    CAppInstance::LoadResourceBytes(resourceId, m_iconSources[0]);
    ReplaceNormalIcon(RenderIcon(m_iconSources[0]));
    Redraw();
}

void rg_TavenorAnNiu1::SetIconBitmap(int32_t resourceId)
{
    // The SVG source is left as it was, so after an earlier SetIcon a later SetFont renders that
    // SVG over this bitmap.
    ReplaceNormalIcon(CAppInstance::LoadResourceImage(resourceId));
    Redraw();
}

void rg_TavenorAnNiu1::ReplaceNormalIcon(const rg_WeiTuDuiXiangLei& icon)
{
    Icons[0] = icon;
    // A hover icon made from the old normal icon would show the old picture.
    if (m_hoverIconMade)
        Icons[1].Clear();
    // Only a hover icon that EnsureHoverIcon made is cleared; one the owner placed in Icons[1]
    // stays.
    m_hoverIconMade = false;
}

// The height is taken only while it is still 0. For example, SetIconSize(16) gives 16 by 16, and a
// later SetIconSize(24) gives 24 wide and still 16 high.
void rg_TavenorAnNiu1::SetIconSize(int32_t size)
{
    m_iconWidth = size;
    if (m_iconHeight == 0)
        m_iconHeight = size;
}

void rg_TavenorAnNiu1::SetCentred(bool centred)
{
    if (centred == m_centred)
        return;
    m_centred = centred;
    Redraw();
}

void rg_TavenorAnNiu1::SetIconTextGap(int32_t gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    Redraw();
}

void rg_TavenorAnNiu1::SetMargin(int32_t margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    Redraw();
}

void rg_TavenorAnNiu1::SetTransparentColour(uint32_t colour)
{
    if (colour == m_transparentColour)
        return;
    m_transparentColour = colour;
    Redraw();
}

void rg_TavenorAnNiu1::SetFaceAndBorderColours(uint32_t colour)
{
    // All four looks get the colour, which replaces their AsNormal markers.
    FaceColours.fill(colour);
    BorderColours.fill(colour);
}

void rg_TavenorAnNiu1::SetFaceColour(uint32_t colour)
{
    // Only the normal look changes; the looks marked AsNormal follow it, and the others keep their
    // own colour.
    FaceColours[0] = colour;
}

void rg_TavenorAnNiu1::SetBorderColour(uint32_t colour)
{
    BorderColours[0] = colour;
}

void rg_TavenorAnNiu1::SetClickedHandler(
    EventSlot<rg_TavenorAnNiu1>::Handler handler, const CEventTarget& receiver, int32_t id)
{
    // An empty handler unbinds the slot instead of binding nothing.
    if (handler)
        Clicked.Bind(receiver, id, std::move(handler));
    else
        Clicked.Unbind();
}

rg_WeiTuDuiXiangLei rg_TavenorAnNiu1::RenderIcon(CByteBuffer& svg)
{
    // Every rendering switches colour keying off.
    m_transparentColour = 0;
    // An opaque BMP is rendered over a nonzero IconBackground; otherwise a PNG keeps the icon's
    // transparency.
    const SvgImageFormat format = IconBackground != 0 ? SvgImageFormat::Bmp : SvgImageFormat::Png;
    CByteBuffer image;
    // With an icon size set, GetSvgImage scales it by DPI. Without one, the icon is a square as
    // high as the text, measured first if that has not happened yet.
    if (m_iconWidth != 0 && m_iconHeight != 0) {
        image = GetSvgImage(0, svg, m_iconWidth, m_iconHeight, format, SvgScaling::ByDpi, IconBackground);
    } else {
        if (m_textHeight == 0)
            m_textHeight = MeasureSample(false);
        // The text height is in device pixels already.
        image = GetSvgImage(0, svg, m_textHeight, m_textHeight, format, SvgScaling::None, IconBackground);
    }
    return CAppInstance::DecodeImageBytes(image);
}

// --- mouse, focus and hover ---

bool rg_TavenorAnNiu1::Pump(const std::shared_ptr<bool>& alive)
{
    // Processing messages can destroy the button or its window, so the result reports whether both
    // are still there.
    ProcessPendingMessages();
    return StillHere(alive);
}

void rg_TavenorAnNiu1::OnMouseMove(int32_t x, int32_t y, int32_t keys)
{
    // Only the first move of a hover records the client position and the cursor's screen position;
    // OnHoverTick derives later client positions from these two.
    if (m_hoverTimer.Interval() == 0) {
        m_hoverX = x;
        m_hoverY = y;
        m_hoverScreen = CursorScreenPosition();
        m_hoverTimer.SetInterval(kHoverPollMs);
    }
    // Redraw processes pending messages, which can close the button; the flag tells whether
    // MouseMoved may still be fired.
    const std::shared_ptr<bool> alive = AliveFlag();
    // Only Normal becomes Hover; Pressed and Disabled keep their look.
    if (State == ButtonState::Normal) {
        State = ButtonState::Hover;
        Redraw();
        if (!StillHere(alive))
            return;
    }
    MouseMoved.Fire(*this, x, y, keys);
}

void rg_TavenorAnNiu1::OnHoverTick()
{
    const ScreenPoint cursor = CursorScreenPosition();
    const int32_t x = m_hoverX + cursor.x - m_hoverScreen.x;
    const int32_t y = m_hoverY + cursor.y - m_hoverScreen.y;
    // Example: hover began at client (10, 5) with the cursor at screen (300, 200). If the cursor
    // is now at (280, 200), x is 10 - 20 = -10, which is outside, so polling stops. The check uses
    // <=, so the pixel at the width itself still counts as inside.
    if (x >= 0 && x <= GetClientWidth() && y >= 0 && y <= GetClientHeight())
        return;
    m_hoverTimer.SetInterval(0);
    // A disabled button stays disabled. Any other state, including Pressed, returns to Normal.
    if (State == ButtonState::Disabled)
        return;
    State = ButtonState::Normal;
    Redraw();
}

void rg_TavenorAnNiu1::OnLeftButtonDown(int32_t, int32_t, int32_t)
{
    HandleClick();
}

void rg_TavenorAnNiu1::HandleClick()
{
    // The button is marked as pressed even while disabled, so the following button-up does not
    // count as a second click.
    m_pressed = true;
    if (State != ButtonState::Disabled)
        State = ButtonState::Pressed;
    const std::shared_ptr<bool> alive = AliveFlag();
    if (State != ButtonState::Disabled) {
        // The flag flips on every enabled click, even outside check mode; Look uses it only when
        // CheckMode is set.
        m_checked = !m_checked;
        if (CheckToggled.IsBound()) {
            const int32_t veto = CheckToggled.Fire(*this);
            if (!StillHere(alive))
                return;
            // A nonzero veto undoes the flip and returns the button to Normal without firing
            // Clicked.
            if (veto != 0) {
                m_checked = !m_checked;
                State = ButtonState::Normal;
                Redraw();
                return;
            }
        }
    }
    Redraw();
    // Clicked fires during the press, after the pressed look is shown, and only while the button
    // is still there and enabled.
    if (StillHere(alive) && State != ButtonState::Disabled)
        Clicked.Fire(*this);
}

void rg_TavenorAnNiu1::OnLeftButtonUp(int32_t, int32_t, int32_t)
{
    // The second click of a double click comes without a press of its own;
    // with the keyboard focus on the button it counts as a click too.
    if (!m_pressed && m_focus) {
        const std::shared_ptr<bool> alive = AliveFlag();
        HandleClick();
        // Pump processes messages between the extra click and the released look, and stops if the
        // button went meanwhile.
        if (!StillHere(alive) || !Pump(alive))
            return;
    }
    ShowReleased();
}

void rg_TavenorAnNiu1::OnDoubleClick(int32_t, int32_t, int32_t)
{
    if (State != ButtonState::Disabled)
        DoubleClicked.Fire(*this);
}

void rg_TavenorAnNiu1::OnRightButtonDown(int32_t, int32_t, int32_t)
{
    // Shows the pressed look only: the checked flag does not flip and no event fires.
    ShowPressed();
}

void rg_TavenorAnNiu1::OnRightButtonUp(int32_t, int32_t, int32_t)
{
    const std::shared_ptr<bool> alive = AliveFlag();
    if (!m_pressed && m_focus) {
        ShowPressed();
        if (!StillHere(alive) || !Pump(alive))
            return;
    }
    ShowReleased();
    // Unlike Clicked, RightClicked fires on the release, after the released look is shown; the
    // focus rule is the same as in OnLeftButtonUp.
    if (StillHere(alive) && State != ButtonState::Disabled)
        RightClicked.Fire(*this);
}

void rg_TavenorAnNiu1::ShowPressed()
{
    m_pressed = true;
    if (State != ButtonState::Disabled)
        State = ButtonState::Pressed;
    Redraw();
}

void rg_TavenorAnNiu1::ShowReleased()
{
    m_pressed = false;
    // A released button returns to Hover; the hover poll turns it Normal once the cursor is
    // outside.
    if (State != ButtonState::Disabled)
        State = ButtonState::Hover;
    Redraw();
}

// --- geometry ---

ButtonState rg_TavenorAnNiu1::Look() const
{
    // A checked button looks pressed.
    if (CheckMode && m_checked && (State == ButtonState::Normal || State == ButtonState::Hover))
        return ButtonState::Pressed;
    // Returns the state itself in every other case.
    return State;
}

// Example: a Pressed text colour of AsNormal falls back to TextColours[0], which is 0x000000. If
// the normal entry is AsNormal too, the given fallback is used.
uint32_t rg_TavenorAnNiu1::ResolveColour(
    const std::array<uint32_t, 4>& colours, ButtonState look, uint32_t fallback) const
{
    uint32_t colour = colours[LookIndex(look)];
    if (colour == ButtonColour::AsNormal) {
        colour = colours[0];
        if (colour == ButtonColour::AsNormal)
            return fallback;
    }
    // CustomColour is SystemFace by default, so Custom then resolves to the system button face.
    if (colour == ButtonColour::Custom)
        colour = CustomColour;
    return colour == ButtonColour::SystemFace ? SystemButtonFaceColour() : colour;
}

uint32_t rg_TavenorAnNiu1::FaceColour(ButtonState look) const
{
    return ResolveColour(FaceColours, look, kFaceFallback);
}

uint32_t rg_TavenorAnNiu1::TextColour(ButtonState look) const
{
    return ResolveColour(TextColours, look, kTextFallback);
}

uint32_t rg_TavenorAnNiu1::BorderColour(ButtonState look) const
{
    // A border marked AsNormal in both its own look and the normal look takes the text colour of
    // the look.
    return ResolveColour(BorderColours, look, TextColour(look));
}

const rg_WeiTuDuiXiangLei& rg_TavenorAnNiu1::PictureOf(ButtonState look) const
{
    // A look whose icon has width 0 shows the normal icon instead.
    const rg_WeiTuDuiXiangLei& picture = Icons[LookIndex(look)];
    return picture.Width() == 0 ? Icons[0] : picture;
}

void rg_TavenorAnNiu1::MeasureCaption(ButtonLayout& layout) const
{
    layout.lines = SplitAtCrLf(GetCaption());
    const int32_t lineGap = ScaleByDpiTruncated(2);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextExtent size = m_backBuffer.MeasureText(layout.lines[i]);
        layout.lineSizes.push_back(size);
        layout.captionHeight += size.height + (i > 0 ? lineGap : 0);
        layout.captionWidth = std::max(layout.captionWidth, size.width);
    }
}

int32_t rg_TavenorAnNiu1::LeadSize(const ButtonLayout& layout) const
{
    // The box is as high as the button less the scaled gap: 30 - 5 gives 25 at a scale of 1.
    if (CheckMode && MarkStyle == CheckMarkStyle::ButtonHigh)
        return m_backBuffer.GetClientHeight() - ScaleByDpiTruncated(m_gap);
    // With an empty caption, the upper-first sample's height is used, so the box keeps a size.
    if (CheckMode && MarkStyle == CheckMarkStyle::CaptionHigh)
        return layout.captionHeight != 0 ? layout.captionHeight : MeasureSample(true);
    // A set draw width keeps its room even when the icon failed to load.
    if (IconDrawWidth != 0)
        return IconDrawWidth;
    return layout.picture != nullptr ? layout.picture->Width() : 0;
}

void rg_TavenorAnNiu1::PlaceLead(ButtonLayout& layout) const
{
    const int32_t width = m_backBuffer.GetClientWidth();
    const int32_t height = m_backBuffer.GetClientHeight();
    const int32_t margin = ScaleByDpiTruncated(m_margin);
    layout.leadX = margin;
    if (m_centred) {
        const int32_t gap = layout.captionWidth != 0 ? ScaleByDpiTruncated(m_gap) : 0;
        // Example: width 100, gap 5, caption 40 and lead 16 give (100 - 5 - 40 - 16) / 2 = 19,
        // which is at least the margin of 5. With no caption, the gap counts as 0.
        layout.leadX = std::max(margin, (width - gap - layout.captionWidth - layout.leadSize) / 2);
    }
    const bool mark = CheckMode && MarkStyle != CheckMarkStyle::None;
    // A mark is square, so its height is its size; an icon uses IconDrawHeight or its own height.
    int32_t leadHeight = layout.leadSize;
    if (!mark)
        leadHeight = IconDrawHeight != 0 ? IconDrawHeight : layout.picture != nullptr ? layout.picture->Height() : 0;
    layout.leadY = (height - leadHeight) / 2;
}

void rg_TavenorAnNiu1::PlaceCaption(ButtonLayout& layout) const
{
    const int32_t margin = ScaleByDpiTruncated(m_margin);
    int32_t x = margin;
    // With a lead, the caption always follows it plus the gap, whether or not the button is
    // centred.
    if (layout.leadSize != 0)
        x = layout.leadX + layout.leadSize + ScaleByDpiTruncated(m_gap);
    else if (m_centred)
        x = std::max(margin, (m_backBuffer.GetClientWidth() - layout.captionWidth) / 2);
    int32_t y = (m_backBuffer.GetClientHeight() - layout.captionHeight) / 2;
    for (const TextExtent& size : layout.lineSizes) {
        const int32_t shift = CentreLines ? (layout.captionWidth - size.width) / 2 : 0;
        layout.lineOrigins.emplace_back(x + shift, y);
        y += size.height + ScaleByDpiTruncated(2);
    }
}

ButtonLayout rg_TavenorAnNiu1::Layout() const
{
    ButtonLayout layout;
    layout.look = Look();
    layout.hot = State == ButtonState::Hover;
    const bool mark = CheckMode && MarkStyle != CheckMarkStyle::None;
    if (!mark && !PictureOf(layout.look).IsEmpty())
        layout.picture = &PictureOf(layout.look);
    // The steps run in this order because CaptionHigh needs the caption height, PlaceLead needs
    // the lead size and PlaceCaption needs the lead's position.
    MeasureCaption(layout);
    layout.leadSize = LeadSize(layout);
    if (layout.leadSize != 0)
        PlaceLead(layout);
    if (layout.captionWidth != 0)
        PlaceCaption(layout);
    return layout;
}

// --- painting ---

void rg_TavenorAnNiu1::EnsureHoverIcon()
{
    // A hover icon is made only once, from a loaded normal icon, and only when no hover icon is
    // present yet; this keeps one the owner supplied.
    if (HoverBrightness == 0 || !Icons[1].IsEmpty() || Icons[0].IsEmpty())
        return;
    Icons[1] = rg_ZengJiangWeiTuLei::Brightened(Icons[0], HoverBrightness);
    m_hoverIconMade = true;
}

int32_t rg_TavenorAnNiu1::PictureRasterMode() const
{
    return m_transparentColour != 0 ? -static_cast<int32_t>(m_transparentColour) : 1;
}

void rg_TavenorAnNiu1::Redraw()
{
    // The look is published even when nothing is painted, so screen readers learn of state changes
    // before the button is shown.
    PublishLook();
    if (!m_shown || !m_drawingEnabled)
        return;
    // The brightened hover icon is made the first time the hover look is painted.
    if (Look() == ButtonState::Hover)
        EnsureHoverIcon();
    Paint(Layout());
    m_display.CopyArea(m_backBuffer, 0, 0, m_backBuffer.GetClientWidth(), m_backBuffer.GetClientHeight());
    // Every repaint lets the window catch up, so a caption set during a long
    // run shows at once.
    ProcessPendingMessages();
}

void rg_TavenorAnNiu1::Paint(const ButtonLayout& layout)
{
    m_backBuffer.SetBackColor(FaceColour(layout.look));
    m_backBuffer.SetTextColour(TextColour(layout.look));
    // Stretch mode paints only the picture over the whole buffer, with no border and no caption.
    if (StretchPicture) {
        PaintStretched(layout);
        return;
    }
    m_backBuffer.SetPenStyle(PenStyle::Solid);
    m_backBuffer.SetPenColour(BorderColour(layout.look));
    m_backBuffer.SetBrushStyle(BrushStyle::Hollow);
    m_backBuffer.DrawRect(0, 0, GetClientWidth(), GetClientHeight());
    if (layout.leadSize != 0)
        PaintLead(layout);
    PaintCaption(layout);
}

void rg_TavenorAnNiu1::PaintStretched(const ButtonLayout& layout)
{
    // Nothing is drawn without a picture, which is always the case in check mode with a mark.
    if (layout.picture != nullptr)
        m_backBuffer.DrawPicture(*layout.picture, 0, 0, m_backBuffer.GetClientWidth(),
            m_backBuffer.GetClientHeight(), PictureRasterMode());
}

void rg_TavenorAnNiu1::PaintLead(const ButtonLayout& layout)
{
    // With a mark there is never a picture, so the mark takes the lead place.
    if (CheckMode && MarkStyle != CheckMarkStyle::None) {
        DrawCheckMark(layout.leadX, layout.leadY, layout.leadSize, m_checked, layout.hot);
        return;
    }
    if (layout.picture != nullptr)
        m_backBuffer.DrawPicture(
            *layout.picture, layout.leadX, layout.leadY, IconDrawWidth, IconDrawHeight, PictureRasterMode());
}

void rg_TavenorAnNiu1::PaintCaption(const ButtonLayout& layout)
{
    // Lines and origins share indices; with a caption width of 0 there are no origins, so nothing
    // is printed.
    for (size_t i = 0; i < layout.lineOrigins.size(); ++i)
        m_backBuffer.PrintText(layout.lineOrigins[i].x(), layout.lineOrigins[i].y(), layout.lines[i]);
}

void rg_TavenorAnNiu1::DrawCheckMark(int32_t x, int32_t y, int32_t size, bool checked, bool hot)
{
    if (SmoothMarks) {
        DrawSmoothCheckMark(x, y, size, checked, hot);
        return;
    }
    // The checked inner square sits 2 logical pixels inside the box on every side.
    const int32_t inset = ScaleByDpiTruncated(2);
    m_backBuffer.SetBrushStyle(BrushStyle::Solid);
    m_backBuffer.SetBrushColour(kMarkFill);
    m_backBuffer.SetPenColour(hot ? kMarkFrameHot : kMarkFrame);
    m_backBuffer.DrawRect(x, y, x + size, y + size);
    if (!checked)
        return;
    // The pen takes the back colour, so the inner square's edge does not draw a second frame line.
    m_backBuffer.SetPenColour(m_backBuffer.BackColour());
    m_backBuffer.SetBrushColour(kMarkInside);
    m_backBuffer.DrawRect(x + inset, y + inset, x + size - inset, y + size - inset);
}

// A round mark, drawn anti-aliased straight onto the back buffer.
void rg_TavenorAnNiu1::DrawSmoothCheckMark(int32_t x, int32_t y, int32_t size, bool checked, bool hot)
{
    // At a scale of 1 this inset is 3; the white disc sits 1 pixel inside the 1-pixel outline, and
    // the checked dot sits inside the disc.
    const int32_t inset = ScaleByDpiTruncated(2) + ScaleByDpiTruncated(1);
    m_backBuffer.PaintSmooth([&](QPainter& painter) {
        painter.setPen(QPen(ArgbColour(hot ? 0xFFFF6666 : 0xFF0000FF), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(x, y, size, size));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ArgbColour(0xFFFFFFFF));
        painter.drawEllipse(QRectF(x + 1, y + 1, size - 2, size - 2));
        if (checked) {
            painter.setBrush(ArgbColour(0xFFFF6666));
            painter.drawEllipse(QRectF(x + inset, y + inset, size - 2 * inset, size - 2 * inset));
        }
    });
}
