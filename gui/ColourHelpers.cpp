#include "gui/ColourHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    double red;
    double green;
    double blue;
};

Rgb ChannelsOf(int32_t colour)
{
    const auto byte = [colour](int shift) { return ((static_cast<uint32_t>(colour) >> shift) & 0xFF) / 255.0; };
    return { byte(0), byte(8), byte(16) };
}

// The hue in sixths of the circle; the channels are compared with the
// maximum exactly, red first, so ties go to the earlier channel.
double HueSextants(const Rgb& c, double max, double delta)
{
    double hue = c.red == max ? (c.green - c.blue) / delta
        : c.green == max      ? (c.blue - c.red) / delta + 2
                              : (c.red - c.green) / delta + 4;
    return hue < 0 ? hue + 6 : hue;
}

// Only the low 8 bits of the truncated value count, as the colour form keeps them.
uint32_t ChannelByte(double value)
{
    return static_cast<uint32_t>(static_cast<int64_t>(value * 255)) & 0xFF;
}

int32_t ColourOf(const Rgb& c)
{
    return static_cast<int32_t>(ChannelByte(c.red) | ChannelByte(c.green) << 8 | ChannelByte(c.blue) << 16);
}

// The channels of a sextant; any other sextant keeps the grey of the luminance.
Rgb SextantChannels(int sextant, double v, double m, double fraction, double l)
{
    const double a = (v - m) * fraction;
    const double rise = m + a;
    const double fall = v - a;
    switch (sextant) {
    case 0: return { v, rise, m };
    case 1: return { fall, v, m };
    case 2: return { m, v, rise };
    case 3: return { m, fall, v };
    case 4: return { rise, m, v };
    case 5: return { v, m, fall };
    default: return { l, l, l };
    }
}

}

rg_ZhengShuShuZuLei ColourToHsl(int32_t colour)
{
    const Rgb c = ChannelsOf(colour);
    const double max = std::max({ c.red, c.green, c.blue });
    const double min = std::min({ c.red, c.green, c.blue });
    const double delta = max - min;
    const double l = (max + min) / 2;
    double h = 0;
    double s = 0;
    if (std::fabs(delta) >= 1e-6) {
        s = l <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
        h = HueSextants(c, max, delta);
    }
    return { static_cast<int32_t>(h * 40), static_cast<int32_t>(s * 240), static_cast<int32_t>(l * 240) };
}

int32_t HslToColour(double hue, double saturation, double luminance)
{
    const double h = hue / 240;
    const double s = saturation / 240;
    const double l = luminance / 240;
    const double v = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    if (v <= 0)
        return ColourOf({ l, l, l });
    const double m = 2 * l - v;
    // Beyond the 0 to 240 scale the double may not fit an int: such hues keep the grey.
    int sextant = h >= 0 && h <= 1 ? static_cast<int>(6 * h) : -1;
    const double fraction = 6 * h - sextant;
    // Hue 240 closes the circle where hue 0 opened it.
    if (sextant == 6)
        sextant = 0;
    return ColourOf(SextantChannels(sextant, v, m, fraction, l));
}

int32_t ContrastColour(int32_t hue, int32_t saturation, int32_t luminance)
{
    const int32_t h = hue + 60 > 240 ? hue - 180 : hue + 60;
    const int32_t s = saturation + 40 > 240 ? saturation - 200 : saturation + 40;
    const int32_t l = luminance - 90 < 0 ? luminance + 150 : luminance - 90;
    return HslToColour(h, s, l);
}

CWString ColourToHexText(int32_t colour)
{
    if (colour == -1)
        return CWString();
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    CWString text(u"#");
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t byte = (static_cast<uint32_t>(colour) >> shift) & 0xFF;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}
