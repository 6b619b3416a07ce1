/*
 * Encodes bitmaps as BMP bytes and brightens them pixel by pixel; both return an empty result for
 * an empty picture.
 */
#include "gui/BitmapUtility.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

namespace {

int ClampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

}

CByteBuffer rg_ZengJiangWeiTuLei::BitmapToBmpBytes(const rg_WeiTuDuiXiangLei& picture)
{
    if (picture.IsEmpty())
        return {};
    QByteArray encoded;
    QBuffer device(&encoded);
    device.open(QIODevice::WriteOnly);
    // RGB888 drops alpha so the file has 24 bits per pixel; the BMP is written into an in-memory
    // buffer.
    picture.Image().convertToFormat(QImage::Format_RGB888).save(&device, "BMP");
    return CByteBuffer(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(encoded.constData()),
        static_cast<size_t>(encoded.size())));
}

rg_WeiTuDuiXiangLei rg_ZengJiangWeiTuLei::Brightened(const rg_WeiTuDuiXiangLei& picture, int32_t amount)
{
    if (picture.IsEmpty())
        return {};
    // The amount is clamped first, e.g. 300 becomes 255.
    const int step = std::clamp(amount, -255, 255);
    // Converting to ARGB32 makes reading each scanline as QRgb valid whatever the source format.
    QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // With step 40, a pixel (250, 100, 0) becomes (255, 140, 40); alpha is copied
            // unchanged.
            line[x] = qRgba(ClampChannel(qRed(pixel) + step), ClampChannel(qGreen(pixel) + step),
                ClampChannel(qBlue(pixel) + step), qAlpha(pixel));
        }
    }
    return rg_WeiTuDuiXiangLei(image);
}
