#pragma once

#include "platform/CWString.h"

#include <ostream>

// Lets test failures show texts readably.
inline void PrintTo(const CWString& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}
