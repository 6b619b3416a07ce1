#pragma once

#include "gui/MenuDefinition.h"
#include "gui/WinControl.h"

#include <cstdint>
#include <map>
#include <memory>

class QAction;
class QMenu;

// A pop-up menu built from the menu definition text that a subclass gives.
// The menu is built on first use and shared between copies of the object.
class rg_CaiChanLei {
public:
    virtual ~rg_CaiChanLei() = default;

    // The menu definition text; the base menu has none.
    virtual CWString GetMenuDefinition() const { return {}; }
    // Builds the menu unless it is built; false when the definition does not parse.
    bool EnsureMenu();
    void EnableItem(int32_t commandId, bool enabled);
    // False for an id the menu does not hold, or before it is built.
    bool IsItemEnabled(int32_t commandId) const;
    // The command of a shortcut of the menu (virtual key, Ctrl, Shift); 0 when none.
    int32_t CommandForShortcut(int32_t virtualKey, bool ctrl, bool shift) const;
    // Shows the sub-menu of the first top record at a screen position, owned
    // by the control; the chosen command arrives as the owner's Command
    // event and is returned (0 when nothing was chosen).
    int32_t Popup(CWinControl& owner, int32_t screenX, int32_t screenY);
    // The menu that Popup shows; null before it is built.
    QMenu* PopupMenu() const;

private:
    struct BuiltMenu;

    std::shared_ptr<BuiltMenu> m_menu;
};
