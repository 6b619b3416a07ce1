#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"

#include <cstdint>

// Reads a text piece by piece: each ReadLine returns the text from the
// current position up to the next separator and moves past that separator.
// Assign Text, call SetSeparators, then read while Position <= LastIndex.
class rg_TavenorDouRuYiHangLei : public Object<rg_TavenorDouRuYiHangLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorDouRuYiHangLei";

    // Single mode (multi 0): the separator is `separators`, or, when that is
    // empty or CR LF, the line end the text uses (CR LF, else CR, else LF).
    // Multi mode: the "|"-separated alternatives (trimmed, empty ones left
    // out), or CR and LF when `separators` is empty or CR LF; the earliest
    // occurrence ends a piece, the first listed wins a tie.
    void SetSeparators(const CWString& separators, int32_t multi);
    // The next piece; an empty text once the reader is exhausted.
    void ReadLine(CWString& piece);

    int32_t Position = 0;
    CWString Text;
    CWString Separator;
    int32_t LastIndex = 0;
    int32_t SeparatorLength = 0;
    rg_WenBenShuZuLei Separators;
    int32_t Multi = 0;
    int32_t FoundIndex = 0;
    int32_t CandidateIndex = 0;
    CWString SpareText;

    FRAME_FIELDS(Position, Text, Separator, LastIndex, SeparatorLength, Separators, Multi, FoundIndex, CandidateIndex, SpareText)

private:
    int32_t FindSingle() const;
    int32_t FindEarliestAlternative();
};
