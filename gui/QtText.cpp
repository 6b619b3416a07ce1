/*
 * Converts between CWString and QString by copying their UTF-16 units one for one, and swaps CR LF
 * for LF for Qt's multi-line widgets.
 */
#include "gui/QtText.h"

QString ToQString(const CWString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.Data()), static_cast<qsizetype>(text.Units().size()));
}

CWString FromQString(const QString& text)
{
    return CWString(std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size())));
}

QString ToQtLines(const CWString& text)
{
    QString converted = ToQString(text);
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return converted;
}

CWString FromQtLines(const QString& text)
{
    QString converted = text;
    // Every LF becomes CR LF, including one that DocumentLines made from a paragraph or line
    // separator.
    converted.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQString(converted);
}
