/*
 * Turns an encoding name into one EncodingKind. The name is upper-cased, then tested for ANSI,
 * then for the UTF names, and anything else is Other. The ANSI test uses either the fixed alias
 * list or the system charset name, which is computed once.
 */
#include "text/EncodingName.h"

#include "text/CodePageTable.h"
#include "text/TextConverters.h"

namespace {

CWString AsciiUpperCased(CWString name)
{
    name.MakeUpper();
    return name;
}

bool IsAnsiAlias(const CWString& upper)
{
    return upper.IsEmpty() || upper == u"ANSI" || upper == u"GBK" || upper == u"GBK2312";
}

}

const CWString& SystemCharsetName()
{
    // The code page is fixed for the life of the process.
    static const CWString name = AsciiUpperCased(CharsetNameForCodePage(GetACP()));
    return name;
}

EncodingKind ClassifyEncodingName(const CWString& name, AnsiNames ansiNames)
{
    const CWString upper = AsciiUpperCased(name);
    // ANSI is tested first, so a name that is both the system charset and a UTF name counts as
    // Ansi.
    const bool ansi = ansiNames == AnsiNames::Aliases ? IsAnsiAlias(upper) : upper == SystemCharsetName();
    if (ansi)
        return EncodingKind::Ansi;
    if (upper == u"UTF-8")
        return EncodingKind::Utf8;
    if (upper == u"UTF-16" || upper == u"UTF-16LE")
        return EncodingKind::Utf16;
    if (upper == u"UTF-16BE")
        return EncodingKind::Utf16Be;
    return EncodingKind::Other;
}
