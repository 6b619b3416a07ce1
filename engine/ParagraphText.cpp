/*
 * Shared paragraph-text helpers: a character-set test and two expressions, each built once into a
 * function-local static on its first call.
 */
#include "engine/ParagraphText.h"

namespace {

rg_TavenorZhengZeBiaoDaShiLei CreateRegex(std::u16string_view pattern, int32_t global)
{
    rg_TavenorZhengZeBiaoDaShiLei regex;
    regex.Create(CWString(pattern), global);
    return regex;
}

}

int32_t ContainsAnyChar(std::u16string_view text, std::u16string_view chars)
{
    return !chars.empty() && text.find_first_of(chars) != std::u16string_view::npos ? 1 : 0;
}

bool IsBlankParagraph(const CWString& paragraph)
{
    return HtmlStripRegex().Replace(paragraph, CWString()).IsEmpty();
}

const rg_TavenorZhengZeBiaoDaShiLei& FirstVisibleCharRegex()
{
    // Global is off, so Replace swaps only the first visible character, and callers write $1 back
    // to keep it.
    static const rg_TavenorZhengZeBiaoDaShiLei regex = CreateRegex(u"([^\\s　])", 0);
    return regex;
}

const rg_TavenorZhengZeBiaoDaShiLei& HtmlStripRegex()
{
    static const rg_TavenorZhengZeBiaoDaShiLei regex = CreateRegex(HtmlStripPattern, 1);
    return regex;
}
