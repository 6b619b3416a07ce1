#pragma once

#include "platform/Maps.h"
#include "services/IniStore.h"

#include <cstdint>
#include <string_view>

// Typed values in one section of the settings file, and long texts kept in
// side files beside it. Texts keep their line breaks (CR LF is stored as
// U+001E), integers are stored as decimal text, booleans as "真" and "假".
//
// A long text lives in the file "ini/" + prefix + "[" + section + "]" + key in
// the settings file's folder, as UTF-16LE code units without a mark; the
// prefix is the settings file's base name, empty for "软件配置". A side file is
// written only when its text differs from what was last read or written.
class rg_TavenorPeiZhiLei : public Object<rg_TavenorPeiZhiLei, rg_TavenorPeiZhiJiLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorPeiZhiLei";

    CWString ReadText(const CWString& key, const CWString& defaultText);
    // 1 on success, 0 when the value could not be stored.
    int32_t WriteText(const CWString& key, const CWString& text);
    // The leading decimal number of the stored text; the default when the key is missing.
    int32_t ReadInt(const CWString& key, int32_t defaultValue);
    int32_t WriteInt(const CWString& key, int32_t value);
    // True exactly when the stored text is "真".
    bool ReadBool(const CWString& key, bool defaultValue);
    int32_t WriteBool(const CWString& key, bool value);
    // The side file's content. A missing side file gives the default, and
    // writing that default back later writes nothing.
    CWString ReadLongText(const CWString& key, const CWString& defaultText);
    // 1 when the side file was up to date or has been written, 0 when writing
    // failed (it is tried again by the next write) or the settings file has
    // no path to put side files beside.
    int32_t WriteLongText(const CWString& key, const CWString& text);

    // The side file of a key in the current section; empty when the store has no settings path.
    CWString SideFilePath(const CWString& key) const;

    bool IsEqual(const CBaseObject& other) const override;

    CWString CurrentSection;
    rg_WenBenDaoWenBenHaXiBiao SideFileChecksums;

    FRAME_FIELDS(CurrentSection, SideFileChecksums)

private:
    CWString SideFilePrefix() const;
    CWString ChecksumKey(const CWString& key) const;
};
