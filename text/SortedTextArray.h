#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"
#include "text/Pinyin.h"

#include <cstdint>
#include <string_view>

// True for "真", "true" and "1" (ASCII case ignored, code points up to 32
// trimmed at both ends); every other text, the empty one too, is false.
bool TextToBool(const CWString& text);

// The decimal number at the start of the text: leading code points up to 32
// skipped, then an optional sign, digits with an optional decimal point and
// exponent, up to the first other character; 0 when there is none.
double TextToNumber(std::u16string_view text);

// Sorts texts by binary insertion under a comparison chosen by a mode.
class rg_TavenorPaiXuWenBenZuLei : public Object<rg_TavenorPaiXuWenBenZuLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorPaiXuWenBenZuLei";

    // What a text is compared by.
    enum Mode : int32_t {
        ByText = 0,
        ByLeadingNumber = 1,
        ByDateTime = 2,
        ByTruth = 3,
        ByNumberInText = 4,
        ByUtf8Length = 5,
        ByLength = 6,
        ByExtension = 7,
        ByPinyin = 8,
    };

    // Longest text first; texts of equal length in the reverse of their
    // order in the array.
    void Sort(rg_WenBenShuZuLei& array);
    // Inserts the text into Items[0 .. lastIndex], which is sorted by the
    // current fields.
    void InsertSorted(int32_t lastIndex, const CWString& text);
    // 1 when a goes before b: ascending (1), when its key is smaller;
    // descending (0), when its key is greater or equal; otherwise never.
    int32_t Compare(const CWString& a, const CWString& b);

    // The array being built during a sort; empty before and after.
    rg_WenBenShuZuLei Items;
    int32_t Ascending = 0;
    int32_t SortMode = ByText;
    // Which number of the text mode 4 compares (1-based; other values: their sum).
    int32_t ModeArgument = 0;
    rg_TavenorHanZiPinYinLei Pinyin;

    FRAME_FIELDS(Items, Ascending, SortMode, ModeArgument, Pinyin)

private:
    // Whether key(a) < key(b) under the current mode.
    bool KeyLess(const CWString& a, const CWString& b);
    CWString PinyinKey(const CWString& text);
};
