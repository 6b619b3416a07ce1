/*
 * Registers control windows for drops by creating a DropFilter that is a child of each window, and
 * detaches all of its filters when the manager is destroyed.
 */
#include "components/FileDropManager.h"

#include "components/DropFilter.h"
#include "gui/WinControl.h"

rg_TavenorWenJianTuoFangLei::~rg_TavenorWenJianTuoFangLei()
{
    for (DropFilter* filter : DropFilter::OfManager(this))
        filter->Detach();
}

bool rg_TavenorWenJianTuoFangLei::RegisterWindow(CWinControl& control)
{
    QWidget* window = control.Widget();
    if (window == nullptr || DropFilter::ForWindow(window) != nullptr)
        return false;
    new DropFilter(*window, *this, &control);
    // Only the last control is remembered; an earlier one still reports through its own filter.
    m_window = &control;
    return true;
}

void rg_TavenorWenJianTuoFangLei::Forget(const CWinControl* control)
{
    if (m_window == control)
        m_window = nullptr;
}

CWString rg_TavenorWenJianTuoFangLei::ExtensionOf(const CWString& path)
{
    int32_t dot = path.FindLast(u".");
    return dot < 0 ? CWString() : path.Mid(dot);
}
