#pragma once

#include "platform/CWString.h"
#include "platform/Event.h"

#include <cstdint>

class CWinControl;

// Makes a window a target for files and folders dragged from the file
// manager. Every dropped item is reported on its own through FilesDropped,
// right after the drop has returned to the file manager, so that a long run
// started by the last item does not keep the file manager waiting.
//
// A window belongs to the first manager that registers it. The registration
// ends when either the manager or the window goes.
class rg_TavenorWenJianTuoFangLei {
public:
    rg_TavenorWenJianTuoFangLei() = default;
    ~rg_TavenorWenJianTuoFangLei();
    rg_TavenorWenJianTuoFangLei(const rg_TavenorWenJianTuoFangLei&) = delete;
    rg_TavenorWenJianTuoFangLei& operator=(const rg_TavenorWenJianTuoFangLei&) = delete;

    // Needs the control's window; a window already registered, through this
    // manager or another, stays as it is. True when this call registered it.
    bool RegisterWindow(CWinControl& control);
    // The control registered last through this manager, while it is registered.
    const CWinControl* Window() const { return m_window; }

    // Extension of a path: from its last "." to the end, searched over the whole
    // path (a dotted folder counts when the name has no dot); empty without one.
    static CWString ExtensionOf(const CWString& path);

    // Handler(manager, id, item count, item index, full path, extension). Only
    // items that are local files or folders count and are reported, so the
    // last index is always count - 1.
    EventSlot<rg_TavenorWenJianTuoFangLei, int32_t, int32_t, const CWString&, const CWString&> FilesDropped;

private:
    friend class DropFilter;
    void Forget(const CWinControl* control);

    const CWinControl* m_window = nullptr;
};
