#pragma once

#include "platform/BaseObject.h"

#include <cstdint>

// The size and place of one character cell, as the window components measure
// it, plus a free rectangle. While KeepInStep is set, setting the cell size
// also moves the cell's right and bottom edges to match.
class rg_TavenorWeiZhiLei : public Object<rg_TavenorWeiZhiLei> {
public:
    static constexpr std::string_view kClassName = "rg_TavenorMingLingJi_ChuangKouZuJian::rg_TavenorWeiZhiLei";

    void SetCellSize(int32_t width, int32_t height)
    {
        Width = width;
        Height = height;
        if (KeepInStep != 0) {
            Right = static_cast<int32_t>(int64_t { Left } + width - 1);
            Bottom = static_cast<int32_t>(int64_t { Top } + height - 1);
        }
    }

    int32_t KeepInStep = 1;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t RectLeft = 0;
    int32_t RectTop = 0;
    int32_t RectRight = 0;
    int32_t RectBottom = 0;

    FRAME_FIELDS(KeepInStep, Left, Top, Right, Bottom, Width, Height, RectLeft, RectTop, RectRight, RectBottom)
};
