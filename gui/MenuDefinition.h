#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <optional>
#include <vector>

// One record of a menu definition text.
struct MenuRecord {
    int32_t level = 0;
    CWString caption;
    CWString name;
    int32_t commandId = 0;
    CWString extra;
    CWString keyName;
    // 0 without a shortcut.
    int32_t virtualKey = 0;
    bool ctrl = false;
    bool shift = false;
    bool separator = false;
    bool checked = false;
    bool greyed = false;

    // "Ctrl+Shift+F5", "Ctrl+C", "Shift+Del", "F2"; empty without a key.
    CWString ShortcutText() const;
    // The caption, then a tab and the shortcut text when there is a shortcut.
    CWString DisplayText() const;
};

struct MenuItem {
    MenuRecord record;
    std::vector<MenuItem> children;
};

// The text the menus are built from: lines separated by LF, the format line
// "1", then records of 11 lines: level, caption, name, command id, extra
// text, key name, Ctrl, Shift, separator, check mark and greyed flags. A
// record deeper than the one before it opens a sub-menu under that one.
// None when the text breaks a rule: another format line, a record cut short,
// a level that is not a number of at least 0, a flag other than "0" or "1",
// an item (not a separator) without caption or with an id outside 1 to
// 65535, or a key name the key table does not hold.
std::optional<std::vector<MenuItem>> ParseMenuDefinition(const CWString& text);
