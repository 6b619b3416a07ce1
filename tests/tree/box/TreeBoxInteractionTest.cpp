/*
 * Exercises the tree box through its handlers, called directly (OnMouseDown, OnKeyDown,
 * OnMouseWheel and the label-edit calls), and through real Qt events on its canvas. Each test
 * compares the recorder's event strings and the box's state after each step. Table tests set
 * CurrentIndex and flags, clear the recorded events, act once and compare, so one case's events
 * never leak into the next. Key codes are passed as the box's own integers, and the recorded key
 * events echo them back.
 */
#include "tests/tree/box/TreeBoxFixture.h"

#include "tests/components/InputEvents.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

using Events = std::vector<std::string>;
using TreeBoxInteraction = TreeBoxFixture;

// Codes passed to OnKeyDown; the key events echo them, as key(37,0) for kLeft.
constexpr int32_t kUp = 0x26;
constexpr int32_t kDown = 0x28;
constexpr int32_t kLeft = 0x25;
constexpr int32_t kRight = 0x27;
constexpr int32_t kF2 = 0x71;

TEST_F(TreeBoxInteraction, ClicksFireTheirEventsInOrder)
{
    Show();
    Fill({ 0, 1, 0, 0 });
    // A left press reports reason 1 and a right press reason 3. The third value is 1 only when the
    // current node is pressed again with NotifyReselect set; without it, no current event fires at
    // all.
    const struct {
        const char* name;
        int32_t current;
        int32_t notifyReselect;
        PressButton button;
        int32_t node;
        Events expected;
    } cases[] = {
        { "left on another node", 0, 0, PressButton::Left, 2, { "current(2,1,0)", "clicked(2)" } },
        { "left on the current node", 2, 0, PressButton::Left, 2, { "clicked(2)" } },
        { "left on the current node, reselect", 2, 1, PressButton::Left, 2, { "current(2,1,1)", "clicked(2)" } },
        { "right click", 0, 0, PressButton::Right, 3, { "current(3,3,0)", "rightClicked()" } },
    };
    for (const auto& c : cases) {
        box.CurrentIndex = c.current;
        box.NotifyReselect = c.notifyReselect;
        box.Relayout(-1);
        // Clears what the setup reported, so only the press's events are compared.
        TakeEvents();
        Press(c.node, c.button);
        EXPECT_EQ(TakeEvents(), c.expected) << c.name;
        EXPECT_EQ(box.CurrentIndex, c.node) << c.name;
    }
}

TEST_F(TreeBoxInteraction, ButtonsAndCheckBoxesAskFirstAndHonourVetoes)
{
    box.ShowCheckBoxes = 1;
    Show();
    Fill({ 0, 1, 0 });
    const int32_t y = RowY(0);
    // Middle of row 0's check box: its left x plus half the button size.
    const int32_t checkX = box.RowCheckX()[0] + box.ButtonSize() / 2;
    // Cases run in sequence on node 0. A vetoed expanding event leaves expand state 0, while an
    // allowed one gives 2 and fires buttonClicked. Each allowed check box click toggles the check,
    // 0 to 1 and back.
    const struct {
        const char* name;
        int32_t x;
        int32_t veto;
        Events expected;
        int32_t expand;
        int32_t check;
    } cases[] = {
        { "button vetoed", ButtonX(0), 1, { "expanding(0)" }, 0, 0 },
        { "button", ButtonX(0), 0, { "expanding(0)", "buttonClicked(0)" }, 2, 0 },
        { "check box vetoed", checkX, 1, { "checking(0)" }, 2, 0 },
        { "check box", checkX, 0, { "checking(0)", "checked(0)" }, 2, 1 },
        { "check box again", checkX, 0, { "checking(0)", "checked(0)" }, 2, 0 },
    };
    for (const auto& c : cases) {
        expandVeto = checkVeto = c.veto;
        box.OnMouseDown(PressButton::Left, c.x, y);
        EXPECT_EQ(TakeEvents(), c.expected) << c.name;
        LocationHint hint;
        EXPECT_EQ(box.GetExpandState(0, hint), c.expand) << c.name;
        EXPECT_EQ(box.GetCheckState(0, hint), c.check) << c.name;
    }
    // Pressing buttons and check boxes never makes a node current.
    EXPECT_EQ(box.CurrentIndex, -1);
}

TEST_F(TreeBoxInteraction, AClickBesideTheLabelsReportsMinusOne)
{
    Show();
    Fill({ 0, 0 });
    box.CurrentIndex = 1;
    // x 390 lies right of the short labels but inside the 400-wide box, so the press hits no node.
    box.OnMouseDown(PressButton::Left, 390, RowY(0));
    EXPECT_EQ(TakeEvents(), (Events { "clicked(-1)" }));
    EXPECT_EQ(box.CurrentIndex, 1);
    // With ClearSelectionOnEmptyClick set, a click below the rows also clears the current node,
    // reported with reason 1.
    box.ClearSelectionOnEmptyClick = 1;
    box.OnMouseDown(PressButton::Left, 390, 290);
    EXPECT_EQ(TakeEvents(), (Events { "clicked(-1)", "current(-1,1,0)" }));
    EXPECT_EQ(box.CurrentIndex, -1);
}

TEST_F(TreeBoxInteraction, UpAndDownWrapAroundTheVisibleRows)
{
    Show();
    Fill({ 0, 1, 0, 0 });
    // Visible nodes are 0, 2 and 3, since node 1 is a collapsed child. Down from 3 wraps to 0 and
    // Up from 0 wraps to 3; with no current node, Up gives 3 and Down gives 2.
    const struct {
        int32_t current;
        int32_t key;
        int32_t selected;
    } cases[] = {
        { -1, kUp, 3 }, { -1, kDown, 2 }, { 0, kDown, 2 }, { 3, kDown, 0 }, { 0, kUp, 3 }, { 2, kUp, 0 },
    };
    for (const auto& c : cases) {
        box.CurrentIndex = c.current;
        TakeEvents();
        box.OnKeyDown(c.key, 0);
        EXPECT_EQ(box.CurrentIndex, c.selected) << c.current << " " << c.key;
        // A keyboard move reports reason 2, just before the key event.
        const std::string current = "current(" + std::to_string(c.selected) + ",2,0)";
        EXPECT_EQ(TakeEvents(), (Events { current, "key(" + std::to_string(c.key) + ",0)" }));
    }
    EXPECT_EQ(box.SelectReason, SelectCause::Program);
}

TEST_F(TreeBoxInteraction, ArrowKeysOnAnEmptyTreeDoNothingAtAll)
{
    Show();
    box.OnKeyDown(kUp, 0);
    box.OnKeyDown(kDown, 0);
    // On an empty tree Up and Down fire nothing, not even a key event, while Left still reports
    // its key.
    EXPECT_TRUE(TakeEvents().empty());
    box.OnKeyDown(kLeft, 0);
    EXPECT_EQ(TakeEvents(), (Events { "key(37,0)" }));
}

TEST_F(TreeBoxInteraction, LeftAndRightKeepTheBoldBit)
{
    Show();
    box.AutoRedraw = 0;
    // Appended with expand value 1. Right then gives 3 and Left returns 1, so that bit survives
    // while expanding adds and removes the other.
    box.AppendItem(u"bold", -1, 0, 1, 0);
    box.AppendItem(u"child", -1, 0, 0, 1);
    box.AutoRedraw = 1;
    box.Relayout(-1);
    box.CurrentIndex = 0;
    LocationHint hint;
    box.OnKeyDown(kRight, 0);
    EXPECT_EQ(box.GetExpandState(0, hint), 3);
    EXPECT_EQ(box.VisibleCount(), 2);
    box.OnKeyDown(kLeft, 0);
    EXPECT_EQ(box.GetExpandState(0, hint), 1);
    EXPECT_EQ(box.VisibleCount(), 1);
    EXPECT_EQ(TakeEvents(), (Events { "expanding(0)", "key(39,0)", "expanding(0)", "key(37,0)" }));
    expandVeto = 1;
    box.OnKeyDown(kRight, 0);
    // A vetoed expanding event leaves the state at 1 and the child hidden.
    EXPECT_EQ(box.GetExpandState(0, hint), 1);
}

TEST_F(TreeBoxInteraction, DoubleClickTogglesAndNeverEdits)
{
    box.ClickToEdit = 1;
    Show();
    Fill({ 0, 1 });
    box.CurrentIndex = 0;
    box.Relayout(-1);
    TakeEvents();
    // Down, up, double click, up: the Windows order of a double click.
    Press(0);
    box.OnLeftButtonUp(LabelX(0), RowY(0));
    box.OnDoubleClick(LabelX(0));
    box.OnLeftButtonUp(LabelX(0), RowY(0));
    // 500 ms is well past the 200 ms edit delay, so no edit is merely pending.
    clock.Advance(500);
    EXPECT_FALSE(box.IsEditing());
    LocationHint hint;
    // State 2 and a single expanding event: the double click expanded node 0 once.
    EXPECT_EQ(box.GetExpandState(0, hint), 2);
    EXPECT_EQ(TakeEvents(), (Events { "clicked(0)", "expanding(0)" }));
}

TEST_F(TreeBoxInteraction, ASecondClickOnTheCurrentLabelEditsAfterTheDelay)
{
    box.ClickToEdit = 1;
    Show();
    Fill({ 0, 0 });
    box.CurrentIndex = 1;
    box.Relayout(-1);
    Press(1);
    box.OnLeftButtonUp(LabelX(1), RowY(1));
    // The edit opens exactly 200 ms after the release: 199 ms is not enough, one more is.
    clock.Advance(199);
    EXPECT_FALSE(box.IsEditing());
    clock.Advance(1);
    EXPECT_TRUE(box.IsEditing());
    EXPECT_EQ(box.LabelEdit().Text(), Label(1));
    // A release on another row disarms.
    box.CommitLabelEdit();
    Press(1);
    box.OnLeftButtonUp(LabelX(0), RowY(0));
    EXPECT_FALSE(box.EditArmed());
    clock.Advance(500);
    EXPECT_FALSE(box.IsEditing());
}

TEST_F(TreeBoxInteraction, F2EditsAndTheOwnerMayRefuseTheText)
{
    Show();
    Fill({ 0, 0 });
    box.CurrentIndex = 1;
    TakeEvents();
    box.OnKeyDown(kF2, 0);
    ASSERT_TRUE(box.IsEditing());
    // beforeEdit fires before the key event for F2.
    EXPECT_EQ(TakeEvents(), (Events { "beforeEdit(1)", "key(113,0)" }));
    box.LabelEdit().SetText(u"新名称");
    renameVeto = 1;
    // A nonzero return from the edited handler keeps the old label.
    box.CommitLabelEdit();
    LocationHint hint;
    EXPECT_EQ(box.GetItemText(1, hint), Label(1));
    renameVeto = 0;
    box.OnKeyDown(kF2, 0);
    box.LabelEdit().SetText(u"新名称");
    box.CommitLabelEdit();
    EXPECT_FALSE(box.IsEditing());
    EXPECT_EQ(box.GetItemText(1, hint), CWString(u"新名称"));
    // A veto from beforeEdit keeps F2 from opening the editor.
    editVeto = 1;
    box.OnKeyDown(kF2, 0);
    EXPECT_FALSE(box.IsEditing());
}

TEST_F(TreeBoxInteraction, AnEditOverAChangedTreeOnlyCloses)
{
    Show();
    Fill({ 0, 0, 0 });
    box.CurrentIndex = 2;
    box.OnKeyDown(kF2, 0);
    ASSERT_TRUE(box.IsEditing());
    // A node arrives above the edited one: index 2 now names another node.
    TreeRecordBlock block;
    box.BuildRecord(block, u"new", -1, -1, 1);
    LocationHint hint;
    // After this change, committing only closes the editor: no event fires and no node takes the
    // text.
    box.ReplaceChildren(0, 2, block, hint);
    TakeEvents();
    box.LabelEdit().SetText(u"renamed");
    box.CommitLabelEdit();
    EXPECT_FALSE(box.IsEditing());
    EXPECT_TRUE(TakeEvents().empty());
    for (int32_t node = 0; node < box.NodeCount(); ++node)
        EXPECT_NE(box.GetItemText(node, hint), CWString(u"renamed"));
}

TEST_F(TreeBoxInteraction, ScrollingCommitsAnOpenEdit)
{
    Show(400, 200);
    Fill(std::vector<int32_t>(50, 0));
    box.CurrentIndex = 1;
    box.OnKeyDown(kF2, 0);
    ASSERT_TRUE(box.IsEditing());
    box.LabelEdit().SetText(u"改名");
    // Scrolling two notches down commits the pending text first, then moves the first node from 0
    // to 2.
    box.OnMouseWheel(-2);
    EXPECT_FALSE(box.IsEditing());
    LocationHint hint;
    EXPECT_EQ(box.GetItemText(1, hint), CWString(u"改名"));
    EXPECT_EQ(box.FirstNode(), 2);
}

TEST_F(TreeBoxInteraction, EnsureVisibleExpandsAncestorsAndPutsTheNodeOnTheBottomRow)
{
    Show(400, 200);
    // 30 top-level nodes, then a chain 30 > 31 > 32 > 33, all collapsed.
    std::vector<int32_t> levels(30, 0);
    levels.insert(levels.end(), { 0, 1, 2, 3 });
    Fill(levels);
    box.SetCurrentIndex(33);
    LocationHint hint;
    for (int32_t ancestor : { 30, 31, 32 })
        EXPECT_EQ(box.GetExpandState(ancestor, hint), 2) << ancestor;
    // Rows that fit in 200 pixels; the chosen node ends on the last of them.
    const int32_t onScreen = 200 / box.Metrics().Pitch();
    ASSERT_GE(RowOf(33), 0);
    EXPECT_EQ(RowOf(33), onScreen - 1);
    // A selection made by SetCurrentIndex reports reason 0.
    EXPECT_EQ(TakeEvents().back(), "current(33,0,0)");
}

TEST_F(TreeBoxInteraction, TheWheelMovesOneRowPerNotch)
{
    Show(400, 200);
    Fill(std::vector<int32_t>(50, 0));
    box.OnMouseWheel(1);
    EXPECT_EQ(box.VScrollBar().Position(), 1);
    EXPECT_EQ(box.FirstNode(), 0);
    // Negative values scroll down: -3 moves the first node from 0 to 3.
    box.OnMouseWheel(-3);
    EXPECT_EQ(box.FirstNode(), 3);
    // A notch turned over the canvas, as the desktop reports it.
    InputEvents::Wheel(box.Canvas(), -1, LabelX(0), RowY(0));
    EXPECT_EQ(box.FirstNode(), 4);
    EXPECT_EQ(box.VScrollBar().Position(), 5);
}

// The keys are handled on the canvas; the frame beneath it never gets them.
TEST_F(TreeBoxInteraction, AClickAndTheFocusGivenToTheBoxBothLetTheKeysReachTheTree)
{
    Show();
    Fill({ 0, 0, 0 });
    // Activating the form gives focusWidget a widget to send real key presses to.
    QApplication::setActiveWindow(form.Widget());
    const struct {
        const char* name;
        std::function<void()> takeFocus;
    } cases[] = {
        { "a click on a label",
            [&] { QTest::mouseClick(box.Canvas().Widget(), Qt::LeftButton, {}, QPoint(LabelX(0), RowY(0))); } },
        { "the owner focuses the tree box", [&] {
             box.SetCurrentIndex(0);
             box.SetFocus();
         } },
    };
    for (const auto& c : cases) {
        // Each case starts with no current node and no focused widget.
        box.SetCurrentIndex(-1);
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        c.takeFocus();
        EXPECT_EQ(box.GetCurrentIndex(), 0) << c.name;
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << c.name;
        // Down goes to whichever widget holds the focus; the tree must then move from node 0 to
        // node 1.
        QTest::keyClick(focused, Qt::Key_Down);
        EXPECT_EQ(box.GetCurrentIndex(), 1) << c.name;
    }
}

TEST_F(TreeBoxInteraction, MovingOntoALabelReportsTheHotNodeOnce)
{
    Show();
    Fill({ 0, 0 });
    // Entering label 1 reports hot(1) and moving within it reports nothing more. Moving off to x
    // 390 clears the hot node without an event, and entering again reports hot(1) once more.
    box.OnMouseMove(LabelX(1), RowY(1));
    box.OnMouseMove(LabelX(1) - 1, RowY(1));
    box.OnMouseMove(390, RowY(1));
    EXPECT_EQ(box.HotIndex(), -1);
    box.OnMouseMove(LabelX(1), RowY(1));
    EXPECT_EQ(TakeEvents(), (Events { "hot(1)", "hot(1)" }));
}

TEST_F(TreeBoxInteraction, ADropOfThreePathsFiresOnce)
{
    Show();
    std::vector<rg_WenBenShuZuLei> drops;
    box.PathsDroppedEvent.Bind(target, 0, [&drops](rg_TavenorShuXingKuang&, int32_t, const rg_WenBenShuZuLei& paths) {
        drops.push_back(paths);
        return 0;
    });
    // Each path arrives as its own FilesDropped call carrying the count 3 and its index; the box
    // gathers them and fires PathsDroppedEvent once per full set.
    const CWString paths[] = { u"/tmp/a", u"/tmp/文件夹", u"/tmp/c.txt" };
    for (int32_t round = 0; round < 2; ++round) {
        for (int32_t i = 0; i < 3; ++i)
            box.FileDrop.FilesDropped.Fire(box.FileDrop, 3, i, paths[i], CWString());
    }
    ASSERT_EQ(drops.size(), 2u);
    for (const auto& drop : drops)
        EXPECT_EQ(drop.Items(), std::vector<CWString>(std::begin(paths), std::end(paths)));
}

TEST_F(TreeBoxInteraction, ANewTreeBoxPaintsNothingUntilShown)
{
    // Filling before Show paints no rows and runs no paint pass.
    Fill({ 0, 0 });
    EXPECT_TRUE(box.RowNodes().empty());
    EXPECT_EQ(box.PaintPasses(), 0);
    Show();
    EXPECT_EQ(box.RowNodes().size(), 2u);
}

}
