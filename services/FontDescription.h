#pragma once

#include "platform/BaseObject.h"
#include "platform/FrameFields.h"

#include <cstdint>

// A control font (face, size, styles, angle) and its one-line font text
// "face, size, bold, italic, underline, strikeout, angle", the form the
// control font setter reads. Owners may set the fields directly.
class rg_TavenorZiTiLei1 : public Object<rg_TavenorZiTiLei1> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorZiTiLei1";

    CWString Face = u"微软雅黑";
    int32_t Size = 11;
    int32_t Bold = 0;
    int32_t Italic = 0;
    int32_t Underline = 0;
    int32_t Strikeout = 0;
    // Tenths of a degree.
    int32_t Angle = 0;
    // Carried by copy, comparison and stream; no font text holds it.
    int32_t Reserved = 0;

    // The default font gives "微软雅黑, 11, 0, 0, 0, 0, 0".
    CWString ToText() const;
    // Takes every field but Reserved from a font text. Missing fields read as
    // empty (an empty face, zeros); fields past the seventh are ignored. A
    // style is on for "真", "true" or "1" (any case, blanks around ignored).
    void FromText(const CWString& text);

    FRAME_FIELDS(Face, Size, Bold, Italic, Underline, Strikeout, Angle, Reserved)
};
