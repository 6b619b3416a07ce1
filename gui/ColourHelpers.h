#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"

#include <cstdint>

// Colours are 0x00BBGGRR values. The HSL form uses the 0 to 240 scale of the
// system colour dialog, and every conversion truncates toward zero, so a grey
// of 192 comes back as 191: stored colours depend on that.

// Hue, saturation and luminance, each 0 to 240.
rg_ZhengShuShuZuLei ColourToHsl(int32_t colour);
// A hue of 240 is the full circle and gives the colour of hue 0.
int32_t HslToColour(double hue, double saturation, double luminance);
// A colour that reads on the given one: hue turned by 60, saturation raised
// by 40 and luminance moved by 90, each wrapping inside the scale.
int32_t ContrastColour(int32_t hue, int32_t saturation, int32_t luminance);
// "#RRGGBB" in upper case; -1 (no colour) gives an empty text.
CWString ColourToHexText(int32_t colour);
