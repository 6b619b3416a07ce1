#pragma once

#include "platform/BaseObject.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/Maps.h"
#include "platform/Mutex.h"

#include <cstdint>
#include <memory>

// Resource ids of the pinyin data: the covered characters as UTF-16 code
// units, and per character its packed syllable rows (toneless in bits 0-15,
// toned in bits 16-31).
inline constexpr int32_t kPinyinCharactersResource = 509;
inline constexpr int32_t kPinyinReadingsResource = 510;

// The first code unit turned from a-z into A-Z; anything else is returned unchanged.
CWString CapitalizeFirstLetter(const CWString& text);

// Turns Chinese characters into Hanyu Pinyin. Every covered character has one
// toneless and one toned reading; the data is read from the program's
// resources on the first conversion.
class rg_TavenorHanZiPinYinLei : public Object<rg_TavenorHanZiPinYinLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorHanZiPinYinLei";

    enum Mode : int32_t { Replace = 0, PinyinOnly = 1, NameSafe = 2, CharacterWithPinyin = 3 };

    // Replace puts each character's syllable in its place; PinyinOnly keeps
    // only the syllables; NameSafe keeps the syllables and a-z, A-Z, 0-9, "-"
    // and "_"; CharacterWithPinyin keeps the character and adds the syllable
    // in the format ("汉字[拼音]", "汉字(拼音)", "汉字{拼音}" or one of the
    // user's, where "汉字" stands for the character and "拼音" for the
    // syllable). Any other mode acts as PinyinOnly. The separator goes between
    // adjacent syllables, never in CharacterWithPinyin. Below 100 percent, each
    // character is converted with that chance. The text, the separator and the
    // format end at their first zero unit.
    CWString Convert(const CWString& text, int32_t capitalize, int32_t withTones, const CWString& separator,
        int32_t mode, const CWString& format, int32_t percent);

    // Fills the character map from the two resources; Convert calls it once.
    void LoadTables();

    // The frame's copy and load, which also bring the flat readings in line with the map.
    void CopyFrom(const CBaseObject& other) override;
    void LoadFromStream(CObjectStream& stream) override;

    FRAME_FIELDS(m_loaded, m_characterBytes, m_indexBytes, m_characterMap, m_loadLock)

    struct UnitReadings;

private:
    void EnsureLoaded();
    void RebuildUnitReadings();

    int32_t m_loaded = 0;
    CByteBuffer m_characterBytes;
    CByteBuffer m_indexBytes;
    rg_ZhengShuDaoZhengShuMoXuHaXiBiao m_characterMap;
    // Shared by copies, so an object and its copies never fill their maps at the same time.
    rg_HuChiSuoLei m_loadLock;
    // The character map laid out flat by code unit, so a conversion looks
    // each unit up in one step; built from the map whenever the map is filled
    // or replaced, never changed afterwards, and shared by copies.
    std::shared_ptr<const UnitReadings> m_unitReadings;
};
