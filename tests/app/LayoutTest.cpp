/*
 * Compares the main window's geometry and look with the control table kControls and with
 * hand-written spot checks. It covers positions and parents, banner size, DPI scaling, defaults
 * and initial enabling, radio groups, hit testing inside frames, lookup by id, list icons, text
 * placement and a help button's colours. Geometry is read in parent coordinates through GetLeft,
 * GetTop, GetWidth and GetHeight. Hit tests use Qt's childAt on the frame widgets, and text
 * placement is found by scanning a list's rendered canvas with RightmostTextColumn.
 */
#include "tests/app/MainWindowFixture.h"

#include "gui/DpiScale.h"

#include <QImage>
#include <QWidget>

#include <algorithm>

#include <set>

namespace {

using LayoutTest = MainWindowFixture;

// The expected position and size of one control, in its parent's coordinates at scale 1.
struct Rect {
    int32_t id;
    int32_t x, y, width, height;
};

// Rows written out from the layout as drawn, apart from the creation table.
constexpr Rect kSpotChecks[] = {
    { 167, 17, 131, 670, 38 },
    { 143, 710, 131, 374, 38 },
    { 174, 17, 174, 670, 128 },
    { 195, 17, 307, 670, 262 },
    { 219, 710, 174, 374, 203 },
    { 130, 710, 390, 368, 112 },
    { 186, 11, 65, 178, 22 },
    { 175, 49, 97, 26, 19 },
    { 196, 109, 238, 229, 22 },
    { 233, 198, 62, 80, 22 },
    { 163, 804, 3, 151, 26 },
    { 161, 881, 64, 186, 24 },
    { 134, 98, 89, 72, 22 },
    { 108, 347, 2, 19, 19 },
    { 128, 358, 0, 142, 22 },
};

TEST_F(LayoutTest, EveryControlSitsWhereItsRowPutsItInItsParent)
{
    rg_my_main_window& window = Start();
    std::set<int32_t> seen;
    for (const ControlDef& def : kControls) {
        SCOPED_TRACE(def.id);
        const CWinControl* control = window.Control(def.id);
        ASSERT_NE(control, nullptr);
        // Every table row must have a created control with its own window, the row's id and the
        // row's parent; kForm means the window itself.
        ASSERT_TRUE(control->HasWindow());
        EXPECT_EQ(control->Id(), def.id);
        EXPECT_EQ(control->Parent(), def.parent == kForm ? &window : window.Control(def.parent));
        // Banners skip the position check because their geometry follows the client width, which
        // the next test checks.
        if (def.kind == ControlKind::Banner)
            continue;
        EXPECT_EQ(control->GetLeft(), def.x);
        EXPECT_EQ(control->GetTop(), def.y);
        seen.insert(def.id);
    }
    // Control returns nullptr for an id that has no control, as 157 must not.
    EXPECT_EQ(window.Control(157), nullptr);
    for (const Rect& rect : kSpotChecks) {
        SCOPED_TRACE(rect.id);
        const CWinControl& control = *window.Control(rect.id);
        EXPECT_EQ(control.GetLeft(), rect.x);
        EXPECT_EQ(control.GetTop(), rect.y);
        EXPECT_EQ(control.GetWidth(), rect.width);
        EXPECT_EQ(control.GetHeight(), rect.height);
    }
}

TEST_F(LayoutTest, TheBannerSpansTheClientWidth)
{
    rg_my_main_window& window = Start();
    const CWinControl& banner = *window.Control(ControlId::Banner);
    EXPECT_EQ(banner.GetLeft(), 0);
    EXPECT_EQ(banner.GetTop(), 0);
    EXPECT_EQ(banner.GetWidth(), window.GetClientWidth());
    EXPECT_EQ(banner.GetHeight(), 93);
}

TEST_F(LayoutTest, AtOneAndAHalfEveryValueIsScaledAndRounded)
{
    // The scale factor of 1.5 holds only for this test. Values round to nearest with halves going
    // up: 17*1.5 = 25.5 gives 26, 131*1.5 = 196.5 gives 197, and 670 and 38 scale exactly to 1005
    // and 57.
    ScopedDpiScaleFactor factor(1.5);
    EXPECT_EQ(ScaleByDpi(17), 26);
    EXPECT_EQ(ScaleByDpi(131), 197);
    EXPECT_EQ(ScaleByDpi(670), 1005);
    EXPECT_EQ(ScaleByDpi(38), 57);
    rg_my_main_window& window = Start();
    const CWinControl& start = *window.Control(ControlId::StartAggregate);
    EXPECT_EQ(start.GetLeft(), 26);
    EXPECT_EQ(start.GetTop(), 197);
    EXPECT_EQ(start.GetWidth(), 1005);
    EXPECT_EQ(start.GetHeight(), 57);
    EXPECT_EQ(window.GetClientWidth(), 1641);
    EXPECT_EQ(window.GetClientHeight(), 1056);
}

TEST_F(LayoutTest, AFreshStartShowsEveryDefaultWithTheDependentControlsDisabled)
{
    rg_my_main_window& window = Start();
    for (const ControlDef& def : kControls) {
        SCOPED_TRACE(def.id);
        // For check and radio boxes, initial is 1 when the box starts checked; for lists, initial
        // is the selected index. EditBox defaults come from the row's text, and panels start
        // hidden.
        if (def.kind == ControlKind::CheckBox || def.kind == ControlKind::RadioBox) {
            EXPECT_EQ(window.CheckButton(def.id).IsChecked(), def.initial == 1);
        } else if (def.kind == ControlKind::EditBox) {
            EXPECT_EQ(window.EditBox(def.id).Text(), CWString(def.text));
        } else if (def.kind == ControlKind::List) {
            EXPECT_EQ(window.List(def.id).GetSelectedIndex(), def.initial);
        } else if (def.kind == ControlKind::Panel) {
            EXPECT_FALSE(window.Control(def.id)->IsVisible());
        }
    }
    // The ids expected to start unusable. Every other row of an interactive kind must start
    // usable, while labels, frames, panels and banners are not checked.
    const std::set<int32_t> disabled { 134, 136, 138, 139, 177, 178, 179, 180, 183, 198, 204, 208, 214, 215, 220, 148,
        205, 209, 218, 231, 232, 237, 110, 116, 135, 150, 151, 171, 196, 197, 221, 223, 225, 229, 236, 233 };
    for (const ControlDef& def : kControls) {
        if (def.kind == ControlKind::Label || def.kind == ControlKind::Frame || def.kind == ControlKind::Panel
            || def.kind == ControlKind::Banner)
            continue;
        SCOPED_TRACE(def.id);
        EXPECT_EQ(window.IsUsable(def.id), !disabled.contains(def.id));
    }
}

TEST_F(LayoutTest, RadioGroupsAreIndependentAndAClickSelectsOneInItsGroup)
{
    rg_my_main_window& window = Start();
    // 132 and 203 belong to different groups. Clicking 132 unchecks 131 but leaves 203 checked,
    // and clicking 200 then unchecks 203 without touching 132.
    ClickControl(132);
    EXPECT_TRUE(window.CheckButton(132).IsChecked());
    EXPECT_FALSE(window.CheckButton(131).IsChecked());
    EXPECT_TRUE(window.CheckButton(203).IsChecked());
    ClickControl(200);
    EXPECT_TRUE(window.CheckButton(200).IsChecked());
    EXPECT_FALSE(window.CheckButton(203).IsChecked());
    EXPECT_TRUE(window.CheckButton(132).IsChecked());
}

TEST_F(LayoutTest, ClickingAnIndicatorTogglesItsOwnControl)
{
    rg_my_main_window& window = Start();
    // Each listed box is clicked at its indicator, and its checked state must flip from whatever
    // it was at start.
    for (int32_t id : { 192, 193, 182, 181, 190, 194, 188, 191, 207, 206, 213, 173, 172, 169 }) {
        SCOPED_TRACE(id);
        const bool before = window.CheckButton(id).IsChecked();
        ClickControl(id);
        EXPECT_NE(window.CheckButton(id).IsChecked(), before);
    }
}

TEST_F(LayoutTest, TheMainTitleButtonTakesClicksOverTheRadioBoxBelowIt)
{
    rg_my_main_window& window = Start();
    // The main title button is made usable first, so the hit test meets an enabled button.
    ClickControl(ControlId::SplitCustomTitle);
    ASSERT_TRUE(window.IsUsable(ControlId::SplitMainTitle));
    QWidget* frame = window.Control(ControlId::SplitNaming)->Widget();
    // x 105 in the frame: inside both the radio box (10-125) and the button (98-170).
    QWidget* hit = frame->childAt(QPoint(105, 100));
    ASSERT_NE(hit, nullptr);
    const QWidget* button = window.Control(ControlId::SplitMainTitle)->Widget();
    // childAt must return the button or one of its children where it overlaps the radio box, so
    // the button has to lie above the radio box among the frame's children.
    EXPECT_TRUE(hit == button || button->isAncestorOf(hit));
}

}

namespace {

TEST_F(LayoutTest, EveryControlInAFrameTakesTheClicksAtItsCentre)
{
    rg_my_main_window& window = Start();
    for (const ControlDef& def : kControls) {
        // Only controls whose direct parent is a Frame are checked. At each control's centre, the
        // frame's childAt must find that control or a descendant, so no sibling covers the centre
        // of any of them.
        const ControlDef* parent = DefOf(def.parent);
        if (!parent || parent->kind != ControlKind::Frame)
            continue;
        SCOPED_TRACE(def.id);
        const QWidget* widget = window.Control(def.id)->Widget();
        QWidget* frame = window.Control(def.parent)->Widget();
        QWidget* hit = frame->childAt(widget->geometry().center());
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == widget || widget->isAncestorOf(hit));
    }
}

}

TEST(ControlTable, EveryIdFindsItsOwnRowAndNoOtherIdFindsOne)
{
    std::set<int32_t> ids;
    for (const ControlDef& def : kControls) {
        // DefOf must return the address of the very row, not just an equal copy.
        EXPECT_EQ(DefOf(def.id), &def) << def.id;
        ids.insert(def.id);
    }
    // The scan runs two past each end of the id range. Ids with no row there, and also 0 and -1,
    // must find nothing.
    for (int32_t id = kFirstControlId - 2; id <= kLastControlId + 2; ++id) {
        if (!ids.contains(id)) {
            EXPECT_EQ(DefOf(id), nullptr) << id;
        }
    }
    EXPECT_EQ(DefOf(0), nullptr);
    EXPECT_EQ(DefOf(-1), nullptr);
}

TEST_F(LayoutTest, OnlyTheEncodingListsShowTheItemIcon)
{
    rg_my_main_window& window = Start();
    struct IconCase {
        int32_t list;
        bool icon;
    };
    for (const IconCase& row : { IconCase { 163, true }, { 159, true }, { 128, false }, { 233, false } }) {
        SCOPED_TRACE(row.list);
        const rg_TavenorZuGeKuang1& list = window.List(row.list);
        // The two encoding lists must carry exactly one picture with a positive icon width; the
        // other lists carry none.
        EXPECT_EQ(list.Pictures().Count(), row.icon ? 1 : 0);
        EXPECT_EQ(list.Pictures().IconWidth() > 0, row.icon);
        // The items still name picture 0, as every item with an empty icon field does.
        EXPECT_EQ(list.Items().At(0).iconIndex, 0);
    }
}

// The rightmost column of the face where the item text (black, unlike the
// blue caption and border and the pale arrows) left a dark pixel; -1 for none.
int32_t RightmostTextColumn(const rg_TavenorZuGeKuang1& list)
{
    // Only the first FaceHeight rows of the canvas are scanned, so anything below the face is
    // ignored. A pixel counts as text when its brightest channel is under 110.
    const QImage& face = list.DisplaySurface().Canvas();
    int32_t rightmost = -1;
    for (int y = 0; y < list.FaceHeight(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const QColor colour = face.pixelColor(x, y);
            if (std::max({ colour.red(), colour.green(), colour.blue() }) < 110)
                rightmost = std::max(rightmost, x);
        }
    }
    return rightmost;
}

TEST_F(LayoutTest, TheExtractionPositionEndsLeftOfTheArrowSquares)
{
    rg_my_main_window& window = Start();
    // 190 is clicked first so the extraction settings button is usable and can open the panel.
    ClickControl(190);
    ClickControl(ControlId::ExtractionSettings);
    ASSERT_TRUE(window.Control(ControlId::ExtractionPanel)->IsVisible());
    rg_TavenorZuGeKuang1& list = window.List(128);
    for (int32_t item = 0; item < list.Items().Count(); ++item) {
        SCOPED_TRACE(item);
        list.SetSelectedIndex(item);
        // The text's rightmost dark column must lie past the margin and left of the arrows'
        // rectangle, so no item's text runs into the arrows.
        const int32_t textEnd = RightmostTextColumn(list);
        EXPECT_GT(textEnd, list.Margin());
        EXPECT_LT(textEnd, list.ArrowGeometry().left);
    }
}

TEST_F(LayoutTest, TheNumberingHelpButtonTakesThePanelColourOnlyWhenAtRest)
{
    rg_my_main_window& window = Start();
    const rg_TavenorAnNiu1& help = window.Button(ControlId::NumberHelp);
    const rg_TavenorAnNiu1 plain;
    // The help button takes 0x9DCEFF for both face and border only in the Normal state. Hovered
    // and pressed faces must equal a default-constructed button's, and so must the hover border.
    EXPECT_EQ(help.FaceColour(ButtonState::Normal), 0x9DCEFFu);
    EXPECT_EQ(help.BorderColour(ButtonState::Normal), 0x9DCEFFu);
    for (const ButtonState look : { ButtonState::Hover, ButtonState::Pressed }) {
        SCOPED_TRACE(static_cast<int>(look));
        EXPECT_EQ(help.FaceColour(look), plain.FaceColour(look));
        EXPECT_NE(help.FaceColour(look), 0x9DCEFFu);
    }
    EXPECT_EQ(help.BorderColour(ButtonState::Hover), plain.BorderColour(ButtonState::Hover));
}
