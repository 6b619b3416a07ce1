#pragma once

#include "platform/BaseObject.h"
#include "platform/CByteBuffer.h"
#include "platform/FrameFields.h"
#include "gui/Bitmap.h"

#include <cstdint>

// A picture of the tree box's image list: the image file's bytes travel with
// the object (copy, compare, stream), the decoded picture is made from them
// when first drawn.
class rg_TavenorShuXingTuXiang : public Object<rg_TavenorShuXingTuXiang> {
public:
    static constexpr std::string_view kClassName = "rg_TavenorShuXingTuXiang";

    CByteBuffer FileBytes;

    FRAME_FIELDS(FileBytes)

    // Empty when the bytes hold no picture the platform can decode.
    const rg_WeiTuDuiXiangLei& Picture() const;

private:
    mutable rg_WeiTuDuiXiangLei m_picture;
    mutable bool m_decoded = false;
};
