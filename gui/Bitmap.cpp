/*
 * Wraps a QImage, converting any non-null image to ARGB32 so pixel code can rely on one format.
 */
#include "gui/Bitmap.h"

rg_WeiTuDuiXiangLei::rg_WeiTuDuiXiangLei(QImage image)
    : m_image(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32))
{
}
