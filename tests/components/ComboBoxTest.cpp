/*
 * Tests the combo box control through its painted surface, simulated input and the test host. The
 * tests cover face painting, stepping with the wheel while hovered, batching of paints, the arrow
 * squares, disabled and editable looks, item icons, where the list opens and what closes it,
 * colour mode with its colour window, and the settings binder. ComboFixture builds one box per
 * test and counts its SelectionChanged events. It moves the mouse through InputEvents while also
 * setting the fixture's cursor, so the box's hover polling sees the same position as the events.
 * Many checks count pixels of one colour inside a rectangle instead of comparing whole images.
 */
#include "components/ComboBox.h"
#include "gui/ColourHelpers.h"
#include "services/ControlBinder.h"
#include "tests/components/ComponentFixture.h"
#include "tests/components/InputEvents.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three items separated by CRLF, the separator SetItems splits on.
constexpr char16_t kAbc[] = u"A\r\nB\r\nC";

// Builds `count` numbered items, for example Numbered(2) gives u"0号\r\n1号".
std::u16string Numbered(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += (i ? u"\r\n" : u"") + CWString::FromInt(i).Units() + u"号";
    return text;
}

// A box of 200 x `height` on the fixture's form (800 x 400), with its
// SelectionChanged counted.
class ComboFixture : public ComponentFixture {
protected:
    // Binds the counter before Create so that no change made during creation is missed. Call it
    // once per test, because the fixture holds a single box. The parent defaults to the form.
    rg_TavenorZuGeKuang1& Make(int32_t x, int32_t y, int32_t height = 30, CWinControl* parent = nullptr)
    {
        box.SelectionChanged.Bind(target, 0, [this](rg_TavenorZuGeKuang1&, int32_t) {
            ++selectionChanges;
            return 0;
        });
        box.Create(parent != nullptr ? parent : &form, x, y, 200, height);
        return box;
    }

    // A move over the box at (x, y) of its client area, with the cursor there.
    void MoveOver(int32_t x, int32_t y)
    {
        // Maps the client point to the screen for the cursor, because hover is judged by polling
        // the cursor, not only from the move event.
        const QPoint screen = box.DisplaySurface().Widget()->mapToGlobal(QPoint(x, y));
        input.SetCursor({ screen.x(), screen.y() });
        InputEvents::MoveTo(box.DisplaySurface(), x, y);
    }

    void ClickAt(int32_t x, int32_t y)
    {
        MoveOver(x, y);
        InputEvents::Click(box.DisplaySurface(), x, y);
    }

    // The client y of the middle of a row that is shown.
    int32_t RowMiddle(int32_t row) const
    {
        // Rows start below the face, or at 0 when the list opens above, plus half a margin. They
        // are offset by the first visible row so that `row` is an item index. For example, with a
        // face of 30, a margin of 5 and rows of 24, row 2 with nothing scrolled has its middle at
        // 30 + 2 + 48 + 12 = 92.
        const int32_t top = box.IsListAbove() ? 0 : box.FaceHeight();
        return top + box.Margin() / 2 + (row - box.FirstVisibleRow()) * box.GetRowHeight() + box.GetRowHeight() / 2;
    }

    int CountPixels(uint32_t colour, int32_t left, int32_t top, int32_t right, int32_t bottom) const
    {
        int count = 0;
        // Counts pixels in the half-open rectangle [left, right) x [top, bottom).
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                count += box.DisplaySurface().PixelAt(x, y) == colour;
        return count;
    }

    rg_TavenorZuGeKuang1 box;
    CEventTarget target;
    int selectionChanges = 0;
};

TEST_F(ComboFixture, AnIndexOutOfRangeLeavesTheFaceEmpty)
{
    Make(10, 10);
    box.SetItems(kAbc);
    box.SetSelectedIndex(1);
    // The rectangle 5..150 x 1..29 is the text area inside the 30-high face.
    EXPECT_GT(CountPixels(0x000000, 5, 1, 150, 29), 0) << "the selected text is drawn in black";
    box.SetSelectedIndex(7);
    EXPECT_EQ(box.GetSelectedIndex(), -1);
    EXPECT_TRUE(box.GetCurrentText().IsEmpty());
    EXPECT_EQ(CountPixels(0x000000, 5, 1, 150, 29), 0);
    // A programmatic index change, even one to -1, fires no SelectionChanged.
    EXPECT_EQ(selectionChanges, 0);
}

TEST_F(ComboFixture, TheWheelStepsThroughTheItemsOfAHoveredBox)
{
    Make(10, 10);
    box.SetItems(kAbc);
    box.SetSelectedIndex(1);
    // Wheel returns whether the box used the event; the box is not hovered yet.
    EXPECT_FALSE(InputEvents::Wheel(box.DisplaySurface(), -1)) << "not hovered: passed on";
    EXPECT_EQ(box.GetSelectedIndex(), 1);
    MoveOver(20, 10);
    ASSERT_TRUE(box.IsHovered());
    InputEvents::Wheel(box.DisplaySurface(), -1);
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    InputEvents::Wheel(box.DisplaySurface(), -1);
    // The wheel wraps: from the last item one more notch down goes to item 0.
    EXPECT_EQ(box.GetSelectedIndex(), 0);
    EXPECT_EQ(selectionChanges, 2);
    box.SetSelectedIndex(-1);
    InputEvents::Wheel(box.DisplaySurface(), 1);
    // With nothing selected, a notch up lands on the last item.
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    box.SetItems(u"");
    InputEvents::Wheel(box.DisplaySurface(), 1);
    // With no items the wheel changes nothing, so the count stays at the three wheel steps so far.
    EXPECT_EQ(selectionChanges, 3);
    // The helper's poll finds the cursor gone: no more hover.
    input.SetCursor({ 1000, 1000 });
    // Advancing the clock lets the hover poll run.
    clock.Advance(50);
    EXPECT_FALSE(box.IsHovered());
}

TEST_F(ComboFixture, NothingIsPaintedBeforeTheBoxIsShown)
{
    // Hidden before creation, so the box has neither painted nor measured its text.
    box.SetVisible(false);
    Make(10, 10);
    box.SetItems(kAbc);
    box.SetSelectedIndex(0);
    EXPECT_EQ(box.PaintCount(), 0);
    EXPECT_EQ(box.TextHeight(), 0);
    box.SetVisible(true);
    // Showing the box measures the text and paints exactly once.
    EXPECT_GT(box.TextHeight(), 0);
    EXPECT_EQ(box.PaintCount(), 1);
}

TEST_F(ComboFixture, RequestsDuringAPaintGiveOneMorePaint)
{
    Make(10, 10);
    box.SetItems(Numbered(40));
    // The first pump is the open's own request; the second comes from inside
    // its paint, when the list sets up its scroll bar.
    int pumps = 0;
    // The host calls onPump each time it pumps events, which lets the test inject repaint requests
    // in the middle of a paint.
    host.onPump = [&] {
        if (++pumps != 2)
            return;
        for (int i = 0; i < 5; ++i)
            box.RequestRepaint();
    };
    const int64_t before = box.PaintCount();
    box.ToggleList();
    host.onPump = nullptr;
    ASSERT_GE(pumps, 2);
    // The five requests coalesce into one more paint, for 2 in all.
    EXPECT_EQ(box.PaintCount() - before, 2);
}

TEST_F(ComboFixture, ArrowSquaresSitAtTheRightOfTheFace)
{
    Make(10, 10, 48);
    // h 48: squares of 12 with gaps of 2, right edge at 200 - 6, first top (48 - 36 - 4) / 2.
    const ArrowSquares squares = box.ArrowGeometry();
    EXPECT_EQ(squares.left, 182);
    EXPECT_EQ(squares.right, 194);
    EXPECT_EQ(squares.firstTop, 4);
    EXPECT_EQ(box.DisplaySurface().PixelAt(182, 4), 0xFF8800u) << "outlined in the border colour";
    // Each square's centre (182 + 6, top + 6) has the arrow fill; the tops step by 12 + 2.
    for (int32_t top : { 4, 18, 32 })
        EXPECT_EQ(box.DisplaySurface().PixelAt(188, top + 6), 0xF2C9C9u) << top;
    // Row 17 lies in the 2-pixel gap after the first square (rows 4 to 15), and x 195 is right of
    // every square.
    EXPECT_EQ(box.DisplaySurface().PixelAt(188, 17), 0xECECECu) << "face between the squares";
    EXPECT_EQ(box.DisplaySurface().PixelAt(195, 10), 0xECECECu);
}

TEST_F(ComboFixture, DisabledRowsAreGrey)
{
    Make(10, 10);
    box.SetItems(kAbc);
    box.SetDisabled(true);
    EXPECT_FALSE(box.Widget()->isEnabled());
    box.ToggleList();
    const int32_t rowsTop = box.FaceHeight();
    // The list is open below the face, so its rows span from FaceHeight to the client bottom.
    EXPECT_GT(CountPixels(0x808080, 0, rowsTop, 200, box.GetClientHeight()), 0);
    EXPECT_EQ(CountPixels(0x000000, 0, rowsTop, 200, box.GetClientHeight()), 0);
    box.SetDisabled(false);
    EXPECT_TRUE(box.Widget()->isEnabled());
    // Re-enabling repaints the open rows in black without reopening the list.
    EXPECT_GT(CountPixels(0x000000, 0, rowsTop, 200, box.GetClientHeight()), 0);
}

TEST_F(ComboFixture, AnEditableBoxShowsItsTextWindowInPlaceOfTheText)
{
    box.type = ComboType::Editable;
    Make(10, 10);
    box.SetItems(kAbc);
    box.SetSelectedIndex(1);
    EXPECT_TRUE(box.TextWindow().IsVisible());
    EXPECT_EQ(box.TextWindow().Text(), CWString(u"B"));
    EXPECT_EQ(box.GetCurrentText(), CWString(u"B"));
    EXPECT_EQ(box.TextWindow().GetLeft(), 1);
    EXPECT_EQ(box.TextWindow().GetTop(), 1);
    // The text window sits inside a 1-pixel border: 30 - 2 = 28 high.
    EXPECT_EQ(box.TextWindow().GetHeight(), 28);
    EXPECT_EQ(CountPixels(0x000000, 5, 1, 150, 29), 0) << "the face draws no text of its own";
    box.SetItems(u"x\r\nB2");
    // Reloading keeps index 1, which now names "B2".
    EXPECT_EQ(box.TextWindow().Text(), CWString(u"B2")) << "reloading shows the kept selection";
    box.SetItems(kAbc);
    box.TextWindow().SetText(u"C");
    box.ToggleList();
    // Opening matches the typed text to item 2 and selects it without firing SelectionChanged.
    EXPECT_EQ(box.GetSelectedIndex(), 2) << "opening finds the typed text";
    EXPECT_EQ(selectionChanges, 0);
}

// ---- picture group ----

TEST_F(ComboFixture, TheItemIconIsASquareAtTextHeight)
{
    Make(10, 10);
    box.SetItems(u"甲\r\n乙||-1");
    // Before LoadItemIcon the box has no pictures and reserves no icon column.
    EXPECT_EQ(box.Pictures().IconWidth(), 0) << "no picture: no icon column";
    box.LoadItemIcon();
    ASSERT_EQ(box.Pictures().Count(), 1);
    EXPECT_EQ(box.Pictures().IconWidth(), box.TextHeight());
    EXPECT_EQ(box.Pictures().IconHeight(), box.TextHeight());
    box.LoadItemIcon();
    EXPECT_EQ(box.Pictures().Count(), 1);
    // `renders` is the fixture's count of icon renders; a repeat load must reuse the cached
    // picture.
    EXPECT_EQ(renders, 1) << "the second load is a cache hit";
    EXPECT_FALSE(box.Pictures().Source(0).IsEmpty());
}

TEST_F(ComboFixture, OneIconSizeAloneCountsAsUnset)
{
    // Only the width is set, which counts as unset, so the icon falls back to text height.
    box.iconWidth = 10;
    Make(10, 10);
    box.LoadItemIcon();
    EXPECT_EQ(box.Pictures().IconWidth(), box.TextHeight());
    rg_TavenorZuGeKuang1 sized;
    sized.iconWidth = 12;
    sized.iconHeight = 12;
    // With both sizes set before Create, the given size is used.
    sized.Create(&form, 10, 100, 200, 30);
    sized.LoadItemIcon();
    EXPECT_EQ(sized.Pictures().IconWidth(), 12);
}

// ---- the list ----

TEST_F(ComboFixture, TheListOpensWhereThereIsRoom)
{
    Make(10, 10);
    box.SetItems(Numbered(20));
    const int32_t row = box.GetRowHeight();
    const int32_t h = box.FaceHeight();
    const int32_t full = box.Margin() + 20 * row;
    struct Case {
        int32_t top;
        bool above;
        int32_t height;
    };
    // Gives exactly five rows plus a margin below the face on the 400-high form, so there is more
    // room above than below.
    const int32_t roomForFive = 400 - h - 5 * row - box.Margin();
    // Top 0 opens below, cut to the room. roomForFive opens above, at most the full height. Top
    // 150 still has more room below. At top 200 the room below (200 - h) is less than the 200
    // above, so the list opens above.
    const Case cases[] = {
        { 0, false, 400 - h },
        { roomForFive, true, std::min(roomForFive, full) },
        { 150, false, 400 - 150 - h },
        { 200, true, 200 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.ComputeListHeight(c.top), c.height) << c.top;
        EXPECT_EQ(box.IsListAbove(), c.above) << c.top;
    }
    box.Move(10, roomForFive, 200, h);
    box.ToggleList();
    EXPECT_TRUE(box.IsListAbove());
    // A list above grows upward: the box's top moves up by the list height and its height takes in
    // face plus list.
    EXPECT_EQ(box.GetTop(), roomForFive - box.ListHeight());
    EXPECT_EQ(box.GetHeight(), h + box.ListHeight());
    // Twenty rows do not fit, so the scroll bar is shown; closing hides it again.
    EXPECT_TRUE(box.ScrollBar().IsVisible());
    box.ToggleList();
    EXPECT_EQ(box.GetTop(), roomForFive);
    EXPECT_EQ(box.GetHeight(), h);
    EXPECT_FALSE(box.ScrollBar().IsVisible());
}

TEST_F(ComboFixture, ABoxInAPanelOpensOnTheMainWindowAndComesBack)
{
    rg_ZuJianBuJuQi panel;
    panel.Create(&form, 100, 50, 300, 60);
    // The panel is only 60 high. The box at (10, 20) inside it sits at (110, 70) on the form.
    Make(10, 20, 30, &panel);
    int closed = 0;
    box.ListClosed.Bind(target, 0, [&](rg_TavenorZuGeKuang1&, int32_t) { return ++closed, 0; });
    box.SetItems(Numbered(8));
    ClickAt(20, 10);
    ASSERT_TRUE(box.IsListOpen());
    // Opening moves the box onto the form with form coordinates, so the list can extend past the
    // panel.
    EXPECT_EQ(box.Widget()->parentWidget(), form.Widget());
    EXPECT_EQ(box.GetLeft(), 110);
    EXPECT_EQ(box.GetTop(), 70);
    EXPECT_EQ(box.GetHeight(), 30 + box.ListHeight());
    InputEvents::Click(box.DisplaySurface(), 20, 10);
    EXPECT_FALSE(box.IsListOpen());
    EXPECT_EQ(box.Widget()->parentWidget(), panel.Widget());
    // Closing puts the box back on the panel at its own geometry and fires ListClosed once.
    EXPECT_EQ(box.Widget()->geometry(), QRect(10, 20, 200, 30));
    EXPECT_EQ(closed, 1);
}

TEST_F(ComboFixture, ABoxDestroyedWhileOpenOnTheMainWindowLeavesItClean)
{
    rg_ZuJianBuJuQi panel;
    panel.Create(&form, 100, 50, 300, 60);
    auto nested = std::make_unique<rg_TavenorZuGeKuang1>();
    nested->Create(&panel, 10, 20, 200, 30);
    nested->SetItems(Numbered(8));
    nested->ToggleList();
    // QPointer turns null when the widget is deleted, which shows when the destroyed box's window
    // really goes away.
    QPointer<QWidget> window = nested->Widget();
    ASSERT_EQ(window->parentWidget(), form.Widget());
    nested.reset();
    ASSERT_FALSE(window.isNull());
    // After destruction the window has already been handed back to the panel, but it is deleted
    // only by DeleteClosedWindows.
    EXPECT_EQ(window->parentWidget(), panel.Widget());
    DeleteClosedWindows();
    EXPECT_TRUE(window.isNull());
}

TEST_F(ComboFixture, MovingOntoTheMainWindowDoesNotCloseAFocusedList)
{
    rg_ZuJianBuJuQi panel;
    panel.Create(&form, 100, 50, 300, 60);
    Make(10, 20, 30, &panel);
    box.SetItems(Numbered(8));
    form.Widget()->activateWindow();
    QApplication::setActiveWindow(form.Widget());
    box.DisplaySurface().Widget()->setFocus(Qt::TabFocusReason);
    if (!box.DisplaySurface().HasFocus())
        GTEST_SKIP() << "the platform gives no focus here";
    box.ToggleList();
    EXPECT_TRUE(box.IsListOpen());
    EXPECT_EQ(box.Widget()->parentWidget(), form.Widget());
    // The reparenting onto the form keeps the focus, so the list stays open.
    EXPECT_TRUE(box.DisplaySurface().HasFocus());
    // Tabbing away still closes it.
    form.Widget()->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(box.IsListOpen());
    EXPECT_EQ(box.Widget()->parentWidget(), panel.Widget());
}

TEST_F(ComboFixture, OpeningScrollsTheSelectionIntoView)
{
    Make(10, 10);
    box.SetItems(Numbered(20));
    // Room below for six rows.
    form.Move(0, 0, 800, 10 + box.FaceHeight() + 6 * box.GetRowHeight() + box.Margin() / 2 + 1);
    box.SetSelectedIndex(15);
    box.ToggleList();
    ASSERT_EQ(box.GetVisibleRowCount(), 6);
    // Six rows fit, so showing item 15 at the bottom needs first row 15 - 6 + 1 = 10.
    EXPECT_EQ(box.FirstVisibleRow(), 10) << "item 15 is the bottom row";
    box.ToggleList();
    box.SetSelectedIndex(2);
    box.ToggleList();
    // Item 2 lies above the earlier scroll, so it becomes the top row.
    EXPECT_EQ(box.FirstVisibleRow(), 2) << "item 2 is the top row";
    EXPECT_EQ(selectionChanges, 0);
}

TEST_F(ComboFixture, ARowClickPicksEvenTheSelectedRowButASeparatorDoesNot)
{
    Make(10, 10);
    // The middle item, "[-]", is a separator row.
    box.SetItems(u"甲\r\n[-]\r\n乙");
    box.SetSelectedIndex(2);
    ClickAt(20, 10);
    ASSERT_TRUE(box.IsListOpen());
    ClickAt(20, RowMiddle(2));
    EXPECT_FALSE(box.IsListOpen());
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    // Clicking the already selected row still counts as a pick and fires SelectionChanged.
    EXPECT_EQ(selectionChanges, 1);
    ClickAt(20, 10);
    ClickAt(20, RowMiddle(1));
    // A separator click closes the list but picks nothing.
    EXPECT_FALSE(box.IsListOpen());
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    EXPECT_EQ(selectionChanges, 1);
    ClickAt(20, 10);
    ClickAt(20, RowMiddle(0));
    EXPECT_EQ(box.GetSelectedIndex(), 0);
    EXPECT_EQ(selectionChanges, 2);
}

TEST_F(ComboFixture, AFaceClickVetoKeepsTheListClosed)
{
    Make(10, 10);
    box.SetItems(kAbc);
    // A handler returning 1 vetoes opening from a face click.
    box.FaceClicked.Bind(target, 0, [](rg_TavenorZuGeKuang1&, int32_t) { return 1; });
    ClickAt(20, 10);
    EXPECT_FALSE(box.IsListOpen());
    // x 190 is over the arrows, which open the list regardless of the veto.
    ClickAt(190, 10);
    EXPECT_TRUE(box.IsListOpen()) << "the arrows open it all the same";
}

TEST_F(ComboFixture, APressOutsideClosesTheListWithoutAPick)
{
    Make(10, 10);
    box.SetItems(Numbered(40));
    ClickAt(20, 10);
    MoveOver(20, RowMiddle(3));
    input.SetCursor({ 700, 390 });
    // Moving the cursor off the box lets the next poll clear the hover.
    clock.Advance(50);
    EXPECT_FALSE(box.IsHovered());
    input.SetButtons(MouseKeys::Left);
    // The poll sees the left button held with the cursor outside the box, so it closes the list.
    clock.Advance(50);
    EXPECT_FALSE(box.IsListOpen());
    EXPECT_EQ(box.GetSelectedIndex(), -1);
    EXPECT_EQ(selectionChanges, 0);
    // No timer is left running once the list is closed.
    EXPECT_EQ(clock.RunningCount(), 0);
}

TEST_F(ComboFixture, APressOnTheScrollBarNeverClosesTheList)
{
    Make(10, 10);
    box.SetItems(Numbered(40));
    ClickAt(20, 10);
    ASSERT_TRUE(box.ScrollBar().IsVisible());
    MoveOver(20, RowMiddle(1));
    input.SetCursor({ 700, 390 });
    clock.Advance(50);
    input.SetButtons(MouseKeys::Left);
    // The press lands on the scroll bar's own surface while the cursor is off the box; polls
    // during the held press and after the release must not close the list.
    InputEvents::Press(box.ScrollBar().DisplaySurface(), 5, 100);
    clock.Advance(200);
    EXPECT_TRUE(box.IsListOpen());
    input.SetButtons(0);
    InputEvents::Release(box.ScrollBar().DisplaySurface(), 5, 100);
    clock.Advance(50);
    EXPECT_TRUE(box.IsListOpen());
}

TEST_F(ComboFixture, LosingTheFocusOrTheApplicationClosesWithoutAPick)
{
    Make(10, 10);
    box.SetItems(kAbc);
    ClickAt(20, 10);
    MoveOver(20, RowMiddle(1));
    SendFocus(box.DisplaySurface().Widget(), true);
    // Focus in, then out, closes the list; the hovered row 1 is not picked.
    SendFocus(box.DisplaySurface().Widget(), false);
    EXPECT_FALSE(box.IsListOpen());
    ClickAt(20, 10);
    ASSERT_TRUE(box.IsListOpen());
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    // The application going inactive also closes the list with no pick.
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(box.IsListOpen());
    EXPECT_EQ(box.GetSelectedIndex(), -1);
    EXPECT_EQ(selectionChanges, 0);
}

TEST_F(ComboFixture, TheWheelOverTheOpenListScrollsOneRowPerNotch)
{
    Make(10, 10);
    box.SetItems(Numbered(40));
    box.SetSelectedIndex(0);
    ClickAt(20, 10);
    MoveOver(20, RowMiddle(2));
    // Two notches down scroll two rows, leaving the selection alone.
    InputEvents::Wheel(box.DisplaySurface(), -2);
    EXPECT_EQ(box.FirstVisibleRow(), 2);
    // Over the bar, the notch goes to the bar alone.
    InputEvents::Wheel(box.ScrollBar().DisplaySurface(), -1);
    EXPECT_EQ(box.FirstVisibleRow(), 3);
    InputEvents::Wheel(box.DisplaySurface(), 1);
    EXPECT_EQ(box.FirstVisibleRow(), 2);
    EXPECT_EQ(box.GetSelectedIndex(), 0);
    EXPECT_EQ(selectionChanges, 0);
}

// ---- colour mode ----

TEST_F(ComboFixture, SwatchesShowTheColourWithAContrastingText)
{
    // Colour mode is set before creation. Each item then reads name|value, and the swatch is
    // painted in the item's value.
    box.SetColourMode(1);
    Make(10, 10);
    box.SetItems(u"自定义|-2\r\n红色|255\r\n蓝色|16711680");
    box.SetColourValue(255);
    // SetColourValue selects the item whose value matches, here 255 at index 1.
    EXPECT_EQ(box.GetSelectedIndex(), 1);
    box.ToggleList();
    const int32_t y = RowMiddle(2);
    // The row 2 swatch is painted in that item's value, 16711680 = 0xFF0000.
    EXPECT_EQ(box.DisplaySurface().PixelAt(150, y), 0xFF0000u);
    const rg_ZhengShuShuZuLei hsl = ColourToHsl(0xFF0000);
    // The expected text colour comes from the same HSL conversion and ContrastColour the test
    // expects the box to use; the text is sought left of the swatch at x 120.
    const uint32_t text = static_cast<uint32_t>(ContrastColour(hsl[0], hsl[1], hsl[2]));
    EXPECT_GT(CountPixels(text, box.Margin(), y - box.TextHeight() / 2, 120, y + box.TextHeight() / 2), 0);
    EXPECT_EQ(box.DisplaySurface().PixelAt(150, RowMiddle(0)), 0xFFu) << "-2 shows the custom colour";
}

TEST_F(ComboFixture, PickingTheCustomColourWithoutAColourWindowSaysSo)
{
    box.SetColourMode(1);
    Make(10, 10);
    int colourChanges = 0;
    box.ColourChanged.Bind(target, 0, [&](rg_TavenorZuGeKuang1&, int32_t) { return ++colourChanges, 0; });
    box.SetItems(u"自定义|0\r\n红色|255");
    ClickAt(20, 10);
    ClickAt(20, RowMiddle(1));
    EXPECT_EQ(box.GetColourValue(), 255);
    EXPECT_EQ(colourChanges, 1);
    ClickAt(20, 10);
    ClickAt(20, RowMiddle(0));
    // With no colour window set, picking the custom item shows one information message and takes
    // the item's own value, 0.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CWString(u"还没有设置颜色窗口的指针！"));
    EXPECT_EQ(host.messages[0].caption, CWString(u"信息:"));
    EXPECT_EQ(host.messages[0].style, MessageStyle::IconInformation);
    EXPECT_EQ(box.GetSelectedIndex(), 0);
    EXPECT_EQ(box.GetColourValue(), 0);
    EXPECT_EQ(colourChanges, 2);
    // Both picks fired ColourChanged, for two in all.
    EXPECT_EQ(selectionChanges, 0) << "a pick in colour mode is a colour change";
}

TEST_F(ComboFixture, TheColourWindowChoosesTheCustomColour)
{
    box.SetColourMode(1);
    Make(10, 10);
    int colourChanges = 0;
    box.ColourChanged.Bind(target, 0, [&](rg_TavenorZuGeKuang1&, int32_t) { return ++colourChanges, 0; });
    box.SetItems(u"自定义|-2\r\n红色|255");
    box.SetColourValue(0x123456);
    std::vector<int32_t> shown;
    int32_t answer = -1;
    // The colour window receives the owning box and the current colour; returning -1 cancels.
    SetColourWindow([&](CWinControl& owner, int32_t colour) {
        EXPECT_EQ(&owner, &box);
        shown.push_back(colour);
        return answer;
    });
    ClickAt(20, 10);
    ClickAt(20, RowMiddle(0));
    // A cancelled window leaves the value alone and fires no ColourChanged.
    EXPECT_EQ(box.GetColourValue(), 0x123456) << "cancelled";
    EXPECT_EQ(colourChanges, 0);
    answer = 0x00AA00;
    ClickAt(20, 10);
    ClickAt(20, RowMiddle(0));
    // Clears the colour window again so that later tests see none set.
    SetColourWindow(nullptr);
    EXPECT_EQ(shown, (std::vector<int32_t> { 0x123456, 0x123456 }));
    EXPECT_EQ(box.GetColourValue(), 0x00AA00);
    EXPECT_EQ(box.GetSelectedIndex(), 0);
    EXPECT_EQ(colourChanges, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ComboFixture, ColourSettersRepaintOnlyOnAChange)
{
    Make(10, 10);
    box.SetItems(u"自定义|-2\r\n红色|255");
    box.SetSelectedIndex(0);
    const int64_t paints = box.PaintCount();
    box.SetColourMode(1);
    // Switching colour mode on repaints once.
    EXPECT_EQ(box.PaintCount(), paints + 1);
    EXPECT_EQ(box.DisplaySurface().PixelAt(150, 15), 0u) << "item 0 shows the custom colour, black so far";
    box.SetColourMode(1);
    box.SetCustomColour(0);
    // Setting the same mode again, or the custom colour it already has (0), does not repaint.
    EXPECT_EQ(box.PaintCount(), paints + 1);
    box.SetCustomColour(0xFF);
    EXPECT_EQ(box.PaintCount(), paints + 2);
    EXPECT_EQ(box.CustomColour(), 0xFF);
    // (150, 15) lies in the face's swatch, which shows item 0's custom colour.
    EXPECT_EQ(box.DisplaySurface().PixelAt(150, 15), 0xFFu);
}

TEST_F(ComboFixture, TheBinderKeepsTheColourUnderItsOwnKey)
{
    box.SetColourMode(1);
    Make(10, 10);
    box.SetCaption(u"颜色");
    box.SetItems(u"自定义|0\r\n红色|255\r\n绿色|65280");
    box.SetColourValue(0x123456);
    rg_TavenorMFCZuJianPeiZhiLei binder;
    binder.Load(temp.Path(u"软件配置.ini"), 2);
    binder.CurrentSection = u"测试";
    binder.Mode = 1;
    binder.BindComboBox(box, u"");
    // In Mode 1 binding writes at once; the colour is stored as decimal text under its own key.
    EXPECT_EQ(binder.ReadText(u"组合框颜色.颜色", u""), CWString::FromInt(0x123456));
    box.SetColourValue(65280);
    binder.Mode = 0;
    binder.BindComboBox(box, u"");
    EXPECT_EQ(box.GetSelectedIndex(), 0);
    // Mode 0 restores the saved colour over the later change to 65280, with item 0 selected.
    EXPECT_EQ(box.GetColourValue(), 0x123456);
}

}
