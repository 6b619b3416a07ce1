#pragma once

#include <QColor>

#include <cstdint>

// Colours travel as COLORREF values, 0x00BBGGRR.
inline QColor ColourFromRef(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
}

inline uint32_t RefFromColour(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8)
        | (static_cast<uint32_t>(colour.blue()) << 16);
}

// The background of dialogs and the face of standard buttons, so that
// owner-drawn controls can blend into a window.
uint32_t SystemButtonFaceColour();
