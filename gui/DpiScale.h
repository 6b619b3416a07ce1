#pragma once

#include <cstdint>

// Logical sizes times the scale factor of the screen. Qt scales for the
// screen itself, so the program's factor is 1; tests set others to check the
// arithmetic that the layouts rely on. A factor below 1 counts as 1.
double DpiScaleFactor();
void SetDpiScaleFactor(double factor);

// Positions and sizes of controls: rounded to the nearest pixel.
int32_t ScaleByDpi(int32_t value);
// Inner measures (gaps, margins) and icon sizes: truncated toward zero, so
// that 10 at 1.25 is 12 and 11 is 13.
int32_t ScaleByDpiTruncated(int32_t value);

// Sets the factor for the lifetime of this object, then restores the previous one.
class ScopedDpiScaleFactor {
public:
    explicit ScopedDpiScaleFactor(double factor) : m_previous(DpiScaleFactor()) { SetDpiScaleFactor(factor); }
    ~ScopedDpiScaleFactor() { SetDpiScaleFactor(m_previous); }
    ScopedDpiScaleFactor(const ScopedDpiScaleFactor&) = delete;
    ScopedDpiScaleFactor& operator=(const ScopedDpiScaleFactor&) = delete;

private:
    double m_previous;
};
