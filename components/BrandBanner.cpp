/*
 * Builds the white brand banner: four picture buttons (logo, help, home page, contact), three text
 * links under the help, contact and home-page pictures, a hidden marker and a one-pixel rule along
 * the bottom. CreateComponents binds every handler and creates the children, the links before the
 * pictures so that each picture can take its link's caption as its accessible name. A timer moves
 * the logo one pixel per tick between the marker and RightLimit, in a direction kept in one static
 * slot that every banner shares. Clicks on pictures and the help link end in RequestHelp or
 * OpenWebAddress, and right clicks fire RightClicked or toggle the animation.
 */
#include "components/BrandBanner.h"

#include "components/BrandTexts.h"
#include "components/InputBox.h"
#include "platform/Host.h"
#include "platform/ProgramFolder.h"
#include "gui/ColourRef.h"
#include "gui/DpiScale.h"

#include <QPalette>

namespace rg_Tavenor_GongNengChuangKou {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The thin static edge along the bottom: the shadow line of a sunken frame.
constexpr uint32_t kRuleColour = 0xA0A0A0;
constexpr uint32_t kLinkColour = 0xFF8800;
constexpr uint32_t kHelpLinkColour = 0x00A800;
constexpr char16_t kLinkFont[] = u"微软雅黑, 12, 0, 0, 0, 0, 0";
constexpr int32_t kFirstPictureId = 534;
constexpr int32_t kSteps = 5;
constexpr int32_t kTickMs = 20;
// The logo's left turning point lies this many device pixels right of the last picture.
constexpr int32_t kMarkerGap = 20;

// A single function-local static, so every banner reads and writes the same direction: 0 moves the
// logo right, 1 moves it left.
int32_t& DirectionSlot()
{
    static int32_t direction = 0;
    return direction;
}

// The banner's height: its logical height truncated, and the rule below it.
int32_t BannerHeight()
{
    return ScaleByDpiTruncated(91) + 2;
}

// A null widget is ignored; autoFillBackground is what makes the widget actually paint its Window
// colour, so without it the white palette entry would not show.
void PaintWhite(QWidget* widget)
{
    if (widget == nullptr)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColourFromRef(kWhite));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}

// Maps a scale factor to one of five picture sizes, with each boundary going to the lower step:
// 1.25 gives 1, 1.3 gives 2, and anything above 1.75 gives 4.
int32_t BannerDpiStep(double factor)
{
    if (factor <= 1.0)
        return 0;
    if (factor <= 1.25)
        return 1;
    if (factor <= 1.5)
        return 2;
    return factor <= 1.75 ? 3 : 4;
}

// Each picture owns kSteps consecutive ids, so a picture whose value is 2 at step 3 gets 534 + 2 *
// 5 + 3 = 547.
int32_t BannerPictureId(BannerPicture picture, int32_t step)
{
    return kFirstPictureId + static_cast<int32_t>(picture) * kSteps + step;
}

rg_TavenorPinPaiHengFuLei1::rg_TavenorPinPaiHengFuLei1()
{
    // Filling the array with consecutive ids from 534 makes entry picture * kSteps + step equal
    // BannerPictureId for the same pair, which is how SetPictures indexes it.
    for (int32_t i = 0; i < static_cast<int32_t>(PictureIds.size()); ++i)
        PictureIds[static_cast<size_t>(i)] = kFirstPictureId + i;
    SetPictures();
}

int32_t rg_TavenorPinPaiHengFuLei1::DefaultWidth() const
{
    return ScaleByDpi(1086);
}

int32_t rg_TavenorPinPaiHengFuLei1::DefaultHeight() const
{
    return ScaleByDpi(91);
}

int32_t rg_TavenorPinPaiHengFuLei1::Direction()
{
    return DirectionSlot();
}

void rg_TavenorPinPaiHengFuLei1::SetDirection(int32_t direction)
{
    DirectionSlot() = direction;
}

void rg_TavenorPinPaiHengFuLei1::SetPictures()
{
    // The step comes from the current scale factor on each call; at step 2 the contact picture
    // reads PictureIds[3 * 5 + 2], entry 17.
    const size_t step = static_cast<size_t>(BannerDpiStep(DpiScaleFactor()));
    m_logoButton.SetIconBitmap(PictureIds[0 * kSteps + step]);
    m_helpButton.SetIconBitmap(PictureIds[1 * kSteps + step]);
    m_homePageButton.SetIconBitmap(PictureIds[2 * kSteps + step]);
    m_contactButton.SetIconBitmap(PictureIds[3 * kSteps + step]);
}

QWidget* rg_TavenorPinPaiHengFuLei1::MakeWidget(QWidget* parent)
{
    QWidget* widget = rg_ZuJianBuJuQi::MakeWidget(parent);
    PaintWhite(widget);
    return widget;
}

void rg_TavenorPinPaiHengFuLei1::CreateComponents()
{
    Created.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        OnCreated();
        return 0;
    });
    Resized.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        OnResized();
        return 0;
    });
    LeftButtonDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
        BackgroundClicked.Fire(*this);
        return 0;
    });
    // The links must exist before CreatePictureButtons, which reads their captions for the
    // pictures' accessible names.
    CreateLinks();
    m_timer.TimerEvent.Bind(m_target, 104, [this](rg_timer&, int32_t) {
        OnAnimationTick();
        return 0;
    });
    // One pixel per 20 ms tick moves the logo about 50 pixels a second.
    m_timer.SetInterval(kTickMs);
    // The marker stays hidden; only its left edge is used, as the logo's left turning point.
    m_marker.SetVisible(false);
    m_marker.Create(this, ScaleByDpi(316), 0, ScaleByDpi(16), ScaleByDpi(96), 105);
    CreatePictureButtons();
    CreateSeparator();
}

void rg_TavenorPinPaiHengFuLei1::CreateLinks()
{
    CreateLink(m_homePageLink, 212, 101, u"软件主页", kLinkColour);
    m_homePageLink.SetUrl(BrandAddress::kMakerHomePage);
    // The help link gets no address; its click reaches RequestHelp through OnLinkLeftButtonDown.
    CreateLink(m_helpLink, 12, 102, u"疑点说明", kHelpLinkColour);
    CreateLink(m_contactLink, 112, 103, BrandAddress::kContactCaption, kLinkColour);
    m_contactLink.SetUrl(BrandAddress::kContactPage);
}

void rg_TavenorPinPaiHengFuLei1::CreateLink(rg_ChaoJiLianJieKuang& link, int32_t x, int32_t id,
    const CWString& caption, uint32_t colour)
{
    link.LeftButtonDown.Bind(m_target, id, [this](CWinControl& sender, int32_t, int32_t, int32_t, int32_t) {
        OnLinkLeftButtonDown(sender);
        return 0;
    });
    link.RightButtonDown.Bind(m_target, id, [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
        RightClicked.Fire(*this);
        return 0;
    });
    link.SetCaption(caption);
    link.SetFont(kLinkFont);
    link.SetLinkColour(colour);
    link.Create(this, ScaleByDpi(x), ScaleByDpi(66), ScaleByDpi(96), ScaleByDpi(22), id);
    PaintWhite(link.Widget());
}

void rg_TavenorPinPaiHengFuLei1::CreatePictureButtons()
{
    struct ButtonPlace {
        rg_TavenorAnNiu1* button;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t id;
        // What a screen reader calls the picture, which shows no caption.
        CWString name;
    };
    // A picture over a link is named as the link; the logo, by the program.
    const ButtonPlace places[] = {
        { &m_logoButton, 424, 8, 210, 70, 106, ProductNameText() },
        { &m_homePageButton, 212, 1, 96, 64, 107, m_homePageLink.GetCaption() },
        { &m_contactButton, 112, 1, 96, 64, 108, m_contactLink.GetCaption() },
        { &m_helpButton, 12, 1, 96, 64, 109, m_helpLink.GetCaption() },
    };
    for (const ButtonPlace& place : places) {
        rg_TavenorAnNiu1& button = *place.button;
        button.SetAccessibleName(place.name);
        button.RightClicked.Bind(m_target, place.id, [this](rg_TavenorAnNiu1& sender, int32_t) {
            OnPictureRightClicked(sender);
            return 0;
        });
        button.Clicked.Bind(m_target, place.id, [this](rg_TavenorAnNiu1& sender, int32_t) {
            OnPictureClicked(sender);
            return 0;
        });
        button.SetHandCursor(true);
        button.SetMargin(0);
        // All three looks are white on both face and border, so each button shows only its picture
        // on the white banner.
        for (size_t look = 0; look < 3; ++look) {
            button.FaceColours[look] = kWhite;
            button.BorderColours[look] = kWhite;
        }
        button.HoverBrightness = 30;
        button.Create(this, ScaleByDpi(place.x), ScaleByDpi(place.y), ScaleByDpi(place.width), ScaleByDpi(place.height),
            place.id);
        // Set after Create and followed by Redraw so that the created button paints with the
        // unstretched picture.
        button.StretchPicture = false;
        button.Redraw();
    }
}

void rg_TavenorPinPaiHengFuLei1::CreateSeparator()
{
    m_separator.SetBackColor(kWhite);
    // Created wide enough, then OnResized trims it to the client width and redraws the line.
    m_separator.Create(this, 0, ScaleByDpi(90), ScaleByDpi(1677), ScaleByDpi(2), 110);
    DrawRule();
}

void rg_TavenorPinPaiHengFuLei1::DrawRule()
{
    m_separator.SetBackColor(kWhite);
    m_separator.SetPenColour(kRuleColour);
    // The line runs along row 0 across the full current width, so it has to be redrawn whenever
    // the width changes.
    m_separator.DrawLine(0, 0, m_separator.GetWidth(), 0);
}

void rg_TavenorPinPaiHengFuLei1::OnCreated()
{
    // Places the rule at the truncated logical height, which with its 2 pixel height fills the
    // extra 2 pixels that BannerHeight adds.
    m_separator.Move(m_separator.GetLeft(), ScaleByDpiTruncated(91), m_separator.GetWidth(), m_separator.GetHeight());
}

void rg_TavenorPinPaiHengFuLei1::OnResized()
{
    // Only a width change moves and redraws the rule; the height is then forced back to
    // BannerHeight, so the banner cannot be resized vertically.
    if (m_separator.GetWidth() != GetClientWidth()) {
        m_separator.Move(m_separator.GetLeft(), m_separator.GetTop(), GetClientWidth(), m_separator.GetHeight());
        DrawRule();
    }
    if (GetHeight() != BannerHeight())
        SetHeight(BannerHeight());
}

void rg_TavenorPinPaiHengFuLei1::SetHomePage(const CWString& address)
{
    // The address "-1" hides both the home-page link and its picture; the marker then follows the
    // last visible picture, e.g. a contact button at left 112 and width 96 puts it at 112 + 96 +
    // 20 = 228.
    const bool hidden = address == u"-1";
    m_homePageLink.SetVisible(!hidden);
    m_homePageButton.SetVisible(!hidden);
    m_homePageLink.SetUrl(address);
    const rg_TavenorAnNiu1& last = hidden ? m_contactButton : m_homePageButton;
    m_marker.Move(last.GetLeft() + last.GetWidth() + kMarkerGap, m_marker.GetTop(), m_marker.GetWidth(),
        m_marker.GetHeight());
}

void rg_TavenorPinPaiHengFuLei1::SetRightLimitControl(const CWinControl* control)
{
    m_rightLimit = control;
    // Keeping a weak lifetime lets RightLimit notice a destroyed control instead of reading it.
    m_rightLimitLifetime = control != nullptr ? control->Lifetime() : std::weak_ptr<const bool>();
}

int32_t rg_TavenorPinPaiHengFuLei1::RightLimit() const
{
    const std::shared_ptr<const bool> alive = m_rightLimitLifetime.lock();
    // Falls back to the banner's own client width when no control is set, the control is gone or
    // its flag is false; ten scaled pixels are kept clear of that edge.
    const int32_t edge = alive && *alive ? m_rightLimit->GetLeft() : GetClientWidth();
    return edge - ScaleByDpiTruncated(10);
}

// Moves the logo only: no pump, so a handler that the pump would run (a
// click that opens a box with a wait of its own) can never hold the tick.
void rg_TavenorPinPaiHengFuLei1::OnAnimationTick()
{
    // When the step right takes the logo past RightLimit, the direction becomes 1 and the second
    // block runs in the same tick, moving it back one pixel, so that tick ends where it began.
    int32_t& direction = DirectionSlot();
    rg_TavenorAnNiu1& logo = m_logoButton;
    if (direction == 0) {
        logo.Move(logo.GetLeft() + 1, logo.GetTop(), logo.GetWidth(), logo.GetHeight());
        if (logo.GetLeft() + logo.GetWidth() > RightLimit())
            direction = 1;
    }
    if (direction == 1) {
        logo.Move(logo.GetLeft() - 1, logo.GetTop(), logo.GetWidth(), logo.GetHeight());
        if (logo.GetLeft() < m_marker.GetLeft())
            direction = 0;
    }
}

void rg_TavenorPinPaiHengFuLei1::OnLinkLeftButtonDown(const CWinControl& sender)
{
    // The other links open their addresses by themselves.
    if (&sender == &m_helpLink)
        RequestHelp();
}

void rg_TavenorPinPaiHengFuLei1::OnPictureClicked(const rg_TavenorAnNiu1& sender)
{
    if (&sender == &m_helpButton)
        RequestHelp();
    else if (&sender == &m_logoButton)
        OpenWebAddress(BrandAddress::kMakerHomePage);
    else if (&sender == &m_homePageButton)
        OpenWebAddress(m_homePageLink.Url());
    else if (&sender == &m_contactButton)
        OpenWebAddress(m_contactLink.Url());
}

void rg_TavenorPinPaiHengFuLei1::OnPictureRightClicked(const rg_TavenorAnNiu1& sender)
{
    if (&sender == &m_logoButton)
        m_timer.SetInterval(m_timer.Interval() == 0 ? kTickMs : 0);
    else if (&sender == &m_contactButton)
        RightClicked.Fire(*this);
}

void rg_TavenorPinPaiHengFuLei1::RequestHelp()
{
    // The flag is taken before firing because a handler may destroy the banner; a non-zero reply
    // from HelpRequested also suppresses the built-in box.
    const std::shared_ptr<bool> alive = AliveFlag();
    if (HelpRequested.Fire(*this) != 0 || !*alive)
        return;
    ShowInputBox(AboutText(), CWString(), u"疑点说明", nullptr);
}

}
