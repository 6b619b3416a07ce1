#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"

#include <atomic>
#include <cstdint>

// Set once the generator has been seeded in this process; nothing clears it.
// Code about to draw seeds through EnsureRandomSeeded; code that seeds for
// another reason sets it as well.
extern std::atomic<int64_t> RandomSeeded;

// Sets RandomSeeded and seeds the calling thread from the tick count.
void SeedRandomFromTick();
// Seeds as above unless RandomSeeded is already set.
void EnsureRandomSeeded();

// min(a, b) + rand() % (|a - b| + 1); the bounds may come in either order.
// A span wider than 32767 is not fully covered.
int32_t RandomInRange(int32_t a, int32_t b);

// A random integer between 0 and a bound, skewed towards the low end once the
// range has two or more decimal digits.
class rg_TavenorSuiJiShuLei : public Object<rg_TavenorSuiJiShuLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorSuiJiShuLei";

    // A value between min(bound, 0) and max(bound, 0) inclusive; the first
    // call of an instance reseeds the generator from the tick count.
    int32_t Next(int32_t bound);

    // 0 until this instance has seeded the generator, then -1.
    int64_t Seeded() const { return m_seeded; }
    void SetSeeded(int64_t seeded) { m_seeded = seeded; }

    FRAME_FIELDS(m_seeded)

private:
    int64_t m_seeded = 0;
};

// Hands out the integers of a range in shuffled order, each once, and
// shuffles anew when all have been handed out.
class rg_TavenorSuiJiShuBuChongFuLei : public Object<rg_TavenorSuiJiShuBuChongFuLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorSuiJiShuBuChongFuLei";

    // The next value of the shuffled range [low, high] (bounds in either order).
    int32_t Next(int32_t low, int32_t high);
    // Reseeds the generator at once and forgets the permutation, so that the
    // next draw shuffles anew. This takes the place of the generic reset.
    void Reset() override;

    FRAME_FIELDS(m_random, m_permutation, m_position)

private:
    void Shuffle(int32_t low, int32_t width);

    rg_ZhengShuShuZuLei m_permutation;
    rg_TavenorSuiJiShuLei m_random;
    int32_t m_position = -1;
};
