#pragma once

#include <cstdint>

// The DPI scale factor of logical positions and sizes. Qt scales windows
// itself, so the program runs with factor 1; tests set other factors to check
// the arithmetic. A factor below 1 counts as 1.
double DpiScaleFactor();
// Returns the factor that was in force before.
double SetDpiScaleFactor(double factor);

// Positions and sizes of controls: value times the factor, plus 0.5, truncated.
int32_t ScaleByDpi(int32_t value);
// Inner measures of components (gaps, margins, icon sizes): value times the
// factor, truncated toward zero.
int32_t ScaleByDpiTruncated(int32_t value);

// Sets a factor for the lifetime of this object, then restores the previous one.
class ScopedDpiScaleFactor {
public:
    explicit ScopedDpiScaleFactor(double factor) : m_previous(SetDpiScaleFactor(factor)) { }
    ~ScopedDpiScaleFactor() { SetDpiScaleFactor(m_previous); }
    ScopedDpiScaleFactor(const ScopedDpiScaleFactor&) = delete;
    ScopedDpiScaleFactor& operator=(const ScopedDpiScaleFactor&) = delete;

private:
    double m_previous;
};
