#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <optional>

// Keys by their Windows virtual-key codes, which key handlers and menu
// shortcuts are written against.
namespace VirtualKey {
inline constexpr int32_t Back = 0x08;
inline constexpr int32_t Tab = 0x09;
inline constexpr int32_t Return = 0x0D;
inline constexpr int32_t Shift = 0x10;
inline constexpr int32_t Control = 0x11;
inline constexpr int32_t Menu = 0x12;
inline constexpr int32_t Escape = 0x1B;
inline constexpr int32_t Space = 0x20;
inline constexpr int32_t Delete = 0x2E;
inline constexpr int32_t F1 = 0x70;
}

// The virtual key of a key name of the menu definitions ("F5", "Del", "C");
// none for a name the table does not hold. Names match exactly.
std::optional<int32_t> VirtualKeyFromName(const CWString& name);

// The virtual key of a Qt key code; 0 for keys without one.
int32_t VirtualKeyFromQtKey(int qtKey);
// The Qt key code of a virtual key; 0 for keys Qt does not name.
int QtKeyFromVirtualKey(int32_t virtualKey);
