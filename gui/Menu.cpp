/*
 * Turns the parsed menu definition into a Qt menu tree once, indexes its actions by command id and
 * keeps the records that carry a shortcut. EnsureMenu builds it on demand, and the item and
 * shortcut queries read only a menu that is already built. Popup shows the chosen part in a nested
 * loop and reports the command to the owner.
 */
#include "gui/Menu.h"

#include "gui/NestedLoop.h"
#include "gui/QtText.h"
#include "gui/VirtualKeys.h"

#include <QAction>
#include <QMenu>

// root owns the whole tree, with the sub-menus as its children, and popup points into that tree; a
// command id used twice maps to its last action.
struct rg_CaiChanLei::BuiltMenu {
    std::unique_ptr<QMenu> root;
    QMenu* popup = nullptr;
    std::map<int32_t, QAction*> actions;
    std::vector<MenuRecord> shortcuts;
};

namespace {

void AddItems(QMenu& menu, const std::vector<MenuItem>& items, std::map<int32_t, QAction*>& actions,
    std::vector<MenuRecord>& shortcuts)
{
    for (const MenuItem& item : items) {
        const MenuRecord& record = item.record;
        if (record.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item.children.empty()) {
            QMenu* sub = menu.addMenu(ToQString(record.caption));
            AddItems(*sub, item.children, actions, shortcuts);
            action = sub->menuAction();
        } else {
            action = menu.addAction(ToQString(record.DisplayText()));
        }
        action->setData(record.commandId);
        action->setEnabled(!record.greyed);
        // Only an item marked as checked becomes checkable, so items without the mark never show
        // one.
        action->setCheckable(record.checked);
        action->setChecked(record.checked);
        actions[record.commandId] = action;
        if (record.virtualKey != 0)
            shortcuts.push_back(record);
    }
}

}

bool rg_CaiChanLei::EnsureMenu()
{
    if (m_menu)
        return true;
    const std::optional<std::vector<MenuItem>> items = ParseMenuDefinition(GetMenuDefinition());
    // A failed parse leaves no menu, so the next call parses the text again.
    if (!items)
        return false;
    auto built = std::make_shared<BuiltMenu>();
    built->root = std::make_unique<QMenu>();
    AddItems(*built->root, *items, built->actions, built->shortcuts);
    // The first top record's sub-menu is what the user sees.
    const QList<QAction*> top = built->root->actions();
    // With no records, or a plain item first, the whole root menu is shown instead.
    built->popup = top.isEmpty() || top.first()->menu() == nullptr ? built->root.get() : top.first()->menu();
    m_menu = std::move(built);
    return true;
}

void rg_CaiChanLei::EnableItem(int32_t commandId, bool enabled)
{
    if (!EnsureMenu())
        return;
    if (auto found = m_menu->actions.find(commandId); found != m_menu->actions.end())
        found->second->setEnabled(enabled);
}

bool rg_CaiChanLei::IsItemEnabled(int32_t commandId) const
{
    if (!m_menu)
        return false;
    auto found = m_menu->actions.find(commandId);
    return found != m_menu->actions.end() && found->second->isEnabled();
}

int32_t rg_CaiChanLei::CommandForShortcut(int32_t virtualKey, bool ctrl, bool shift) const
{
    if (!m_menu)
        return 0;
    // The first match in definition order wins; Ctrl and Shift must match exactly, so a Ctrl+F5
    // record does not answer plain F5.
    for (const MenuRecord& record : m_menu->shortcuts)
        if (record.virtualKey == virtualKey && record.ctrl == ctrl && record.shift == shift)
            return record.commandId;
    return 0;
}

QMenu* rg_CaiChanLei::PopupMenu() const
{
    return m_menu ? m_menu->popup : nullptr;
}

int32_t rg_CaiChanLei::Popup(CWinControl& owner, int32_t screenX, int32_t screenY)
{
    if (!EnsureMenu() || !owner.HasWindow())
        return 0;
    // The local copy keeps the menu and the chosen action alive through the nested loop, whatever
    // happens to this object meanwhile.
    const std::shared_ptr<BuiltMenu> menu = m_menu;
    QAction* chosen = nullptr;
    {
        const NestedLoopScope nested;
        chosen = menu->popup->exec(QPoint(screenX, screenY));
    }
    // The owner may lose its window while the menu is open; then no command is fired.
    if (chosen == nullptr || !owner.HasWindow())
        return 0;
    const int32_t commandId = chosen->data().toInt();
    owner.Command.Fire(owner, commandId);
    return commandId;
}
