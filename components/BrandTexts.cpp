/*
 * Keeps the about text in one function-local static, which AboutText reads and SetAboutText
 * replaces.
 */
#include "components/BrandTexts.h"

namespace {

CWString& AboutTextSlot()
{
    static CWString text;
    return text;
}

}

const CWString& AboutText()
{
    return AboutTextSlot();
}

void SetAboutText(const CWString& text)
{
    AboutTextSlot() = text;
}
