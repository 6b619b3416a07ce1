/*
 * Draws random numbers from the platform generator, seeded from the tick count by the first draw
 * that needs it. RandomInRange draws directly; rg_TavenorSuiJiShuLei::Next scales a draw by one or
 * more uniform factors, and rg_TavenorSuiJiShuBuChongFuLei shuffles a range with it and hands out
 * its values one by one.
 */
#include "text/Random.h"

#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

std::atomic<int64_t> RandomSeeded { 0 };

void SeedRandomFromTick()
{
    RandomSeeded = 1;
    PlatformSrand(static_cast<uint32_t>(GetTickCount()));
}

void EnsureRandomSeeded()
{
    if (RandomSeeded == 0)
        SeedRandomFromTick();
}

namespace {

int32_t SeededRand()
{
    EnsureRandomSeeded();
    return PlatformRand();
}

int32_t DecimalDigits(int64_t value)
{
    int32_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Half-up rounding of a non-negative draw, with a small bias so that products
// meant to be exact halves or integers are not lost to floating-point error.
int64_t RoundDraw(double h)
{
    if (h <= 0.000001)
        return static_cast<int64_t>(h);
    double whole = 0;
    double fraction = std::modf(h + 0.000001, &whole);
    // Example: 7.5 gives 8, and 2.4999995 becomes 2.5000005 and also gives 3.
    return static_cast<int64_t>(whole) + (fraction >= 0.5 ? 1 : 0);
}

}

int32_t RandomInRange(int32_t a, int32_t b)
{
    EnsureRandomSeeded();
    int64_t low = std::min(a, b);
    // Results run from the smaller bound to low + span.
    int64_t span = std::min<int64_t>(std::llabs(static_cast<int64_t>(a) - b), 0x7FFFFFFE);
    return static_cast<int32_t>(low + PlatformRand() % (span + 1));
}

int32_t rg_TavenorSuiJiShuLei::Next(int32_t bound)
{
    if (m_seeded == 0) {
        m_seeded = -1;
        SeedRandomFromTick();
    }
    int64_t low = std::min(bound, 0);
    int64_t span = static_cast<int64_t>(std::max(bound, 0)) - low;
    double factor = SeededRand() / static_cast<double>(kPlatformRandMax);
    // Example: bound 10 gives low 0 and span 10, two digits, so 0 or 1 extra factor; each extra
    // factor pulls the draw toward low.
    int32_t extraFactors = SeededRand() % DecimalDigits(span);
    for (int32_t i = 0; i < extraFactors; ++i)
        factor *= SeededRand() / static_cast<double>(kPlatformRandMax);
    return static_cast<int32_t>(low + RoundDraw(static_cast<double>(span) * factor));
}

int32_t rg_TavenorSuiJiShuBuChongFuLei::Next(int32_t low, int32_t high)
{
    if (high < low)
        std::swap(low, high);
    int32_t width = high - low;
    int32_t count = m_permutation.Count();
    // Each of the width + 1 values comes once before the next shuffle; an empty permutation
    // shuffles on the first call.
    if (count == 0 || m_position + 1 > width || m_position + 1 > count - 1)
        Shuffle(low, width);
    ++m_position;
    return m_permutation[m_position];
}

void rg_TavenorSuiJiShuBuChongFuLei::Shuffle(int32_t low, int32_t width)
{
    std::vector<int32_t>& items = m_permutation.Items();
    items.resize(static_cast<size_t>(width) + 1);
    for (int32_t i = 0; i <= width; ++i)
        items[static_cast<size_t>(i)] = low + i;
    for (int32_t i = 0; i <= width; ++i) {
        // Next(width) lies in 0 to width, a valid index.
        int32_t j = m_random.Next(width);
        if (j != i)
            std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
    m_position = -1;
}

void rg_TavenorSuiJiShuBuChongFuLei::Reset()
{
    m_random.SetSeeded(-1);
    SeedRandomFromTick();
    // Emptying the permutation makes the next call shuffle anew.
    std::vector<int32_t>().swap(m_permutation.Items());
}
