#include "text/SortedIntPairArray.h"

#include <algorithm>

int32_t rg_TavenorPaiXuShuangZhengShuZuLei::InsertionIndex(int32_t high, int32_t key) const
{
    int32_t low = 0;
    high = std::min(high, Keys.Count() - 1);
    while (high - low + 1 > 2) {
        int32_t middle = low + (high - low + 1) / 2;
        if (GoesBefore(key, Keys[middle]))
            high = middle - 1;
        else
            low = middle + 1;
    }
    // One or two candidates left: the key goes before the first one it
    // belongs before, else behind them all.
    for (int32_t candidate = low; candidate <= high; ++candidate) {
        if (GoesBefore(key, Keys[candidate]))
            return candidate;
    }
    return std::max(low, high + 1);
}

void rg_TavenorPaiXuShuangZhengShuZuLei::InsertSorted(int32_t high, int32_t key, int32_t partner)
{
    int32_t at = InsertionIndex(high, key);
    Keys.Insert(at, key);
    Partners.Insert(at, partner);
}
