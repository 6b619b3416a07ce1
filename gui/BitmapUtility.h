#pragma once

#include "platform/CByteBuffer.h"
#include "gui/Bitmap.h"

#include <cstdint>

// Pixel work on bitmaps.
class rg_ZengJiangWeiTuLei {
public:
    // The bytes of a 24-bit .bmp file of the picture; empty for an empty picture.
    static CByteBuffer BitmapToBmpBytes(const rg_WeiTuDuiXiangLei& picture);
    // The picture with the amount (clamped to -255..255) added to the red,
    // green and blue of every pixel, each clamped to 0..255: positive
    // brightens, negative darkens. Transparency stays as it was, so an icon
    // keeps its outline.
    static rg_WeiTuDuiXiangLei Brightened(const rg_WeiTuDuiXiangLei& picture, int32_t amount);
};
