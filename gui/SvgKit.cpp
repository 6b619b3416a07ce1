#include "gui/SvgKit.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <stb/stb_image_write.h>

#include <vector>

namespace {

// The most an image may take, as Qt's image readers allow: a size typed by
// mistake must not take the machine's memory.
constexpr int64_t kMaxImageBytes = 256LL * 1024 * 1024;
// TGA keeps each side in a 16-bit field of its header.
constexpr int32_t kMaxTgaSide = 65535;

// Divides rather than multiplies: the product of two large sides leaves the 64-bit range.
bool SizeFits(int32_t width, int32_t height, SvgImageFormat format)
{
    if (width <= 0 || height <= 0 || width > kMaxImageBytes / 4 / height)
        return false;
    return format != SvgImageFormat::Tga || (width <= kMaxTgaSide && height <= kMaxTgaSide);
}

QColor BackgroundColour(uint32_t background)
{
    if (background == 0)
        return Qt::transparent;
    return QColor(static_cast<int>(background & 0xFF), static_cast<int>((background >> 8) & 0xFF),
        static_cast<int>((background >> 16) & 0xFF));
}

// A null image when the SVG does not load or the size cannot be held.
QImage Draw(const CByteBuffer& svg, int32_t width, int32_t height, uint32_t background)
{
    const auto data = QByteArray::fromRawData(reinterpret_cast<const char*>(svg.Data()), svg.Size());
    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(BackgroundColour(background));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

void AppendEncoded(void* context, void* data, int size)
{
    static_cast<CByteBuffer*>(context)->Append(data, static_cast<size_t>(size));
}

// Rows packed top to bottom, `channels` bytes a pixel: R, G, B and, with 4, straight alpha.
std::vector<uint8_t> PackedPixels(const QImage& image, int channels)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(rgba.width()) * static_cast<size_t>(rgba.height()) * channels);
    for (int y = 0; y < rgba.height(); ++y) {
        const uint8_t* row = rgba.constScanLine(y);
        if (channels == 4) {
            pixels.insert(pixels.end(), row, row + 4 * static_cast<size_t>(rgba.width()));
            continue;
        }
        for (int x = 0; x < rgba.width(); ++x)
            pixels.insert(pixels.end(), row + 4 * x, row + 4 * x + channels);
    }
    return pixels;
}

CByteBuffer Encode(const QImage& image, SvgImageFormat format, bool opaque)
{
    // An opaque bitmap needs no alpha: 24-bit BMP is what every reader takes.
    const int channels = format == SvgImageFormat::Bmp && opaque ? 3 : 4;
    const std::vector<uint8_t> pixels = PackedPixels(image, channels);
    CByteBuffer out;
    const int w = image.width();
    const int h = image.height();
    int written = 0;
    switch (format) {
    case SvgImageFormat::Bmp:
        written = stbi_write_bmp_to_func(AppendEncoded, &out, w, h, channels, pixels.data());
        break;
    case SvgImageFormat::Tga:
        written = stbi_write_tga_to_func(AppendEncoded, &out, w, h, channels, pixels.data());
        break;
    default:
        written = stbi_write_png_to_func(AppendEncoded, &out, w, h, channels, pixels.data(), w * channels);
        break;
    }
    // Half an image must never pass for a whole one.
    if (written == 0)
        out.Clear();
    return out;
}

}

CByteBuffer rg_SVGHuiZhiLei::RenderToImageData(const CByteBuffer& svg, int32_t width, int32_t height,
    uint32_t background, SvgImageFormat format)
{
    if (svg.IsEmpty() || !SizeFits(width, height, format))
        return CByteBuffer();
    const QImage image = Draw(svg, width, height, background);
    if (image.isNull())
        return CByteBuffer();
    return Encode(image, format, background != 0);
}
