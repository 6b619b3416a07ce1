/*
 * Converts the font to and from its comma-separated font text. ToText writes the face, the size,
 * the four style flags as 1 or 0, and the angle. FromText splits the text and reads those seven
 * fields back in the same order.
 */
#include "services/FontDescription.h"

#include "platform/TextOps.h"
#include "text/SortedTextArray.h"

namespace {

constexpr int32_t kFontTextFields = 7;

CWString StyleText(int32_t style)
{
    return style != 0 ? u"1" : u"0";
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
    // Padding or cutting the list to seven pieces lets the reads below index every field, even for
    // a shorter text.
    pieces.Items().resize(kFontTextFields);
    Face = pieces[0];
    Size = pieces[1].ToInt();
    Bold = TextToBool(pieces[2]);
    Italic = TextToBool(pieces[3]);
    Underline = TextToBool(pieces[4]);
    Strikeout = TextToBool(pieces[5]);
    Angle = pieces[6].ToInt();
}
