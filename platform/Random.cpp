/*
 * Each thread steps its own generator state. ScopedFixedTick freezes the clock for every thread at
 * once through two atomics.
 */
#include "platform/Random.h"

#include <atomic>
#include <chrono>

namespace {

thread_local uint32_t t_randState = 1;

std::atomic<bool> g_tickFixed { false };
std::atomic<uint64_t> g_fixedTick { 0 };

}

int32_t PlatformRand()
{
    t_randState = t_randState * 214013u + 2531011u;
    // Bits 16 to 30 of the new state: from state 1 the state becomes 2745024, and the result is
    // 41.
    return static_cast<int32_t>((t_randState >> 16) & 0x7FFFu);
}

void PlatformSrand(uint32_t seed)
{
    t_randState = seed;
}

uint32_t PlatformRandState()
{
    return t_randState;
}

uint64_t GetTickCount()
{
    if (g_tickFixed.load(std::memory_order_acquire))
        return g_fixedTick.load(std::memory_order_relaxed);
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

ScopedFixedTick::ScopedFixedTick(uint64_t milliseconds)
{
    g_fixedTick.store(milliseconds, std::memory_order_relaxed);
    // The value is stored before the flag is released, so a reader that sees the flag also sees
    // the value.
    g_tickFixed.store(true, std::memory_order_release);
}

ScopedFixedTick::~ScopedFixedTick()
{
    g_tickFixed.store(false, std::memory_order_release);
}
