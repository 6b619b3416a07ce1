/*
 * Converts text between CWString and QString by copying their UTF-16 units one for one.
 */
#include "platform/gui/QtText.h"

QString ToQString(const CWString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.Data()), static_cast<qsizetype>(text.Units().size()));
}

CWString FromQString(const QString& text)
{
    return CWString(std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size())));
}
