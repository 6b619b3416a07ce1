#pragma once

#include <cstdint>

// The generator every random choice of the program draws from: the classic
// linear congruential one (state × 214013 + 2531011, 15-bit results), so that
// sequences are the same on every platform. Each thread has its own state,
// which starts at 1 until the thread seeds it.
inline constexpr int32_t kPlatformRandMax = 32767;

// 0..32767 from the calling thread's state.
int32_t PlatformRand();
// Seeds the calling thread's state only.
void PlatformSrand(uint32_t seed);
// The calling thread's state, which PlatformSrand puts back: numbers drawn
// for work that is then done again are drawn again the same.
uint32_t PlatformRandState();

// Milliseconds of a monotonic clock (or the fixed value a test set).
uint64_t GetTickCount();

// Fixes the tick for the lifetime of this object, so that everything seeded
// from it draws reproducible sequences; then lets the clock run again.
class ScopedFixedTick {
public:
    explicit ScopedFixedTick(uint64_t milliseconds);
    ~ScopedFixedTick();
    ScopedFixedTick(const ScopedFixedTick&) = delete;
    ScopedFixedTick& operator=(const ScopedFixedTick&) = delete;
};
