#pragma once

#include "platform/Arrays.h"
#include "platform/CByteBuffer.h"
#include "gui/Bitmap.h"
#include "gui/SvgImageCache.h"

#include <cstdint>
#include <vector>

// The pictures of a combo box's icon column, by icon index, each with its
// drawing value and the SVG it was rendered from, and the size of the column.
class rg_TavenorTuPianZu {
public:
    static constexpr int32_t kItemIconResource = 506;

    // Renders the item icon (resource 506, or the SVG given) as picture 0. A
    // missing size takes the other; both missing changes nothing and gives -1.
    int32_t LoadSvgPicture(CByteBuffer& svg, int32_t width, int32_t height, SvgScaling scaling);
    // The column is as wide and as high as the largest usable picture.
    void UpdateIconSize();

    int32_t IconWidth() const { return m_iconWidth; }
    int32_t IconHeight() const { return m_iconHeight; }
    int32_t Count() const { return static_cast<int32_t>(m_pictures.size()); }
    const rg_WeiTuDuiXiangLei& Picture(int32_t index) const { return m_pictures[static_cast<size_t>(index)]; }
    // 0 or -1: draw the picture as it is (alpha honoured); any other value is
    // its transparent colour.
    int32_t DrawingValue(int32_t index) const { return m_values[index]; }
    const CByteBuffer& Source(int32_t index) const { return m_sources[static_cast<size_t>(index)]; }

private:
    int32_t m_iconWidth = 0;
    int32_t m_iconHeight = 0;
    std::vector<rg_WeiTuDuiXiangLei> m_pictures;
    rg_ZhengShuShuZuLei m_values;
    std::vector<CByteBuffer> m_sources;
};
