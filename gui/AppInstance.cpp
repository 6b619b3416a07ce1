/*
 * Loads resource bytes and decodes them into bitmaps; LoadResourceImage chains the two.
 */
#include "gui/AppInstance.h"

#include <QImage>

void CAppInstance::LoadResourceBytes(int32_t id, CByteBuffer& bytes, int32_t type)
{
    bytes.Clear();
    // Id 0 skips the lookup, leaving the cleared buffer empty.
    if (id != 0)
        LoadResourceData(id, bytes, type);
}

rg_WeiTuDuiXiangLei CAppInstance::DecodeImageBytes(const CByteBuffer& bytes)
{
    if (bytes.IsEmpty())
        return {};
    QImage image;
    // A failed decode leaves the image null, which the bitmap constructor keeps as an empty
    // picture.
    image.loadFromData(bytes.Data(), bytes.Size());
    return rg_WeiTuDuiXiangLei(image);
}

rg_WeiTuDuiXiangLei CAppInstance::LoadResourceImage(int32_t id)
{
    CByteBuffer bytes;
    LoadResourceBytes(id, bytes);
    return DecodeImageBytes(bytes);
}
