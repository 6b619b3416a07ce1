#include "gui/DpiScale.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<double> g_factor { 1.0 };

// A product beyond the int32 range saturates instead of being undefined.
int32_t ToInt32(double value)
{
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

}

double DpiScaleFactor()
{
    return g_factor.load();
}

void SetDpiScaleFactor(double factor)
{
    // NaN fails the comparison and counts as 1 too.
    g_factor.store(factor >= 1.0 ? factor : 1.0);
}

int32_t ScaleByDpi(int32_t value)
{
    return ToInt32(value * DpiScaleFactor() + 0.5);
}

int32_t ScaleByDpiTruncated(int32_t value)
{
    return ToInt32(value * DpiScaleFactor());
}
