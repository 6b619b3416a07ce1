#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"
#include "text/Random.h"

#include <cstdint>

// A text array that a word inserter draws from in place of its own library.
// It is borrowed, not owned: the object copies and compares the reference,
// and a stream keeps no reference into another process's memory, so it
// stores 8 zero bytes and always loads as none.
template <>
struct FrameField<const rg_WenBenShuZuLei*> {
    static bool Equal(const rg_WenBenShuZuLei* a, const rg_WenBenShuZuLei* b) { return a == b; }
    static void Copy(const rg_WenBenShuZuLei*& to, const rg_WenBenShuZuLei* from) { to = from; }
    static void Save(CObjectStream& stream, const rg_WenBenShuZuLei*) { stream.WriteScalar(int64_t { 0 }); }
    static void Load(CObjectStream& stream, const rg_WenBenShuZuLei*& list)
    {
        int64_t handle = 0;
        stream.ReadScalar(handle);
        list = nullptr;
    }
};

// Inserts a word drawn from a library into a text: at random places (moved
// out of Latin words and HTML tags), before boundary strings, at the start
// or at the end, optionally wrapped in a template or on a line of its own.
class rg_TavenorCiKuChaRuLei : public Object<rg_TavenorCiKuChaRuLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorCiKuChaRuLei";

    enum Mode : int32_t {
        RandomPlace = 0,
        BeforeBoundary = 1,
        StartOutsideWords = 2,
        Start = 3,
        End = 4,
        StartOwnLine = 5,
        EndOwnLine = 6,
    };

    // Inserts one drawn word RandomInRange(minCount, maxCount) times; every
    // position is chosen in the text as it was before the call. The lists
    // `boundaries`, `templates` and `noWrapList` separate their items by "|";
    // in boundaries a backslash followed by n stands for CR LF. In a template
    // "**" becomes linkValue and "*" the word. A word containing an item of
    // noWrapList is not wrapped. The drawn word is appended to usedWords
    // unless that is the null object. The unnamed arguments are not read.
    void InsertWords(CWString& text, int32_t minCount, int32_t maxCount, int32_t, int32_t mode, int32_t,
        const CWString& boundaries, int32_t, int32_t, int32_t, const CWString& templates, const CWString& linkValue,
        rg_WenBenShuZuLei& usedWords, int32_t, const CWString& noWrapList);

    // Candidate words, each a CByteBuffer of UTF-16LE code units.
    CObjectArray WordLibrary;
    // Draws library indexes, so that repeated draws run through the library without repeats.
    rg_TavenorSuiJiShuBuChongFuLei WordPicker;
    // When set, words are drawn from this list instead of the library.
    const rg_WenBenShuZuLei* BorrowedWords = nullptr;

    FRAME_FIELDS(WordLibrary, WordPicker, BorrowedWords)

private:
    int32_t WordSourceSize() const;
    CWString DrawWord();
};
