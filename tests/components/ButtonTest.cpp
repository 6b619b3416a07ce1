/*
 * Tests the button rg_TavenorAnNiu1 on the fixture's form. Make creates it at (10, 20), sized
 * kWidth by kHeight and with a caption. Watch binds counting handlers that fill an Outcome, and
 * Run replays a list of Steps as synthetic mouse, focus and cursor input on the display widget.
 * Hover is tracked by a poll on the fixture clock that reads the faked screen cursor, so leaving
 * means moving that cursor and letting time pass. The tests check the resulting state, handler
 * counts, colours resolved from the per-state arrays, the computed Layout and drawn pixels.
 */
#include "components/Button.h"
#include "gui/BitmapUtility.h"
#include "gui/ColourRef.h"
#include "gui/DpiScale.h"
#include "tests/components/ComponentFixture.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 40;
// Where the button lies on the screen in these tests, for the hover poll.
constexpr ScreenPoint kOnButton { 110, 220 };
// A screen point outside the button, so the hover poll finds the cursor gone.
constexpr ScreenPoint kAwayFromButton { 500, 220 };

const char kSquareSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                          R"(<rect x="1" y="1" width="8" height="8" fill="#3060C0"/></svg>)";

CByteBuffer SquareSvg()
{
    // sizeof counts the terminating NUL, so 1 is subtracted to pass only the SVG text bytes.
    return CByteBuffer(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kSquareSvg), sizeof kSquareSvg - 1));
}

// What a sequence of input did to a button.
struct Outcome {
    int clicked = 0;
    int doubleClicked = 0;
    int rightClicked = 0;
    int moved = 0;
    int toggled = 0;
    // The look and the top-middle face pixel as seen inside the Clicked handler, kept to show how
    // the button looked when the click fired.
    ButtonState lookAtClick = ButtonState::Normal;
    uint32_t faceAtClick = 0;
};

// Each Step becomes one input in Run. Leave sends no mouse event, and ReleaseAway releases outside
// the surface.
enum class Step { Move, Press, Release, DoubleClick, RightPress, RightRelease, Leave, ReleaseAway, Focus };

}

class Button : public ComponentFixture {
protected:
    void Make(rg_TavenorAnNiu1& target)
    {
        target.Create(&form, 10, 20, kWidth, kHeight, 1);
        target.SetCaption(u"开始聚合");
    }

    void Watch(rg_TavenorAnNiu1& target, Outcome& outcome, bool veto = false)
    {
        // All handlers bind with id 0 on the fixture's receiver and return 0. The Clicked one also
        // samples State and the pixel at (kWidth / 2, 2).
        target.Clicked.Bind(receiver, 0, [&outcome](rg_TavenorAnNiu1& sender, int32_t) {
            ++outcome.clicked;
            outcome.lookAtClick = sender.State;
            outcome.faceAtClick = sender.Display().PixelAt(kWidth / 2, 2);
            return 0;
        });
        target.DoubleClicked.Bind(receiver, 0, [&outcome](rg_TavenorAnNiu1&, int32_t) { return ++outcome.doubleClicked, 0; });
        target.RightClicked.Bind(receiver, 0, [&outcome](rg_TavenorAnNiu1&, int32_t) { return ++outcome.rightClicked, 0; });
        target.MouseMoved.Bind(receiver, 0,
            [&outcome](rg_TavenorAnNiu1&, int32_t, int32_t, int32_t, int32_t) { return ++outcome.moved, 0; });
        // CheckToggled is bound only for veto, and its handler returns 1. The "vetoed toggle" case
        // expects that to leave the button unchecked with no Clicked.
        if (veto)
            target.CheckToggled.Bind(receiver, 0, [&outcome](rg_TavenorAnNiu1&, int32_t) { return ++outcome.toggled, 1; });
    }

    void Run(rg_TavenorAnNiu1& target, std::initializer_list<Step> steps)
    {
        QWidget* surface = target.Display().Widget();
        // Every in-button event goes to (20, 10) of the display surface.
        const QPoint inside(20, 10);
        for (Step step : steps) {
            switch (step) {
            case Step::Move:
                // Move also places the faked screen cursor on the button, so the hover poll
                // started by the move finds it inside.
                input.SetCursor(kOnButton);
                SendMouse(surface, QEvent::MouseMove, Qt::NoButton, inside);
                break;
            case Step::Press:
                SendMouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, inside);
                break;
            case Step::Release:
                SendMouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, inside);
                break;
            case Step::DoubleClick:
                SendMouse(surface, QEvent::MouseButtonDblClick, Qt::LeftButton, inside);
                break;
            case Step::RightPress:
                SendMouse(surface, QEvent::MouseButtonPress, Qt::RightButton, inside);
                break;
            case Step::RightRelease:
                SendMouse(surface, QEvent::MouseButtonRelease, Qt::RightButton, inside);
                break;
            case Step::Leave:
                // Moves the screen cursor away and lets 50 of clock time pass, so the poll sees
                // the cursor outside and drops hover.
                input.SetCursor(kAwayFromButton);
                clock.Advance(50);
                break;
            case Step::ReleaseAway:
                // Released 300 past the right edge, outside the surface.
                SendMouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(kWidth + 300, 10));
                break;
            case Step::Focus:
                SendFocus(surface, true);
                break;
            }
        }
    }

    CEventTarget receiver;
};

TEST_F(Button, EventSequences)
{
    struct Case {
        const char* name;
        std::initializer_list<Step> steps;
        bool disabled = false;
        bool veto = false;
        ButtonState finalState;
        int clicked, doubleClicked, rightClicked, moved, toggled;
    };
    // Each row gives the steps, the disabled and veto flags, the final state, and the counts for
    // clicked, doubleClicked, rightClicked, moved and toggled. Clicked fires on the press itself,
    // so Move then Press already gives 1 click and ends Pressed. Press, Release, DoubleClick,
    // Release gives 1 click and 1 double click, but with the focus first it gives 2 clicks.
    const Case cases[] = {
        { "move, then the poll finds the cursor outside", { Step::Move, Step::Leave }, false, false,
            ButtonState::Normal, 0, 0, 0, 1, 0 },
        { "press", { Step::Move, Step::Press }, false, false, ButtonState::Pressed, 1, 0, 0, 1, 0 },
        { "disabled", { Step::Move, Step::Press, Step::Release, Step::DoubleClick, Step::Release, Step::RightPress,
                          Step::RightRelease, Step::Focus, Step::Release, Step::Leave },
            true, false, ButtonState::Disabled, 0, 0, 0, 1, 0 },
        { "vetoed toggle", { Step::Press }, false, true, ButtonState::Normal, 0, 0, 0, 0, 1 },
        { "double click", { Step::Press, Step::Release, Step::DoubleClick, Step::Release }, false, false,
            ButtonState::Hover, 1, 1, 0, 0, 0 },
        { "double click with the focus", { Step::Focus, Step::Press, Step::Release, Step::DoubleClick, Step::Release },
            false, false, ButtonState::Hover, 2, 1, 0, 0, 0 },
        { "right click", { Step::RightPress, Step::RightRelease }, false, false, ButtonState::Hover, 0, 0, 1, 0, 0 },
        { "press dragged out", { Step::Move, Step::Press, Step::Leave, Step::ReleaseAway }, false, false,
            ButtonState::Normal, 1, 0, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rg_TavenorAnNiu1 button;
        Make(button);
        Outcome outcome;
        Watch(button, outcome, c.veto);
        // Disabled is set directly on State and redrawn. Of all the row's input, only the mouse
        // move is then expected to reach a handler.
        if (c.disabled) {
            button.State = ButtonState::Disabled;
            button.Redraw();
        }
        Run(button, c.steps);
        EXPECT_EQ(button.State, c.finalState);
        EXPECT_EQ(outcome.clicked, c.clicked);
        EXPECT_EQ(outcome.doubleClicked, c.doubleClicked);
        EXPECT_EQ(outcome.rightClicked, c.rightClicked);
        EXPECT_EQ(outcome.moved, c.moved);
        EXPECT_EQ(outcome.toggled, c.toggled);
        if (c.veto || c.disabled) {
            EXPECT_FALSE(button.IsChecked());
        }
        if (c.clicked > 0) {
            // The click arrives while the button shows its pressed look.
            EXPECT_EQ(outcome.lookAtClick, ButtonState::Pressed);
            EXPECT_EQ(outcome.faceAtClick, button.FaceColour(ButtonState::Pressed));
        }
    }
}

TEST_F(Button, HoverStartsThePollAndLeavingStopsIt)
{
    rg_TavenorAnNiu1 button;
    Make(button);
    Run(button, { Step::Move });
    EXPECT_EQ(button.State, ButtonState::Hover);
    // The move starts exactly one running clock timer, the hover poll, and the corner pixel takes
    // the hover look. With the cursor still on the button, 200 of time keeps Hover. After Leave no
    // timer runs and the corner returns to the normal look.
    EXPECT_EQ(clock.RunningCount(), 1);
    EXPECT_EQ(button.Display().PixelAt(0, 0), 0xDB8417u);
    clock.Advance(200);
    EXPECT_EQ(button.State, ButtonState::Hover);
    Run(button, { Step::Leave });
    EXPECT_EQ(clock.RunningCount(), 0);
    EXPECT_EQ(button.Display().PixelAt(0, 0), 0xC0C0C0u);
}

TEST_F(Button, CheckModeFlipsOnEveryClickAndLooksPressedWhileChecked)
{
    rg_TavenorAnNiu1 button;
    button.CheckMode = true;
    Make(button);
    // In CheckMode each press and release flips the checked flag. While checked, Layout keeps the
    // Pressed look after release; once unchecked, the look is back to Hover.
    Run(button, { Step::Press, Step::Release });
    EXPECT_TRUE(button.IsChecked());
    EXPECT_EQ(button.Layout().look, ButtonState::Pressed);
    Run(button, { Step::Press, Step::Release });
    EXPECT_FALSE(button.IsChecked());
    EXPECT_EQ(button.Layout().look, ButtonState::Hover);
}

TEST_F(Button, ColourResolution)
{
    constexpr uint32_t AsNormal = ButtonColour::AsNormal;
    constexpr uint32_t Face = ButtonColour::SystemFace;
    constexpr uint32_t Custom = ButtonColour::Custom;
    const uint32_t system = SystemButtonFaceColour();
    struct Case {
        std::array<uint32_t, 4> colours;
        uint32_t custom;
        ButtonState look;
        uint32_t face, text, border;
    };
    // AsNormal in a state's slot falls back to the normal colour, as in the first row, where Hover
    // yields 0x111111. All AsNormal gives the defaults 0xECECEC for the face and 0x000000 for the
    // text and border. SystemFace resolves to SystemButtonFaceColour(), and Custom to
    // CustomColour. In the last row, Hover takes AsNormal, which leads to Custom, whose
    // CustomColour is SystemFace, so all three colours are the system face.
    const Case cases[] = {
        { { 0x111111, AsNormal, 0x333333, 0x444444 }, Face, ButtonState::Hover, 0x111111, 0x111111, 0x111111 },
        { { AsNormal, AsNormal, AsNormal, AsNormal }, Face, ButtonState::Pressed, 0xECECEC, 0x000000, 0x000000 },
        { { Face, Face, Face, Face }, Face, ButtonState::Normal, system, system, system },
        { { Custom, Custom, Custom, Custom }, 0x123456, ButtonState::Disabled, 0x123456, 0x123456, 0x123456 },
        { { Custom, AsNormal, Custom, Custom }, Face, ButtonState::Hover, system, system, system },
    };
    for (const Case& c : cases) {
        rg_TavenorAnNiu1 button;
        button.FaceColours = button.TextColours = button.BorderColours = c.colours;
        button.CustomColour = c.custom;
        EXPECT_EQ(button.FaceColour(c.look), c.face);
        EXPECT_EQ(button.TextColour(c.look), c.text);
        EXPECT_EQ(button.BorderColour(c.look), c.border);
    }
    rg_TavenorAnNiu1 button;
    // With every border slot AsNormal, the border follows the text colour. The Hover text is
    // AsNormal, which gives the normal 0x0000FF, so the Hover border is 0x0000FF too.
    button.TextColours = { 0x0000FF, AsNormal, AsNormal, AsNormal };
    button.BorderColours = { AsNormal, AsNormal, AsNormal, AsNormal };
    EXPECT_EQ(button.BorderColour(ButtonState::Hover), 0x0000FFu);
}

TEST_F(Button, Layout)
{
    rg_TavenorAnNiu1 button;
    Make(button);
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::blue);
    button.Icons[0] = rg_WeiTuDuiXiangLei(square);

    // An icon without caption is centred alone, with no gap.
    button.SetCaption(u"");
    ButtonLayout layout = button.Layout();
    // The 16 by 16 icon is centred: (200 - 16) / 2 = 92 across and (40 - 16) / 2 = 12 down.
    EXPECT_EQ(layout.leadX, (kWidth - 16) / 2);
    EXPECT_EQ(layout.leadY, (kHeight - 16) / 2);

    // A caption wider than the button starts at the margin.
    button.SetCaption(u"一段比按钮宽得多的很长很长很长很长很长的标题");
    layout = button.Layout();
    // The icon starts at margin 5, and the text follows after the icon and a gap: 5 + 16 + 5 = 26.
    EXPECT_EQ(layout.leadX, 5);
    EXPECT_EQ(layout.lineOrigins[0].x(), 5 + 16 + 5);

    // Lines centred within the widest; not centred, they share one x.
    button.Icons[0].Clear();
    button.SetCaption(u"短\r\n长一些的行");
    layout = button.Layout();
    ASSERT_EQ(layout.lineOrigins.size(), 2u);
    // The shorter line is indented by half the width difference. The widest line starts where the
    // whole caption block is centred, and each next line starts 2 below the previous line's
    // height.
    EXPECT_EQ(layout.lineOrigins[0].x() - layout.lineOrigins[1].x(),
        (layout.lineSizes[1].width - layout.lineSizes[0].width) / 2);
    EXPECT_EQ(layout.lineOrigins[1].x(), (kWidth - layout.captionWidth) / 2);
    EXPECT_EQ(layout.lineOrigins[1].y() - layout.lineOrigins[0].y(), layout.lineSizes[0].height + 2);
    button.CentreLines = false;
    layout = button.Layout();
    EXPECT_EQ(layout.lineOrigins[0].x(), layout.lineOrigins[1].x());

    // Empty lines are kept.
    button.SetCaption(u"a\r\n\r\nb");
    EXPECT_EQ(button.Layout().lines.size(), 3u);
}

TEST_F(Button, NothingIsDrawnBeforeTheFirstShownEvent)
{
    rg_TavenorAnNiu1 button;
    button.SetVisible(false);
    // Created while invisible: Redraw must leave the surface untouched, which is sampled every 7
    // pixels along the middle row.
    button.Create(&form, 0, 0, kWidth, kHeight);
    button.SetCaption(u"开始分割");
    button.SetFaceColour(0x00FF00);
    button.Redraw();
    const uint32_t untouched = button.Display().PixelAt(0, 0);
    for (int32_t x = 0; x < kWidth; x += 7)
        ASSERT_EQ(button.Display().PixelAt(x, kHeight / 2), untouched);
    // Showing the button triggers the first draw, with the set face colour at (3, 3) inside the
    // border.
    button.SetVisible(true);
    EXPECT_EQ(button.Display().PixelAt(0, 0), 0xC0C0C0u);
    EXPECT_EQ(button.Display().PixelAt(3, 3), 0x00FF00u);
}

TEST_F(Button, IconSizesAndRendering)
{
    CByteBuffer svg = SquareSvg();
    rg_TavenorAnNiu1 button;
    Make(button);
    button.SetIconSize(15);
    EXPECT_EQ(button.IconWidth(), 15);
    EXPECT_EQ(button.IconHeight(), 15);
    // After a second SetIconSize, the test expects the new width but the height from the first
    // call.
    button.SetIconSize(20);
    EXPECT_EQ(button.IconWidth(), 20);
    EXPECT_EQ(button.IconHeight(), 15);

    // Without an icon size the icon is as high as the text, and follows the font.
    rg_TavenorAnNiu1 textHigh;
    Make(textHigh);
    // Both SetIcon and SetFont are expected to reset a set transparent colour to 0. With no icon
    // size set, the icon is scaled to TextHeight and scaled again when a larger font raises it.
    textHigh.SetTransparentColour(0xFFFFFF);
    textHigh.SetIcon(504);
    EXPECT_EQ(textHigh.TransparentColour(), 0u);
    ASSERT_FALSE(textHigh.Icons[0].IsEmpty());
    EXPECT_EQ(textHigh.Icons[0].Height(), textHigh.TextHeight());
    const int32_t smallIcon = textHigh.Icons[0].Height();
    textHigh.SetTransparentColour(0xFFFFFF);
    textHigh.SetFont(u"微软雅黑, 20, 0, 0, 0, 0, 0");
    EXPECT_EQ(textHigh.TransparentColour(), 0u);
    EXPECT_GT(textHigh.Icons[0].Height(), smallIcon);
    EXPECT_EQ(textHigh.Icons[0].Height(), textHigh.TextHeight());

    // A second button with the same icon renders nothing new.
    const int rendered = renders;
    rg_TavenorAnNiu1 same;
    Make(same);
    same.SetIcon(504);
    EXPECT_EQ(renders, rendered);

    // A missing resource gives no icon; a set draw width still keeps its room.
    rg_TavenorAnNiu1 missing;
    Make(missing);
    // 4999 gives an empty icon, yet IconDrawWidth 24 still reserves room, so the caption starts at
    // leadX + 24 + 5.
    missing.SetIcon(4999);
    EXPECT_TRUE(missing.Icons[0].IsEmpty());
    missing.IconDrawWidth = 24;
    EXPECT_EQ(missing.Layout().lineOrigins[0].x(), missing.Layout().leadX + 24 + 5);
}

TEST_F(Button, HoverIconIsMadeOnceFromTheNormalIcon)
{
    struct Case {
        int32_t brightness;
        QRgb expected;
    };
    // Icons[1] is made from Icons[0] by adding HoverBrightness to each channel and clamping to 0
    // to 255. With the base (30, 50, 200), +20 gives (50, 70, 220), -40 gives (0, 10, 160), and
    // +300 gives white. Icons[0] itself stays unchanged.
    const Case cases[] = { { 300, qRgb(255, 255, 255) }, { -40, qRgb(0, 10, 160) }, { 20, qRgb(50, 70, 220) } };
    for (const Case& c : cases) {
        rg_TavenorAnNiu1 button;
        Make(button);
        QImage icon(8, 8, QImage::Format_ARGB32);
        icon.fill(qRgb(30, 50, 200));
        button.Icons[0] = rg_WeiTuDuiXiangLei(icon);
        button.HoverBrightness = c.brightness;
        button.State = ButtonState::Hover;
        button.Redraw();
        ASSERT_FALSE(button.Icons[1].IsEmpty());
        EXPECT_EQ(button.Icons[1].Image().pixel(3, 3), c.expected);
        EXPECT_EQ(button.Icons[0].Image().pixel(3, 3), qRgb(30, 50, 200));
    }
    // A new normal icon takes its made hover icon with it; a given one stays.
    rg_TavenorAnNiu1 changing;
    Make(changing);
    changing.HoverBrightness = 30;
    changing.SetIcon(507);
    changing.State = ButtonState::Hover;
    changing.Redraw();
    const QImage madeFromFirst = changing.Icons[1].Image();
    // The new normal icon drops the hover icon made from 507. Icons[1] then equals Brightened of
    // the new Icons[0] with the same 30.
    changing.SetIcon(505);
    ASSERT_FALSE(changing.Icons[1].IsEmpty());
    EXPECT_NE(changing.Icons[1].Image(), madeFromFirst);
    EXPECT_EQ(changing.Icons[1].Image(), rg_ZengJiangWeiTuLei::Brightened(changing.Icons[0], 30).Image());

    // Without HoverBrightness set, hovering makes no hover icon.
    rg_TavenorAnNiu1 plain;
    Make(plain);
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    plain.Icons[0] = rg_WeiTuDuiXiangLei(icon);
    plain.State = ButtonState::Hover;
    plain.Redraw();
    EXPECT_TRUE(plain.Icons[1].IsEmpty());
}

TEST_F(Button, StretchedPictureReplacesTheLook)
{
    rg_TavenorAnNiu1 button;
    Make(button);
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(qRgb(0, 128, 0));
    button.Icons[0] = rg_WeiTuDuiXiangLei(icon);
    // StretchPicture draws Icons[0] over the whole surface, so even the corners, where the border
    // would otherwise go, take the icon's colour 0x008000.
    button.StretchPicture = true;
    button.Redraw();
    EXPECT_EQ(button.Display().PixelAt(0, 0), 0x008000u);
    EXPECT_EQ(button.Display().PixelAt(kWidth - 1, kHeight - 1), 0x008000u);
}

TEST_F(Button, EveryRepaintPumpsMessages)
{
    rg_TavenorAnNiu1 button;
    Make(button);
    // host.pumpCount counts message pumps. A changed caption repaints once and so pumps once.
    const int64_t before = host.pumpCount;
    button.SetCaption(u"正在停止");
    EXPECT_EQ(host.pumpCount, before + 1);
    button.SetCaption(u"正在停止");
    EXPECT_EQ(host.pumpCount, before + 1) << "an unchanged caption draws nothing";
}

TEST_F(Button, ClickHandlerMayCloseTheWindow)
{
    rg_TavenorAnNiu1 button;
    Make(button);
    int clicks = 0;
    // Clicked fires on the press, so the form is destroyed while the button is still handling that
    // mouse event. Afterwards the button must report no window, and DeleteClosedWindows deletes
    // the destroyed window.
    button.Clicked.Bind(receiver, 0, [&](rg_TavenorAnNiu1&, int32_t) {
        ++clicks;
        form.Destroy();
        return 0;
    });
    QWidget* surface = button.Display().Widget();
    SendMouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.HasWindow());
    DeleteClosedWindows();
}
