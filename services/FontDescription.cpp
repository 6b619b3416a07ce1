#include "services/FontDescription.h"

#include "platform/TextOps.h"

namespace {

constexpr int32_t kFontTextFields = 7;

CWString StyleText(int32_t style)
{
    return style != 0 ? u"1" : u"0";
}

bool IsTrueText(const CWString& piece)
{
    CWString word = TrimControlAndSpace(piece);
    return word == u"真" || word.CompareNoCase(u"true") == 0 || word == u"1";
}

}

CWString rg_TavenorZiTiLei1::ToText() const
{
    CWString text = Face;
    for (const CWString& field : { CWString::FromInt(Size), StyleText(Bold), StyleText(Italic), StyleText(Underline),
             StyleText(Strikeout), CWString::FromInt(Angle) })
        text += u", " + field;
    return text;
}

void rg_TavenorZiTiLei1::FromText(const CWString& text)
{
    rg_WenBenShuZuLei pieces = SplitTextByString(text, u",", true, false);
    pieces.Items().resize(kFontTextFields);
    Face = pieces[0];
    Size = pieces[1].ToInt();
    Bold = IsTrueText(pieces[2]);
    Italic = IsTrueText(pieces[3]);
    Underline = IsTrueText(pieces[4]);
    Strikeout = IsTrueText(pieces[5]);
    Angle = pieces[6].ToInt();
}
