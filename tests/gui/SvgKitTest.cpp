/*
 * Renders a fixed SVG through rg_SVGHuiZhiLei::RenderToImageData and checks the encoded result:
 * the pixel size, the corner fill, how far the stretched square reaches, the leading bytes of each
 * format, the TGA header fields, and the empty buffer returned for input that is refused. The
 * helpers wrap text as a CByteBuffer, decode PNG or BMP output back through Qt, and read the first
 * bytes as text.
 */
#include "gui/SvgKit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

// A red square in the middle of a 10 x 10 view box; the corners stay empty.
const std::string_view kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                 R"(<rect x="2" y="2" width="6" height="6" fill="#ff0000"/></svg>)";

CByteBuffer Bytes(std::string_view text)
{
    // Reinterprets the text's chars as unsigned bytes so they fit the CByteBuffer span
    // constructor.
    return CByteBuffer(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

QImage Decode(const CByteBuffer& encoded)
{
    // Converts to ARGB32 so that pixel() gives comparable QRgb values whatever the encoded format
    // held. An undecodable buffer gives a null image, whose size then fails the assertion.
    return QImage::fromData(encoded.Data(), encoded.Size()).convertToFormat(QImage::Format_ARGB32);
}

std::string_view Signature(const CByteBuffer& encoded, size_t size)
{
    // Clamps to the buffer's size, so a short or empty result compares as a shorter string instead
    // of being read past its end.
    return std::string_view(reinterpret_cast<const char*>(encoded.Data()), std::min<size_t>(size, encoded.Size()));
}

}

TEST(SvgKit, RendersAtExactlyTheSizeAskedTransparentOrOverTheBackground)
{
    struct Case {
        SvgImageFormat format;
        uint32_t background;
        QRgb corner;
    };
    // Background 0 leaves the corners transparent for both PNG and BMP. Any other value is read as
    // 0x00BBGGRR, so 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    const Case cases[] = {
        { SvgImageFormat::Png, 0, qRgba(0, 0, 0, 0) },
        { SvgImageFormat::Png, 0x00FF8000, qRgb(0x00, 0x80, 0xFF) }, // 0x00BBGGRR
        { SvgImageFormat::Bmp, 0x00FFFFFF, qRgb(0xFF, 0xFF, 0xFF) },
        { SvgImageFormat::Bmp, 0, qRgba(0, 0, 0, 0) },
    };
    for (const auto& c : cases) {
        const QImage image = Decode(rg_SVGHuiZhiLei::RenderToImageData(Bytes(kSquare), 40, 30, c.background, c.format));
        ASSERT_EQ(image.size(), QSize(40, 30)) << static_cast<int>(c.format);
        EXPECT_EQ(image.pixel(0, 0), c.corner) << static_cast<int>(c.format) << " " << c.background;
        // The view box scales by 4 across (10 to 40) and by 3 down (10 to 30), so the aspect is
        // not kept, and the centre (20, 15) falls inside the square.
        EXPECT_EQ(image.pixel(20, 15), qRgb(0xFF, 0, 0));
        // Stretched to the whole size: the square spans x 8..31 and y 6..23.
        EXPECT_EQ(image.pixel(9, 7), qRgb(0xFF, 0, 0));
        // The two probes sit one pixel inside opposite corners of the scaled square.
        EXPECT_EQ(image.pixel(30, 22), qRgb(0xFF, 0, 0));
    }
}

TEST(SvgKit, EachFormatHasItsOwnEncoding)
{
    const CByteBuffer svg = Bytes(kSquare);
    // Only the first four bytes of the PNG signature are compared; for BMP the two leading letters
    // are compared.
    EXPECT_EQ(Signature(rg_SVGHuiZhiLei::RenderToImageData(svg, 8, 8, 0, SvgImageFormat::Png), 4), "\x89PNG");
    EXPECT_EQ(Signature(rg_SVGHuiZhiLei::RenderToImageData(svg, 8, 8, 0xFFFFFF, SvgImageFormat::Bmp), 2), "BM");
    // A number that names no format is PNG.
    EXPECT_EQ(Signature(rg_SVGHuiZhiLei::RenderToImageData(svg, 8, 8, 0, static_cast<SvgImageFormat>(7)), 4), "\x89PNG");

    // A TGA header is 18 bytes long. Width and height are 16-bit little-endian fields at offsets
    // 12 and 14, so the 32-bit ReadInt is masked to its low half.
    const CByteBuffer tga = rg_SVGHuiZhiLei::RenderToImageData(svg, 9, 5, 0, SvgImageFormat::Tga);
    ASSERT_GE(tga.Size(), 18);
    EXPECT_EQ(tga.ReadInt(12) & 0xFFFF, 9); // width
    EXPECT_EQ(tga.ReadInt(14) & 0xFFFF, 5); // height
    EXPECT_EQ(tga.ByteAt(16), 32); // bits a pixel: alpha kept
}

TEST(SvgKit, NothingForABadSvgOrASizeOfZeroOrLess)
{
    const CByteBuffer svg = Bytes(kSquare);
    // Each refusal shows up only as an empty buffer, never as a partial image.
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(Bytes("not an svg <"), 8, 8, 0, SvgImageFormat::Png).IsEmpty());
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(CByteBuffer(), 8, 8, 0, SvgImageFormat::Png).IsEmpty());
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(svg, 0, 8, 0, SvgImageFormat::Png).IsEmpty());
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(svg, 8, -3, 0, SvgImageFormat::Bmp).IsEmpty());
    // More pixels than an image may hold.
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(svg, 100000, 100000, 0, SvgImageFormat::Png).IsEmpty());
    // Sides whose product of bytes leaves the 64-bit range.
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(svg, INT32_MAX, INT32_MAX, 0, SvgImageFormat::Png).IsEmpty());
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(svg, 1 << 30, 1 << 30, 0, SvgImageFormat::Bmp).IsEmpty());
}

TEST(SvgKit, TgaSidesBeyondItsSixteenBitFieldsGiveNothing)
{
    // Small enough in bytes for every format, too wide for the TGA header.
    const CByteBuffer svg = Bytes(kSquare);
    // 43 x 70000 is about three million pixels, small in bytes, yet 70000 and 65536 exceed 65535,
    // the largest side a 16-bit field holds. 65535 itself is accepted.
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(svg, 43, 70000, 0, SvgImageFormat::Tga).IsEmpty());
    EXPECT_TRUE(rg_SVGHuiZhiLei::RenderToImageData(svg, 65536, 2, 0, SvgImageFormat::Tga).IsEmpty());
    const CByteBuffer widest = rg_SVGHuiZhiLei::RenderToImageData(svg, 65535, 2, 0, SvgImageFormat::Tga);
    ASSERT_GE(widest.Size(), 18);
    EXPECT_EQ(widest.ReadInt(12) & 0xFFFF, 65535);
    // Other formats take such a side.
    EXPECT_EQ(Decode(rg_SVGHuiZhiLei::RenderToImageData(svg, 1, 70000, 0, SvgImageFormat::Png)).size(), QSize(1, 70000));
}
