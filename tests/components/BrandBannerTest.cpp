/*
 * Tests the brand banner rg_TavenorPinPaiHengFuLei1 on the fixture's form. The fixture's clock
 * drives the logo animation, and the fixture's host records the addresses the banner asks to open.
 * Each test builds a banner through Make, then drives it with synthetic mouse presses or clock
 * ticks. It then checks layout, visibility, events, picture sizes and opened addresses. The logo's
 * direction is static and shared by every banner, so the fixture resets it before each test.
 */
#include "components/BrandBanner.h"
#include "components/BrandTexts.h"
#include "components/InputBox.h"
#include "gui/AppInstance.h"
#include "gui/DpiScale.h"
#include "tests/components/ComponentFixture.h"
#include "tests/support/Printers.h"

#include <QTimer>

using rg_Tavenor_GongNengChuangKou::BannerDpiStep;
using rg_Tavenor_GongNengChuangKou::BannerPicture;
using rg_Tavenor_GongNengChuangKou::BannerPictureId;
using rg_Tavenor_GongNengChuangKou::rg_TavenorPinPaiHengFuLei1;

namespace {

// Expected colour of the separator rule, checked at its last pixel.
constexpr uint32_t kRule = 0xA0A0A0;

}

class BrandBanner : public ComponentFixture {
protected:
    // Direction is static, so it is reset here to keep a turn from an earlier test out of this
    // one. With 0, the logo first moves right.
    BrandBanner() { rg_TavenorPinPaiHengFuLei1::SetDirection(0); }

    // Requests height 91 at the form's origin. Setting the product page shows the home-page link
    // and button.
    void Make(rg_TavenorPinPaiHengFuLei1& banner, int32_t width = 760)
    {
        banner.Create(&form, 0, 0, width, 91);
        banner.SetHomePage(BrandAddress::kProductPage);
    }

    static void Press(CWinControl& control, Qt::MouseButton button)
    {
        // Press and release both go to (3, 3) of the control's own widget.
        QWidget* widget = control.Widget();
        SendMouse(widget, QEvent::MouseButtonPress, button, QPoint(3, 3));
        SendMouse(widget, QEvent::MouseButtonRelease, button, QPoint(3, 3));
    }

    static void Press(rg_TavenorAnNiu1& button, Qt::MouseButton which)
    {
        // For a rg_TavenorAnNiu1 the events go to its Display() widget rather than the control's
        // own.
        QWidget* surface = button.Display().Widget();
        SendMouse(surface, QEvent::MouseButtonPress, which, QPoint(3, 3));
        SendMouse(surface, QEvent::MouseButtonRelease, which, QPoint(3, 3));
    }

    // Ticks until the direction turns; the number of ticks, or -1 after many.
    int32_t TicksUntilTurn()
    {
        const int32_t start = rg_TavenorPinPaiHengFuLei1::Direction();
        // Each tick advances the clock by 20, the animation timer's interval, so the logo takes
        // one step per tick. The loop gives up after 4999 ticks.
        for (int32_t tick = 1; tick < 5000; ++tick) {
            clock.Advance(20);
            if (rg_TavenorPinPaiHengFuLei1::Direction() != start)
                return tick;
        }
        return -1;
    }
};

TEST_F(BrandBanner, HomePageMinusOneHidesItsLinkAndButtonAndMovesTheMarker)
{
    rg_TavenorPinPaiHengFuLei1 banner;
    Make(banner);
    EXPECT_TRUE(banner.HomePageLink().IsVisible());
    EXPECT_EQ(banner.HomePageLink().Url(), CWString(BrandAddress::kProductPage));
    // With a home page, the marker sits 20 past the home-page button's right edge.
    EXPECT_EQ(banner.Marker().GetLeft(), banner.HomePageButton().GetLeft() + banner.HomePageButton().GetWidth() + 20);
    // "-1" hides both the home-page link and button, and the marker then sits 20 past the contact
    // button instead. An empty string brings both back.
    banner.SetHomePage(u"-1");
    EXPECT_FALSE(banner.HomePageLink().IsVisible());
    EXPECT_FALSE(banner.HomePageButton().IsVisible());
    EXPECT_EQ(banner.Marker().GetLeft(), banner.ContactButton().GetLeft() + banner.ContactButton().GetWidth() + 20);
    banner.SetHomePage(u"");
    EXPECT_TRUE(banner.HomePageLink().IsVisible());
    EXPECT_TRUE(banner.HomePageButton().IsVisible());
    EXPECT_EQ(banner.ContactLink().GetCaption(), CWString(u"联系我们"));
}

TEST_F(BrandBanner, KeepsItsHeightAndTheRuleSpansTheWidth)
{
    for (double factor : { 1.0, 1.25, 2.0 }) {
        ScopedDpiScaleFactor scale(factor);
        rg_TavenorPinPaiHengFuLei1 banner;
        Make(banner);
        // The banner keeps the scaled 91, truncated, plus 2 whatever height is asked. For example,
        // 1.25 gives 113 + 2 = 115.
        const int32_t height = static_cast<int32_t>(91 * factor) + 2;
        for (int32_t asked : { 10, 91, 300 }) {
            // Each move uses a different width (510, 591, 800), so the separator must follow the
            // width of every move. It sits at the scaled 91 and ends with a pixel in the rule
            // colour.
            banner.Move(0, 0, 500 + asked, asked);
            EXPECT_EQ(banner.GetHeight(), height) << factor;
            EXPECT_EQ(banner.Separator().GetWidth(), 500 + asked);
            EXPECT_EQ(banner.Separator().GetTop(), static_cast<int32_t>(91 * factor));
            EXPECT_EQ(banner.Separator().PixelAt(500 + asked - 1, 0), kRule);
        }
    }
}

TEST_F(BrandBanner, LogoTurnsAtTheRightLimitAndAtTheMarker)
{
    rg_TavenorPinPaiHengFuLei1 banner;
    Make(banner, 760);
    rg_TavenorAnNiu1& logo = banner.LogoButton();
    // The logo first moves right until its right edge is 10 short of the banner's width (750). It
    // then turns and moves left until it is 1 left of the marker, which is left of its start.
    const int32_t start = logo.GetLeft();
    EXPECT_GT(TicksUntilTurn(), 0);
    EXPECT_EQ(logo.GetLeft() + logo.GetWidth(), 760 - 10);
    EXPECT_GT(TicksUntilTurn(), 0);
    EXPECT_EQ(logo.GetLeft(), banner.Marker().GetLeft() - 1);
    EXPECT_LT(logo.GetLeft(), start);

    // A control as right limit, until it is gone.
    auto limit = std::make_unique<rg_ZuJianBuJuQi>();
    // A control at x 700 becomes the right limit, so the next right turn comes at 700 - 10 = 690.
    limit->Create(&form, 700, 0, 50, 20);
    banner.SetRightLimitControl(limit.get());
    TicksUntilTurn();
    EXPECT_EQ(logo.GetLeft() + logo.GetWidth(), 700 - 10);
    // Destroying the limit control makes the banner fall back to its own width. It takes a left
    // run and a right run (two turns) before the logo again stops at 750.
    limit.reset();
    TicksUntilTurn();
    TicksUntilTurn();
    EXPECT_EQ(logo.GetLeft() + logo.GetWidth(), 760 - 10);
}

TEST_F(BrandBanner, TwoBannersShareOneDirection)
{
    rg_TavenorPinPaiHengFuLei1 narrow;
    rg_TavenorPinPaiHengFuLei1 wide;
    Make(narrow, 700);
    Make(wide, 1200);
    // The 700-wide banner reaches its limit first and flips the shared direction. The 1200-wide
    // one, at the same place and far from its own limit, then steps left by 1 on the next tick.
    TicksUntilTurn();
    // The narrow one turned both: the wide one heads left too.
    const int32_t before = wide.LogoButton().GetLeft();
    clock.Advance(20);
    EXPECT_EQ(wide.LogoButton().GetLeft(), before - 1);
}

TEST_F(BrandBanner, RightClickOnTheLogoStopsAndRestartsIt)
{
    rg_TavenorPinPaiHengFuLei1 banner;
    Make(banner);
    // A right click on the logo sets the timer interval to 0, so 200 of clock time moves nothing.
    // A second right click restarts it, and one tick moves the logo 1 to the right, since
    // direction is still 0.
    EXPECT_EQ(banner.AnimationTimer().Interval(), 20);
    Press(banner.LogoButton(), Qt::RightButton);
    EXPECT_EQ(banner.AnimationTimer().Interval(), 0);
    const int32_t left = banner.LogoButton().GetLeft();
    clock.Advance(200);
    EXPECT_EQ(banner.LogoButton().GetLeft(), left);
    Press(banner.LogoButton(), Qt::RightButton);
    clock.Advance(20);
    EXPECT_EQ(banner.LogoButton().GetLeft(), left + 1);
}

TEST_F(BrandBanner, EventsAndAddresses)
{
    rg_TavenorPinPaiHengFuLei1 banner;
    Make(banner);
    CEventTarget receiver;
    int32_t rightClicks = 0;
    int32_t backgroundClicks = 0;
    banner.RightClicked.Bind(receiver, 1, [&](rg_TavenorPinPaiHengFuLei1&, int32_t) { return ++rightClicks, 0; });
    banner.BackgroundClicked.Bind(receiver, 2, [&](rg_TavenorPinPaiHengFuLei1&, int32_t) {
        return ++backgroundClicks, 0;
    });
    for (rg_ChaoJiLianJieKuang* link : { &banner.HelpLink(), &banner.ContactLink(), &banner.HomePageLink() })
        Press(*link, Qt::RightButton);
    Press(banner.ContactButton(), Qt::RightButton);
    Press(banner.HomePageButton(), Qt::RightButton);
    EXPECT_EQ(rightClicks, 4);
    // A left press on the banner's own widget rather than a child control reaches
    // BackgroundClicked.
    SendMouse(banner.Widget(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(700, 20));
    EXPECT_EQ(backgroundClicks, 1);

    // Left presses open addresses through the host in press order. The logo opens the maker home
    // page, the home-page button opens the product page set in Make, and the contact button opens
    // the contact page.
    Press(banner.LogoButton(), Qt::LeftButton);
    Press(banner.HomePageButton(), Qt::LeftButton);
    Press(banner.ContactButton(), Qt::LeftButton);
    ASSERT_EQ(host.openedAddresses.size(), 3u);
    EXPECT_EQ(host.openedAddresses[0], CWString(BrandAddress::kMakerHomePage));
    EXPECT_EQ(host.openedAddresses[1], CWString(BrandAddress::kProductPage));
    EXPECT_EQ(host.openedAddresses[2], CWString(BrandAddress::kContactPage));
}

TEST_F(BrandBanner, HelpShowsTheAboutTextUnlessAHandlerTakesIt)
{
    rg_TavenorPinPaiHengFuLei1 banner;
    Make(banner);
    SetAboutText(u"关于本程序的说明");
    int32_t shown = 0;
    // Press does not return while the about box is up, so the check is queued ahead of each press
    // with a zero-delay timer. It then runs while the box shows, checks its caption, its read-only
    // text and the about text, and destroys the box.
    auto closeAndCount = [&] {
        QTimer::singleShot(0, [&] {
            rg_TavenorShuRuKuangLei* box = ShowingInputBox();
            ASSERT_NE(box, nullptr);
            ++shown;
            EXPECT_EQ(box->GetCaption(), CWString(u"疑点说明"));
            EXPECT_EQ(box->EditingArea().GetText(), CWString(u"关于本程序的说明"));
            EXPECT_TRUE(box->EditingArea().IsReadOnly());
            box->Destroy();
        });
    };
    closeAndCount();
    Press(banner.HelpButton(), Qt::LeftButton);
    closeAndCount();
    Press(banner.HelpLink(), Qt::LeftButton);
    EXPECT_EQ(shown, 2);

    CEventTarget receiver;
    int32_t requests = 0;
    // Once HelpRequested has a handler, both the help button and help link go to it, and no input
    // box is shown.
    banner.HelpRequested.Bind(receiver, 3, [&](rg_TavenorPinPaiHengFuLei1&, int32_t) { return ++requests; });
    Press(banner.HelpButton(), Qt::LeftButton);
    Press(banner.HelpLink(), Qt::LeftButton);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(ShowingInputBox(), nullptr);
    // Clears the about text set above and deletes the destroyed boxes, so neither reaches later
    // tests.
    SetAboutText(CWString());
    DeleteClosedWindows();
}

TEST_F(BrandBanner, PicturesFollowTheDpiStep)
{
    // BannerDpiStep maps a scale factor to steps 0 to 4. 1.1 and 1.25 share step 1, 1.75 is still
    // step 3, and 1.76 and above give 4.
    const std::pair<double, int32_t> steps[] = { { 1.0, 0 }, { 1.1, 1 }, { 1.25, 1 }, { 1.5, 2 }, { 1.75, 3 },
        { 1.76, 4 }, { 3.0, 4 } };
    for (const auto& [factor, step] : steps)
        EXPECT_EQ(BannerDpiStep(factor), step) << factor;
    struct Size {
        BannerPicture picture;
        int32_t firstId;
        int32_t width;
        int32_t height;
    };
    // Each picture has five consecutive resource ids starting at firstId, one per step. Its size
    // is the base size times that step's factor, rounded. For example, Help at step 1 is 52 * 1.25
    // + 0.5 = 65.5, which truncates to 65. The logo at step 4 is the exception, at 422 by 140.
    const Size sizes[] = { { BannerPicture::Logo, 534, 209, 70 }, { BannerPicture::Help, 539, 52, 52 },
        { BannerPicture::HomePage, 544, 69, 52 }, { BannerPicture::Contact, 549, 43, 51 } };
    const double factors[] = { 1.0, 1.25, 1.5, 1.75, 2.0 };
    for (const Size& size : sizes) {
        for (int32_t step = 0; step < 5; ++step) {
            EXPECT_EQ(BannerPictureId(size.picture, step), size.firstId + step);
            const rg_WeiTuDuiXiangLei picture = CAppInstance::LoadResourceImage(size.firstId + step);
            const bool bigLogo = size.picture == BannerPicture::Logo && step == 4;
            const double f = factors[step];
            EXPECT_EQ(picture.Width(), bigLogo ? 422 : static_cast<int32_t>(size.width * f + 0.5)) << size.firstId + step;
            EXPECT_EQ(picture.Height(), bigLogo ? 140 : static_cast<int32_t>(size.height * f + 0.5));
            // Opaque on white: a hover picture made through a 24-bit bitmap stays light.
            EXPECT_EQ(picture.Image().pixel(0, 0), 0xFFFFFFFFu);
        }
    }
    // At scale 1.5 the banner picks the step-2 logo: 209 * 1.5 + 0.5 = 314.
    ScopedDpiScaleFactor scale(1.5);
    rg_TavenorPinPaiHengFuLei1 banner;
    EXPECT_EQ(banner.LogoButton().Icons[0].Width(), 314);
}
