#pragma once

#include "platform/CByteBuffer.h"
#include "platform/Resources.h"
#include "gui/Bitmap.h"

#include <cstdint>

// The application's loaders of its own resources and of encoded pictures.
class CAppInstance {
public:
    // Empties the buffer, then fills it with the bytes of the resource of
    // that id and type; id 0 or a missing resource leaves it empty.
    static void LoadResourceBytes(int32_t id, CByteBuffer& bytes, int32_t type = kResourceTypeRcData);
    // A picture from the bytes of a PNG, BMP, JPEG or other image file; an
    // empty bitmap when the bytes are not one.
    static rg_WeiTuDuiXiangLei DecodeImageBytes(const CByteBuffer& bytes);
    // The picture of an image resource (RCDATA); empty when it is missing or not an image.
    static rg_WeiTuDuiXiangLei LoadResourceImage(int32_t id);
};
