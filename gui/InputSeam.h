#pragma once

#include <cstdint>
#include <optional>

// Mouse key flags of a mouse event or of the button state, with the values of
// the Windows API that the components test against.
namespace MouseKeys {
inline constexpr int32_t Left = 0x1;
inline constexpr int32_t Right = 0x2;
inline constexpr int32_t Shift = 0x4;
inline constexpr int32_t Control = 0x8;
inline constexpr int32_t Middle = 0x10;
}

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Where the cursor is on the screen and which mouse buttons are down. Hover
// polls read them between events; tests put the cursor where they need it.
ScreenPoint CursorScreenPosition();
int32_t MouseButtonsDown();

// Tests replace what the desktop reports for as long as this object lives.
class ScopedInputOverride {
public:
    ScopedInputOverride();
    ~ScopedInputOverride();
    ScopedInputOverride(const ScopedInputOverride&) = delete;
    ScopedInputOverride& operator=(const ScopedInputOverride&) = delete;

    void SetCursor(ScreenPoint position);
    void SetButtons(int32_t mouseKeys);
};
