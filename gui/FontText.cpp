#include "gui/FontText.h"

#include "gui/QtText.h"
#include "services/FontDescription.h"

#include <QStringList>

namespace {

// The face the program asks for by name is a Windows font; the one CJK font
// the installation guarantees takes its place, a second common one after it.
void SubstituteWindowsFaces()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("微软雅黑"),
            { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC") });
        QFont::insertSubstitutions(QStringLiteral("宋体"),
            { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Serif CJK SC") });
        return true;
    }();
    (void)done;
}

}

QFont FontFromText(const CWString& fontText)
{
    SubstituteWindowsFaces();
    rg_TavenorZiTiLei1 description;
    description.FromText(fontText);
    QFont font(ToQString(description.Face).trimmed());
    // A size the text does not give keeps the default size of the font.
    if (description.Size > 0)
        font.setPointSizeF(description.Size);
    font.setBold(description.Bold != 0);
    font.setItalic(description.Italic != 0);
    font.setUnderline(description.Underline != 0);
    font.setStrikeOut(description.Strikeout != 0);
    return font;
}
