#pragma once

#include "platform/CWString.h"

#include <QFont>

// The default font of the components.
inline constexpr char16_t kDefaultFontText[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";

// A control font from its font text ("face, size, bold, italic, underline,
// strikeout, angle"): size in points at 96 DPI, the face name mapped to an
// installed font ("微软雅黑" to the CJK font of the system). The angle is not
// part of a QFont; drawing code that needs it reads the text itself.
QFont FontFromText(const CWString& fontText);

// Pixels per inch of every drawing canvas, so that a point size gives the
// same pixels on every screen.
inline constexpr int32_t kCanvasDpi = 96;
