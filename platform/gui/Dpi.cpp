/*
 * Keeps one process-wide DPI factor and scales integers by it, either rounded or truncated.
 */
#include "platform/gui/Dpi.h"

#include <algorithm>

namespace {

// Kept as set, even below 1, so that SetDpiScaleFactor hands back exactly what it replaced.
double g_factor = 1.0;

}

double DpiScaleFactor()
{
    return std::max(1.0, g_factor);
}

double SetDpiScaleFactor(double factor)
{
    const double previous = g_factor;
    g_factor = factor;
    return previous;
}

int32_t ScaleByDpi(int32_t value)
{
    // With factor 1.5, a value of 3 becomes 4.5 + 0.5, so 5; the truncated form gives 4.
    return static_cast<int32_t>(value * DpiScaleFactor() + 0.5);
}

int32_t ScaleByDpiTruncated(int32_t value)
{
    return static_cast<int32_t>(value * DpiScaleFactor());
}
