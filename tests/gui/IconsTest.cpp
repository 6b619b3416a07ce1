/*
 * Checks that each icon resource renders through the SVG kit at 16, 24 and 48 pixels, and that
 * resource 518 decodes to a fully transparent 100 by 100 image.
 */
#include "platform/Resources.h"
#include "gui/SvgKit.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kIcons[] = { 500, 501, 502, 503, 504, 505, 506, 507, 508, 511, 512, 513, 514, 515, 516, 517, 519 };

QImage Decode(const CByteBuffer& encoded)
{
    return QImage::fromData(encoded.Data(), encoded.Size()).convertToFormat(QImage::Format_ARGB32);
}

// Counts the pixels whose alpha is not zero, that is, anything the renderer drew.
int DrawnPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    return count;
}

}

// Every icon draws something at the sizes the buttons ask for; the sheet of
// them all is kept beside the test as an artefact to look at.
TEST(Icons, EveryIconDrawsAtButtonSizes)
{
    const int sizes[] = { 16, 24, 48 };
    // There is one 52-pixel cell per icon and size, one column per icon and one row per size, so a
    // 48-pixel icon drawn at a 2-pixel offset still leaves a margin.
    QImage sheet(static_cast<int>(std::size(kIcons)) * 52, 52 * 3, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int column = 0;
    for (int32_t id : kIcons) {
        CByteBuffer svg;
        ASSERT_EQ(LoadResourceData(id, svg), 1) << id;
        for (int row = 0; row < 3; ++row) {
            const int size = sizes[row];
            const QImage icon = Decode(rg_SVGHuiZhiLei::RenderToImageData(svg, size, size, 0, SvgImageFormat::Png));
            ASSERT_EQ(icon.size(), QSize(size, size)) << id;
            // An icon must cover more than a tenth of its area, 25 pixels at size 16, so an empty
            // or nearly empty render fails.
            EXPECT_GT(DrawnPixels(icon), size * size / 10) << id << " at " << size;
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << id << ": a corner stays transparent";
            painter.drawImage(column * 52 + 2, row * 52 + 2, icon);
        }
        ++column;
    }
    painter.end();
    sheet.save(QCoreApplication::applicationDirPath() + u"/icons.png"_qs);
}

TEST(Icons, TheMarkCanvasIsATransparentSquareOf100)
{
    CByteBuffer png;
    ASSERT_EQ(LoadResourceData(518, png), 1);
    const QImage canvas = Decode(png);
    ASSERT_EQ(canvas.size(), QSize(100, 100));
    EXPECT_EQ(DrawnPixels(canvas), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(50, 50)), 0);
}
