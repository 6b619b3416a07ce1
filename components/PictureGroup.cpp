/*
 * Keeps the pictures of an icon column: LoadSvgPicture renders an SVG into slot 0 of three
 * parallel arrays, and UpdateIconSize then sizes the column from the pictures held.
 */
#include "components/PictureGroup.h"

#include "gui/AppInstance.h"

#include <algorithm>

int32_t rg_TavenorTuPianZu::LoadSvgPicture(CByteBuffer& svg, int32_t width, int32_t height, SvgScaling scaling)
{
    if (width == 0 && height == 0)
        return -1;
    // A missing side takes the other: width 0 and height 16 render 16 by 16, width 20 and height 0
    // render 20 by 20.
    const int32_t w = width != 0 ? width : height;
    const int32_t h = height != 0 ? height : w;
    CByteBuffer image = GetSvgImage(kItemIconResource, svg, w, h, SvgImageFormat::Png, scaling, 0);
    rg_WeiTuDuiXiangLei picture = CAppInstance::DecodeImageBytes(image);
    // Only an empty group grows; otherwise slot 0 is replaced and any later pictures stay.
    if (m_pictures.empty()) {
        m_pictures.resize(1);
        m_sources.resize(1);
        m_values.Items().assign(1, 0);
    }
    m_values[0] = 0;
    m_pictures[0] = std::move(picture);
    m_sources[0] = svg;
    UpdateIconSize();
    return 0;
}

void rg_TavenorTuPianZu::UpdateIconSize()
{
    m_iconWidth = 0;
    m_iconHeight = 0;
    for (const rg_WeiTuDuiXiangLei& picture : m_pictures) {
        if (picture.IsEmpty())
            continue;
        m_iconWidth = std::max(m_iconWidth, picture.Width());
        m_iconHeight = std::max(m_iconHeight, picture.Height());
    }
}
