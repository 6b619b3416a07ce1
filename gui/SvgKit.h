#pragma once

#include "platform/CByteBuffer.h"

#include <cstdint>

// How a rendered SVG is encoded. The numbers are stored in the SVG image
// cache; a number that names no format is encoded as PNG.
enum class SvgImageFormat : int32_t {
    Png = 0,
    Bmp = 1,
    Tga = 2,
};

// The SVG drawing kit.
class rg_SVGHuiZhiLei {
public:
    // The SVG drawn to fill exactly width x height pixels and encoded in the
    // format. A background of 0 leaves the image transparent where the SVG
    // draws nothing; any other value (0x00BBGGRR) makes it opaque in that
    // colour. Empty when the SVG does not load, a size is 0 or less, the
    // image would take more than 256 MB, or a TGA side is over 65535.
    static CByteBuffer RenderToImageData(const CByteBuffer& svg, int32_t width, int32_t height, uint32_t background,
        SvgImageFormat format);
};
