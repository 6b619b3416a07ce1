#include "components/CheckMark.h"

#include "gui/DpiScale.h"

rg_TavenorXuanZhongKuang1::rg_TavenorXuanZhongKuang1()
{
    CheckMode = true;
    // The custom colour, the system face by default, so the box blends into
    // its dialog and shows no frame.
    FaceColours.fill(ButtonColour::Custom);
    BorderColours.fill(ButtonColour::Custom);
    MarkStyle = CheckMarkStyle::CaptionHigh;
    SetCentred(false);
    SetMargin(0);
}

int32_t rg_TavenorXuanZhongKuang1::DefaultWidth() const
{
    return ScaleByDpi(189);
}

int32_t rg_TavenorXuanZhongKuang1::DefaultHeight() const
{
    return ScaleByDpi(36);
}
