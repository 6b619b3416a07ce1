/*
 * Paint tests for the fixture's tree box. Each test shows the box and fills it, either with a list
 * of row levels through Fill or with AppendItem. It then relays the box out and checks the layout
 * arrays (RowNodes, RowButtonX, RowLabelRight) or single pixels of Canvas(). Pixel positions are
 * built from the same Metrics() helpers and ButtonSize the box lays out with, so the checks hold
 * whatever the font or scale. Batches of edits run with AutoRedraw at 0, and one Relayout(-1)
 * follows. The resize test drives the fixture's clock and mouse buttons instead of real time.
 */
#include "gui/DpiScale.h"
#include "tests/tree/box/TreeBoxFixture.h"
#include "text/TextFunctions.h"

#include <QBuffer>
#include <QImage>

namespace {

// Colours compared with Canvas().PixelAt, which carries no alpha and reads white as 0xFFFFFF; the
// image test shows a red fill reading back as 0x0000FF.
constexpr uint32_t kHighlight = 0xC06000;
constexpr uint32_t kLine = 0xC0C0C0;

using TreeBoxPaint = TreeBoxFixture;

// Each scale gets its own Relayout(-1) before ButtonSize is read; the expected sizes 15, 19 and 23
// are all odd.
TEST_F(TreeBoxPaint, ButtonSizeIsOddAtEveryScale)
{
    Show();
    const struct {
        double scale;
        int32_t size;
    } cases[] = { { 1.0, 15 }, { 1.25, 19 }, { 1.5, 23 } };
    for (const auto& c : cases) {
        ScopedDpiScaleFactor scale(c.scale);
        box.Relayout(-1);
        EXPECT_EQ(box.ButtonSize(), c.size) << c.scale;
    }
}

// With a pitch of 22 and a view 100 high, 100 / 22 is about 4.5, which rounds up to 5 page rows.
// Four rows leave the bar hidden, and the fifth brings it.
TEST_F(TreeBoxPaint, PageRowsRoundUpAndTheBarComesWithTheFifthRow)
{
    box.FontSize = 8;
    box.ItemHeight = 19;
    Show(300, 100);
    ASSERT_EQ(box.Metrics().Pitch(), 22);
    EXPECT_EQ(box.PageRows(), 5);
    Fill({ 0, 0, 0, 0 });
    EXPECT_FALSE(box.VScrollShown());
    LocationHint hint;
    box.InsertItem(-1, u"n4", -1, -1, 0, hint);
    EXPECT_TRUE(box.VScrollShown());
    EXPECT_TRUE(box.VScrollBar().IsVisible());
    // Written as rows minus page rows plus two: 5 rows against 5 page rows gives a maximum of 2.
    EXPECT_EQ(box.VScrollBar().maximum, 5 - 5 + 2);
}

TEST_F(TreeBoxPaint, AnEmptyTreePaintsABlankPage)
{
    Show();
    EXPECT_EQ(box.FirstNode(), 0);
    EXPECT_TRUE(box.RowNodes().empty());
    EXPECT_FALSE(box.VScrollShown());
    EXPECT_FALSE(box.HScrollShown());
    // Point (50, 50) lies on the page, which is painted white even with no rows.
    EXPECT_EQ(box.Canvas().PixelAt(50, 50), 0xFFFFFFu);
}

TEST_F(TreeBoxPaint, LongLabelsAreCutAndLineBreaksLeftOut)
{
    Show();
    box.AutoRedraw = 0;
    // 1001 characters, one over the 1000 that are kept.
    box.AppendItem(CWString(1001, u'x'), -1, 0, 0, 0);
    box.AppendItem(u"a\r\nb", -1, 0, 0, 0);
    box.AutoRedraw = 1;
    box.Relayout(-1);
    // Measures with the back buffer's font, so expected widths match what was painted.
    const auto width = [this](const CWString& text) { return box.BackBuffer().MeasureText(text).width; };
    // The cut label is the first 1000 characters plus "..", and its full text up to the cut
    // becomes the tooltip. The line break in row 1 is dropped, leaving "ab", with no tooltip.
    EXPECT_EQ(box.RowLabelRight()[0] - box.Metrics().LabelX(0), width(CWString(1000, u'x') + u".."));
    EXPECT_EQ(box.RowLabelRight()[1] - box.Metrics().LabelX(0), width(u"ab"));
    EXPECT_EQ(box.RowTooltip(0), CWString(1000, u'x'));
    EXPECT_EQ(box.RowTooltip(1), CWString());
}

TEST_F(TreeBoxPaint, CollapsedNodesShowAPlusExpandedAMinusLeavesNoButton)
{
    Show();
    // Nodes 0 and 2 each have one child (1 and 3), and node 4 is a leaf. Expanding node 2 gives
    // rows 0, 2, 3 and 4.
    Fill({ 0, 1, 0, 1, 0 });
    LocationHint hint;
    box.SetExpanded(2, true, false, hint);
    ASSERT_EQ(box.RowNodes(), (std::vector<int32_t> { 0, 2, 3, 4 }));
    // Row 3 is node 4, which has no children, so no button position is stored.
    EXPECT_EQ(box.RowButtonX()[3], rg_TavenorShuXingKuang::kNoPosition);
    // Offset from the button's left or top edge to its centre stroke, less 2; with a 15-pixel
    // button, half is 5 and the strokes cross at offset 7.
    const int32_t half = (box.ButtonSize() - 4) / 2;
    for (int32_t row : { 0, 1 }) {
        // b is the button's top: the row top plus the offset that centres the button in the row.
        const int32_t b = box.Metrics().RowTop(row) + box.Metrics().CentringOffset(box.ButtonSize());
        const int32_t x = box.RowButtonX()[static_cast<size_t>(row)];
        // The vertical stroke of the plus, below the horizontal one.
        EXPECT_EQ(box.Canvas().PixelAt(x + half + 2, b + 5), row == 0 ? 0u : 0xFFFFFFu) << row;
        // The horizontal stroke sits at offset half + 2 in both rows, because plus and minus share
        // it.
        EXPECT_EQ(box.Canvas().PixelAt(x + 5, b + half + 2), 0u) << row;
    }
}

TEST_F(TreeBoxPaint, LinesRunToThePageEdgesForSiblingsOffThePage)
{
    Show(400, 200);
    std::vector<int32_t> levels { 0 };
    // Node 0 with 60 children, so node 20 has siblings both above and below the page.
    levels.insert(levels.end(), 60, 1);
    Fill(levels, 2);
    box.WaitForIndexTables();
    box.Relayout(20);
    ASSERT_EQ(box.RowNodes().front(), 20);
    // The connecting line of level-1 rows lies one margin left of their indent.
    const int32_t x = box.Metrics().RowLeft(1) - box.Metrics().margin;
    // Both the first and the last pixel row carry the line, since siblings exist off the page both
    // ways.
    EXPECT_EQ(box.Canvas().PixelAt(x, 0), kLine);
    EXPECT_EQ(box.Canvas().PixelAt(x, box.Canvas().GetHeight() - 1), kLine);
    // No line leaves the page for a top-level node.
    const int32_t topX = box.Metrics().RowLeft(0) - box.Metrics().margin;
    EXPECT_NE(box.Canvas().PixelAt(topX, 1), kLine);
}

TEST_F(TreeBoxPaint, AncestorWithASiblingBelowDrawsALineOverTheWholeHeight)
{
    Show(400, 120);
    // 0 (1 (2 ... 40 children of 1)) then 42, a sibling of 1.
    std::vector<int32_t> levels { 0, 1 };
    levels.insert(levels.end(), 40, 2);
    levels.push_back(1);
    // Waits for the index tables before laying out from node 10, where only level-2 rows are
    // visible.
    Fill(levels, 2);
    box.WaitForIndexTables();
    box.Relayout(10);
    ASSERT_TRUE(box.IsParentTableValid());
    // Column of node 1's line. It runs through the whole height because node 42, its sibling,
    // still follows below the page.
    const int32_t x = (box.Metrics().margin + box.ButtonSize()) * 1;
    // The top, middle and last pixel rows of the 120-pixel view.
    for (int32_t y : { 0, 60, 119 })
        EXPECT_EQ(box.Canvas().PixelAt(x, y), kLine) << y;
}

TEST_F(TreeBoxPaint, HighlightFollowsTheOptions)
{
    Show();
    Fill({ 0, 0 });
    box.CurrentIndex = 1;
    const struct {
        int32_t fullRow;
        int32_t disabled;
        uint32_t besideLabel;
        uint32_t rowStart;
    } cases[] = {
        { 0, 0, kHighlight, 0xFFFFFF },
        { 1, 0, kHighlight, kHighlight },
        { 0, 1, 0xECECEC, 0xECECEC },
        { 1, 1, kHighlight, kHighlight },
    };
    for (const auto& c : cases) {
        box.FullRowSelect = c.fullRow;
        box.DisabledLook = c.disabled;
        box.Relayout(-1);
        // Above the connecting line through the row's middle.
        const int32_t y = box.Metrics().RowTop(1) + 1;
        // The pixel just left of the label lies inside the highlight in every case.
        EXPECT_EQ(box.Canvas().PixelAt(box.Metrics().LabelX(0) - 1, y), c.besideLabel) << c.fullRow << c.disabled;
        EXPECT_EQ(box.Canvas().PixelAt(1, y), c.rowStart) << c.fullRow << c.disabled;
    }
}

TEST_F(TreeBoxPaint, TheHotNodeIsUnderlinedOnlyWithHotTrackingAndWhenNotCurrent)
{
    Show();
    Fill({ 0, 0 });
    const int32_t row = 0;
    // Inked pixels of the label's cell: an underline adds some.
    const auto underline = [this, row] {
        int32_t inked = 0;
        const int32_t top = box.Metrics().RowTop(row);
        for (int32_t y = top; y < top + box.RowHeight(); ++y) {
            for (int32_t x = box.Metrics().LabelX(0); x < box.RowLabelRight()[0]; ++x)
                inked += box.Canvas().PixelAt(x, y) != 0xFFFFFF ? 1 : 0;
        }
        return inked;
    };
    // Baseline count for row 0 before any hover.
    const int32_t plain = underline();
    box.OnMouseMove(LabelX(row), RowY(row));
    // Without HotTracking, hovering the label adds no ink.
    EXPECT_EQ(underline(), plain);
    box.HotTracking = 1;
    box.OnMouseMove(1, 1);
    box.OnMouseMove(LabelX(row), RowY(row));
    EXPECT_GT(underline(), plain);
    box.CurrentIndex = 0;
    box.Relayout(-1);
    EXPECT_EQ(box.HotIndex(), 0);
    // Once row 0 is current it stays the hot row, and the pixel left of its label is no longer
    // white.
    EXPECT_NE(box.Canvas().PixelAt(box.Metrics().LabelX(0) - 1, RowY(row)), 0xFFFFFFu);
}

TEST_F(TreeBoxPaint, WideLabelsShowTheHorizontalBarWithItsRange)
{
    Show(300, 200);
    box.AutoRedraw = 0;
    box.AppendItem(CWString(200, u'W'), -1, 0, 0, 0);
    box.AutoRedraw = 1;
    box.Relayout(-1);
    ASSERT_TRUE(box.HScrollShown());
    const int32_t view = 300;
    // The drawing is as wide as the label's right end plus one margin.
    EXPECT_EQ(box.CanvasWidth(), box.RowLabelRight()[0] + box.Metrics().margin);
    // One bar step per text height, rounded up, plus one. For example, a drawing 1300 wide, a view
    // of 300 and a text height of 20 give ceil(50) + 1 = 51.
    EXPECT_EQ(box.HScrollBar().maximum,
        CeilToInt(static_cast<double>(box.CanvasWidth() - view) / box.TextHeight(), 0) + 1);
    // The surfaces stay as wide as the view.
    EXPECT_EQ(box.BackBuffer().GetWidth(), view);
    // The last position puts the drawing's right edge at the view's.
    box.OnKeyDown(0x27, kAltModifier);
    // Redraw after SetPosition hands the new position to the box, which moves CanvasLeft.
    box.HScrollBar().SetPosition(box.HScrollBar().maximum);
    box.HScrollBar().Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    // At the last position the drawing is shifted left by its overflow, so CanvasLeft is negative.
    EXPECT_EQ(box.CanvasLeft(), view - box.CanvasWidth());
    // The label is painted shifted: its end now lies inside the view.
    const int32_t end = box.RowLabelRight()[0] + box.CanvasLeft();
    EXPECT_LT(end, view);
    // One pixel past the shifted label end, near the top of row 0, is blank.
    EXPECT_EQ(box.Canvas().PixelAt(end + 1, RowY(0) - box.RowHeight() / 2 + 1), 0xFFFFFFu);
}

TEST_F(TreeBoxPaint, WhenEverythingFitsTheTopNodeIsNodeZero)
{
    Show();
    Fill({ 0, 0, 0 });
    // Asks for node 2 at the top, but with three rows that all fit, the layout keeps node 0.
    box.Relayout(2);
    EXPECT_EQ(box.FirstNode(), 0);
    EXPECT_EQ(box.RowNodes().front(), 0);
    // Bar positions are one-based: position 1 is visible row 0, as the last check of the next test
    // also uses.
    EXPECT_EQ(box.VScrollBar().Position(), 1);
}

TEST_F(TreeBoxPaint, ARelayoutRequestedDuringAPaintGivesOneFurtherPass)
{
    Show(400, 200);
    Fill(std::vector<int32_t>(100, 0));
    box.VScrollBar().SetPosition(box.VScrollBar().maximum);
    box.VScrollBar().Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    const int32_t bottom = box.FirstNode();
    // More than half of the 100 rows lie above the page, so removing 50 forces the position to
    // clamp.
    ASSERT_GT(bottom, 50);
    // Removing half of the rows shrinks the bar's range; the bar clamps its
    // position and reports it from inside the paint.
    box.AutoRedraw = 0;
    LocationHint hint;
    TreeRecordBlock none;
    for (int32_t i = 0; i < 50; ++i)
        box.ReplaceChildren(0, 0, none, hint);
    box.AutoRedraw = 1;
    const int64_t before = box.PaintPasses();
    box.Relayout(-1);
    // The first paint triggers the clamp, and the clamp asks for a relayout. Exactly one more pass
    // follows, not a loop.
    EXPECT_EQ(box.PaintPasses() - before, 2);
    // After the clamp, the top node is the visible row at the clamped position, counted from one.
    EXPECT_EQ(box.FirstNode(), box.VisibleRowNode(box.VScrollBar().Position() - 1));
}

}

namespace {

// PNG bytes of an opaque red square, encoded in memory through Qt.
CByteBuffer RedSquarePng(int32_t side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QBuffer writes the PNG straight into bytes, which are copied into a CByteBuffer.
    image.save(&buffer, "PNG");
    CByteBuffer result;
    result.Append(bytes.constData(), static_cast<size_t>(bytes.size()));
    return result;
}

TEST_F(TreeBoxPaint, ImagesAreDrawnInTheirCellAndABadPictureEmptiesTheList)
{
    Show();
    const CByteBuffer png = RedSquarePng(16);
    // The first image gets index 0, and its side sets ImageSize.
    EXPECT_EQ(box.AddImage(&png), 0);
    EXPECT_EQ(box.ImageSize, 16);
    box.AutoRedraw = 0;
    box.AppendItem(u"图标", 0, 0, 0, 0);
    box.AutoRedraw = 1;
    box.Relayout(-1);
    // The centre of the 16-pixel image cell in row 0.
    const int32_t x = box.Metrics().ImageX(0) + 8;
    const int32_t y = box.Metrics().RowTop(0) + box.Metrics().CentringOffset(16) + 8;
    // Red reads back as 0x0000FF, so PixelAt puts the red channel in the low byte.
    EXPECT_EQ(box.Canvas().PixelAt(x, y), 0x0000FFu);
    CByteBuffer broken;
    broken.Append("not a picture", 13);
    // Bytes that do not decode return -1, clear every image and reset ImageSize to 0. The list
    // then takes the PNG again at index 0.
    EXPECT_EQ(box.AddImage(&broken), -1);
    EXPECT_EQ(box.Images.Count(), 0);
    EXPECT_EQ(box.ImageSize, 0);
    EXPECT_EQ(box.AddImage(&png), 0);
}

TEST_F(TreeBoxPaint, ResizingWithTheButtonHeldRelayoutsOnceAfterTheRelease)
{
    Show();
    Fill({ 0, 0 });
    input.SetButtons(MouseKeys::Left);
    const int64_t before = box.PaintPasses();
    box.Move(0, 0, 380, 280);
    box.Move(0, 0, 360, 260);
    // While the left button is held, neither move leads to a paint, even 200 ms later.
    clock.Advance(200);
    EXPECT_EQ(box.PaintPasses(), before);
    input.SetButtons(0);
    clock.Advance(50);
    // 50 ms after the release, exactly one pass runs, and no further one follows later.
    EXPECT_EQ(box.PaintPasses(), before + 1);
    clock.Advance(200);
    EXPECT_EQ(box.PaintPasses(), before + 1);
    // The canvas takes the height of the last Move.
    EXPECT_EQ(box.Canvas().GetHeight(), 260);
}

}
