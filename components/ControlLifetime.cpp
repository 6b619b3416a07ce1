#include "components/ControlLifetime.h"

#include "platform/gui/WinControl.h"

namespace {

// The control base offers its lifetime flag to the controls themselves; a
// helper reaches it through the same accessor.
struct LifetimeAccess : CWinControl {
    static std::shared_ptr<bool> Of(const CWinControl& control)
    {
        auto accessor = &LifetimeAccess::AliveFlag;
        return (control.*accessor)();
    }
};

}

std::weak_ptr<bool> ControlLifetime(const CWinControl& control)
{
    return LifetimeAccess::Of(control);
}
