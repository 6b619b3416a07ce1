/*
 * Tests rg_painter drawing on a board with no window. Covers rectangles and lines that leave out
 * their far pixels, pen styles, text kept inside its measured box, pictures with a transparent
 * colour or stretching, copying between boards, and resizing.
 */
#include "gui/Painter.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

// A 20 x 20 white board without a window: drawing needs none.
struct Board : rg_painter {
    Board()
    {
        Move(0, 0, 20, 20);
        SetBackColor(kWhite);
    }

    int32_t CountInRow(int32_t y, uint32_t colour) const
    {
        int32_t count = 0;
        for (int32_t x = 0; x < GetClientWidth(); ++x)
            count += PixelAt(x, y) == colour ? 1 : 0;
        return count;
    }
};

}

TEST(Painter, RectangleLeavesOutRightAndBottomEdge)
{
    Board board;
    board.SetPenColour(kRed);
    board.SetBrushColour(kBlue);
    board.DrawRect(0, 0, 10, 10);
    EXPECT_EQ(board.PixelAt(0, 0), kRed);
    EXPECT_EQ(board.PixelAt(9, 9), kRed);
    EXPECT_EQ(board.PixelAt(9, 0), kRed);
    EXPECT_EQ(board.PixelAt(5, 5), kBlue);
    EXPECT_EQ(board.PixelAt(10, 5), kWhite);
    EXPECT_EQ(board.PixelAt(5, 10), kWhite);
    // Row 5 has pen pixels at x 0 and 9 and brush pixels at 1 to 8, ten in all; x 10 is outside.
    EXPECT_EQ(board.CountInRow(5, kBlue) + board.CountInRow(5, kRed), 10);

    board.SetBrushStyle(BrushStyle::Hollow);
    board.SetPenColour(0);
    // With a hollow brush only the border is drawn, from 12 to 15 on each axis, leaving the inside
    // at 13 white and 16 outside.
    board.DrawRect(12, 12, 16, 16);
    EXPECT_EQ(board.PixelAt(13, 13), kWhite);
    EXPECT_EQ(board.PixelAt(15, 15), 0u);
    EXPECT_EQ(board.PixelAt(16, 16), kWhite);
}

TEST(Painter, LinesLeaveTheirEndPoint)
{
    struct Case {
        int32_t x1, y1, x2, y2;
        int32_t lastX, lastY;
    };
    // The last pixel drawn is one step short of the end point in the line's own direction, so the
    // line from 10,10 to 2,2 ends at 3,3.
    const Case cases[] = {
        { 0, 3, 10, 3, 9, 3 },
        { 4, 0, 4, 8, 4, 7 },
        { 10, 10, 2, 2, 3, 3 },
    };
    for (const Case& c : cases) {
        Board board;
        board.SetPenColour(kRed);
        board.DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(board.PixelAt(c.x1, c.y1), kRed);
        EXPECT_EQ(board.PixelAt(c.lastX, c.lastY), kRed);
        EXPECT_EQ(board.PixelAt(c.x2, c.y2), kWhite);
    }
}

TEST(Painter, DottedPenLeavesGapsAndNullPenDrawsNothing)
{
    Board board;
    board.SetPenStyle(PenStyle::Dot);
    board.DrawLine(0, 0, 0, 20);
    int32_t drawn = 0;
    for (int32_t y = 0; y < 20; ++y)
        drawn += board.PixelAt(0, y) == 0 ? 1 : 0;
    EXPECT_GT(drawn, 5);
    EXPECT_LT(drawn, 15);
    board.SetPenStyle(PenStyle::None);
    board.DrawLine(5, 0, 5, 20);
    EXPECT_EQ(board.PixelAt(5, 3), kWhite);
}

TEST(Painter, TextIsDrawnWithinItsMeasuredBox)
{
    rg_painter board;
    board.Move(0, 0, 200, 60);
    board.SetBackColor(kWhite);
    board.SetTextColour(kRed);
    const TextExtent extent = board.MeasureText(u"开始聚合");
    EXPECT_GT(extent.width, 40);
    EXPECT_GT(extent.height, 12);
    board.PrintText(10, 10, u"开始聚合");
    int32_t inside = 0;
    int32_t outside = 0;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            if (board.PixelAt(x, y) == kWhite)
                continue;
            const bool within = x >= 10 && x < 10 + extent.width && y >= 10 && y < 10 + extent.height;
            ++(within ? inside : outside);
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST(Painter, PictureWithTransparentColourAndCopy)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    image.setPixel(1, 1, qRgb(0, 0, 255));
    const rg_WeiTuDuiXiangLei picture(image);
    Board board;
    board.SetBackColor(kRed);
    // A negated colour as the last argument leaves pixels of that colour undrawn, so 2,2 shows the
    // red background while image pixel 1,1 lands blue at 3,3. Width and height 0 keep the image's
    // own size.
    board.DrawPicture(picture, 2, 2, 0, 0, -static_cast<int32_t>(kWhite));
    EXPECT_EQ(board.PixelAt(2, 2), kRed);
    EXPECT_EQ(board.PixelAt(3, 3), kBlue);
    // Stretched to 8 by 8, each image pixel covers 2 by 2, so pixel 1,1 fills 12 to 13; with 1 as
    // the last argument, white is drawn.
    board.DrawPicture(picture, 10, 10, 8, 8, 1);
    EXPECT_EQ(board.PixelAt(10, 10), kWhite);
    EXPECT_EQ(board.PixelAt(13, 13), kBlue);

    Board copy;
    copy.CopyArea(board, 0, 0, 20, 20);
    EXPECT_EQ(copy.PixelAt(3, 3), kBlue);
    // Clear fills the board with its red back colour, while the copy keeps its own pixels; the
    // next CopyArea puts a 2 by 2 block of the cleared board at 5,5.
    board.Clear();
    EXPECT_EQ(copy.PixelAt(3, 3), kBlue);
    copy.CopyArea(board, 5, 5, 2, 2, 0, 0);
    EXPECT_EQ(copy.PixelAt(5, 5), kRed);
}

TEST(Painter, ResizeKeepsWhatWasDrawn)
{
    Board board;
    board.SetPenColour(kRed);
    board.DrawLine(0, 0, 5, 0);
    // Growing to 40 by 30 keeps the old pixels and fills the new area with the white back colour.
    board.Move(0, 0, 40, 30);
    EXPECT_EQ(board.PixelAt(2, 0), kRed);
    EXPECT_EQ(board.PixelAt(35, 25), kWhite);
}
