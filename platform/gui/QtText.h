#pragma once

#include "platform/CWString.h"

#include <QString>

// The one place where our text type and Qt's meet. Both hold UTF-16 code
// units, so the conversion copies units and never reinterprets them: lone
// surrogates and U+0000 survive the round trip.
QString ToQString(const CWString& text);
CWString FromQString(const QString& text);
