/*
 * Tests a check-mark control: its default flags, colours and size, including how the default size
 * scales with the DPI factor. It also checks how the leading mark is sized from the caption block
 * and inset when painted, that a disabled box ignores a press, and a round trip of the flag and a
 * button's data text through the settings binder. Each test creates controls on the fixture's
 * form, then checks the computed layout or pixels read back from the control's display.
 */
#include "components/CheckMark.h"
#include "gui/ColourRef.h"
#include "gui/DpiScale.h"
#include "services/ControlBinder.h"
#include "tests/components/ComponentFixture.h"

class CheckMark : public ComponentFixture {
protected:
    CEventTarget receiver;
};

TEST_F(CheckMark, Defaults)
{
    rg_TavenorXuanZhongKuang1 box;
    EXPECT_TRUE(box.CheckMode);
    EXPECT_EQ(box.MarkStyle, CheckMarkStyle::CaptionHigh);
    EXPECT_FALSE(box.IsCentred());
    EXPECT_EQ(box.Margin(), 0);
    EXPECT_FALSE(box.IsChecked());
    // Every look, including Normal, starts with face and border both set to the system button face
    // colour.
    for (ButtonState look : { ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed, ButtonState::Disabled }) {
        EXPECT_EQ(box.FaceColour(look), SystemButtonFaceColour());
        EXPECT_EQ(box.BorderColour(look), SystemButtonFaceColour());
    }
    EXPECT_EQ(box.TextColour(ButtonState::Hover), 0x0000FFu);
    EXPECT_EQ(box.TextColour(ButtonState::Pressed), 0u);
    EXPECT_EQ(box.TextColour(ButtonState::Disabled), 0xC0C0C0u);
    // Create without a size gives the default 189 x 36.
    box.Create(&form, 0, 0);
    EXPECT_EQ(box.GetWidth(), 189);
    EXPECT_EQ(box.GetHeight(), 36);
    // Set after Create, so only the default size queries see the factor: 189 x 1.5 = 283.5 gives
    // 284 and 36 x 1.5 gives 54.
    ScopedDpiScaleFactor factor(1.5);
    EXPECT_EQ(box.DefaultWidth(), 284);
    EXPECT_EQ(box.DefaultHeight(), 54);
}

// The mark is as high as the caption block and, when checked, holds a light
// red square inset by trunc(2 x factor).
TEST_F(CheckMark, MarkFollowsTheCaptionAndInsetFollowsTheFactor)
{
    // The inset is trunc(2 x factor), so the three passes use insets of 2, 3 and 4.
    for (double factor : { 1.0, 1.5, 2.0 }) {
        SCOPED_TRACE(factor);
        ScopedDpiScaleFactor scale(factor);
        rg_TavenorXuanZhongKuang1 box;
        box.Create(&form, 0, 0, 240, 90);
        // The CRLF makes a two-line caption, so the mark must match the whole caption block rather
        // than one line of text.
        box.SetCaption(u"删除原文件\r\n第二行");
        box.SetChecked(true);
        box.Redraw();
        const ButtonLayout layout = box.Layout();
        EXPECT_EQ(layout.leadSize, layout.captionHeight);
        EXPECT_EQ(layout.leadX, 0);
        // The first text line starts after the mark and a gap of ScaleByDpiTruncated(5), for
        // example 5 + 2 = 7 at factor 1.5.
        EXPECT_EQ(layout.lineOrigins[0].x(), layout.leadSize + ScaleByDpiTruncated(5));
        const int32_t inset = static_cast<int32_t>(2 * factor);
        const int32_t x = layout.leadX;
        const int32_t y = layout.leadY;
        // All samples lie on the mark's middle row. Moving inward from x they are the frame, the
        // gap before the inset, the inner square, and the gap again at the right-hand inset.
        const int32_t middle = y + layout.leadSize / 2;
        EXPECT_EQ(box.Display().PixelAt(x, middle), 0xFF0000u) << "the frame";
        EXPECT_EQ(box.Display().PixelAt(x + inset - 1, middle), 0xFFFFFFu) << "white up to the inset";
        EXPECT_EQ(box.Display().PixelAt(x + inset + 1, middle), 0x6666FFu) << "the inner square";
        EXPECT_EQ(box.Display().PixelAt(x + layout.leadSize - inset, middle), 0xFFFFFFu);
    }
    // With an empty caption the caption block has no height, so the mark falls back to one line of
    // text height.
    rg_TavenorXuanZhongKuang1 empty;
    empty.Create(&form, 0, 0);
    empty.SetCaption(u"");
    EXPECT_EQ(empty.Layout().leadSize, empty.TextHeight());
}

TEST_F(CheckMark, DisabledBoxKeepsItsFlag)
{
    rg_TavenorXuanZhongKuang1 box;
    box.Create(&form, 0, 0);
    box.SetChecked(true);
    box.State = ButtonState::Disabled;
    box.Redraw();
    // A press at (5, 5) toggles an enabled box (see the round trip below); here the flag and the
    // Disabled look must both survive it.
    SendMouse(box.Display().Widget(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(box.Layout().look, ButtonState::Disabled);
}

// The settings binder saves and restores the real controls: the check box's
// flag (repainting it) and the button's data text.
TEST_F(CheckMark, RoundTripThroughTheSettingsBinder)
{
    const CWString path = temp.Path(u"软件配置.ini");
    rg_TavenorXuanZhongKuang1 box;
    box.Create(&form, 0, 0);
    box.SetCaption(u"删除原文件");
    rg_TavenorAnNiu1 button;
    button.Create(&form, 0, 40, 200, 40);
    button.SetCaption(u"主标题");
    // The box starts unchecked, so this press is what sets the flag that is saved.
    SendMouse(box.Display().Widget(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    button.SetNameText(u"标题一\r\n标题二");
    {
        rg_TavenorMFCZuJianPeiZhiLei binder;
        binder.Load(path, 2);
        binder.CurrentSection = u"主界面.聚合设置v2";
        // In this test Mode 1 makes the bind calls hand the controls' values to the binder, and
        // Save writes them out, returning 1.
        binder.Mode = 1;
        binder.BindTavenorCheckMark(box, u"");
        binder.BindTavenorButton(button, u"", 0);
        ASSERT_EQ(binder.Save(u""), 1);
    }
    rg_TavenorXuanZhongKuang1 restoredBox;
    restoredBox.Create(&form, 0, 80);
    restoredBox.SetCaption(u"删除原文件");
    rg_TavenorAnNiu1 restoredButton;
    restoredButton.SetCaption(u"主标题");
    rg_TavenorMFCZuJianPeiZhiLei binder;
    binder.Load(path, 2);
    binder.CurrentSection = u"主界面.聚合设置v2";
    // Mode 0 makes the same bind calls apply the stored values to the controls instead.
    binder.Mode = 0;
    binder.BindTavenorCheckMark(restoredBox, u"");
    binder.BindTavenorButton(restoredButton, u"", 0);
    EXPECT_TRUE(restoredBox.IsChecked());
    // A restored checked box is laid out with the Pressed look.
    EXPECT_EQ(restoredBox.Layout().look, ButtonState::Pressed);
    const ButtonLayout layout = restoredBox.Layout();
    // leadX + 3 lies past the inset of 2 at factor 1, so it samples the inner square.
    EXPECT_EQ(restoredBox.Display().PixelAt(layout.leadX + 3, layout.leadY + layout.leadSize / 2), 0x6666FFu)
        << "the restored flag is painted";
    EXPECT_EQ(restoredButton.NameText(), CWString(u"标题一\r\n标题二"));
}
