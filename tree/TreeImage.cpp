#include "tree/TreeImage.h"

#include "gui/AppInstance.h"

const rg_WeiTuDuiXiangLei& rg_TavenorShuXingTuXiang::Picture() const
{
    // Copies come without the decoded picture; each decodes once on first use.
    if (!m_decoded) {
        m_picture = CAppInstance::DecodeImageBytes(FileBytes);
        m_decoded = true;
    }
    return m_picture;
}
