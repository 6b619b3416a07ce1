/*
 * Translates between menu key names, Windows virtual-key codes and Qt key codes. Single letters or
 * digits and F1 to F24 are computed. Other keys come from one table that is searched in either
 * direction, and the first matching row wins. Qt to virtual also maps the keypad Enter to Return
 * and Alt to Menu.
 */
#include "gui/VirtualKeys.h"

#include <Qt>

#include <array>
#include <string_view>

namespace {

struct NamedKey {
    std::u16string_view name;
    int32_t virtualKey;
    int qtKey;
};

// Menu has no row here, so QtKeyFromVirtualKey(VirtualKey::Menu) gives 0, although Qt's Alt maps
// to Menu.
constexpr std::array<NamedKey, 17> kNamedKeys { {
    { u"Back", VirtualKey::Back, Qt::Key_Backspace },
    { u"Tab", VirtualKey::Tab, Qt::Key_Tab },
    { u"Enter", VirtualKey::Return, Qt::Key_Return },
    { u"Esc", VirtualKey::Escape, Qt::Key_Escape },
    { u"Space", VirtualKey::Space, Qt::Key_Space },
    { u"PgUp", 0x21, Qt::Key_PageUp },
    { u"PgDn", 0x22, Qt::Key_PageDown },
    { u"End", 0x23, Qt::Key_End },
    { u"Home", 0x24, Qt::Key_Home },
    { u"Left", 0x25, Qt::Key_Left },
    { u"Up", 0x26, Qt::Key_Up },
    { u"Right", 0x27, Qt::Key_Right },
    { u"Down", 0x28, Qt::Key_Down },
    { u"Ins", 0x2D, Qt::Key_Insert },
    { u"Del", VirtualKey::Delete, Qt::Key_Delete },
    { u"Shift", VirtualKey::Shift, Qt::Key_Shift },
    { u"Ctrl", VirtualKey::Control, Qt::Key_Control },
} };

constexpr int kFunctionKeys = 24;

// Upper case only: "c" names no key and gives none.
bool IsLetterOrDigit(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9');
}

// "F1" to "F24" without leading zeros.
std::optional<int32_t> FunctionKeyNumber(std::u16string_view name)
{
    // Example: "F05" fails at the leading zero, "F25" parses to 25 and fails the range check, and
    // "F" alone is too short.
    if (name.size() < 2 || name.size() > 3 || name[0] != u'F' || name[1] == u'0')
        return std::nullopt;
    int32_t number = 0;
    for (char16_t unit : name.substr(1)) {
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        number = number * 10 + (unit - u'0');
    }
    if (number < 1 || number > kFunctionKeys)
        return std::nullopt;
    return number;
}

}

std::optional<int32_t> VirtualKeyFromName(const CWString& name)
{
    const std::u16string_view units = name;
    if (units.size() == 1 && IsLetterOrDigit(units[0]))
        return static_cast<int32_t>(units[0]);
    if (std::optional<int32_t> number = FunctionKeyNumber(units))
        return VirtualKey::F1 + *number - 1;
    for (const NamedKey& key : kNamedKeys)
        if (key.name == units)
            return key.virtualKey;
    return std::nullopt;
}

int32_t VirtualKeyFromQtKey(int qtKey)
{
    // Qt's letters and digits carry their ASCII codes, as virtual keys do.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Qt numbers F1 to F24 consecutively, so the offset from Key_F1 carries over to the virtual
    // range.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
        return VirtualKey::F1 + (qtKey - Qt::Key_F1);
    if (qtKey == Qt::Key_Enter)
        return VirtualKey::Return;
    if (qtKey == Qt::Key_Alt)
        return VirtualKey::Menu;
    for (const NamedKey& key : kNamedKeys)
        if (key.qtKey == qtKey)
            return key.virtualKey;
    return 0;
}

int QtKeyFromVirtualKey(int32_t virtualKey)
{
    // Lower-case codes are not letters here; they fall through to the table and give 0.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    if (virtualKey >= VirtualKey::F1 && virtualKey < VirtualKey::F1 + kFunctionKeys)
        return Qt::Key_F1 + (virtualKey - VirtualKey::F1);
    for (const NamedKey& key : kNamedKeys)
        if (key.virtualKey == virtualKey)
            return key.qtKey;
    return 0;
}
