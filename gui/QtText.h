#pragma once

#include "platform/CWString.h"

#include <QString>

// The one place where our text type and Qt's meet. Both hold UTF-16 code
// units, so the conversion copies units and never reinterprets them: lone
// surrogates and U+0000 survive the round trip.
QString ToQString(const CWString& text);
CWString FromQString(const QString& text);

// Text with CR LF line breaks, as our controls keep it, for a Qt widget that
// breaks lines with LF alone; and back. Only the two-unit CR LF changes.
QString ToQtLines(const CWString& text);
CWString FromQtLines(const QString& text);
