#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"

// Keys kept in order, each with a partner value at the same index.
class rg_TavenorPaiXuShuangZhengShuZuLei : public Object<rg_TavenorPaiXuShuangZhengShuZuLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorPaiXuShuangZhengShuZuLei";

    rg_ZhengShuShuZuLei Keys;
    rg_ZhengShuShuZuLei Partners;
    // 1 = ascending, 0 = descending.
    int32_t Ascending = 0;

    // Inserts the pair at its place among the keys at 0..high (callers pass
    // the last index). Ascending, a key goes behind the keys equal to it;
    // descending, before them.
    void InsertSorted(int32_t high, int32_t key, int32_t partner);

    // Two arrays are never alike, even with the same pairs.
    bool IsEqual(const CBaseObject& other) const override { return &other == this; }

    FRAME_FIELDS(Keys, Partners, Ascending)

private:
    // Whether the key belongs before the existing key in this order.
    bool GoesBefore(int32_t key, int32_t existing) const { return Ascending ? key < existing : !(key < existing); }
    int32_t InsertionIndex(int32_t high, int32_t key) const;
};
