#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <string>

// A file name holds at most this many code units (titles are cut to it).
inline constexpr int32_t kMaxFileNameUnits = 200;
// What a Linux file system takes for one name, in bytes of its native form.
inline constexpr int32_t kMaxFileNameBytes = 255;

// Drops the leading dots of a name, which would hide it, and the blanks they
// leave in front; a name of dots alone becomes empty.
void DropLeadingDots(std::u16string& units);

// Turns a title into something usable as one file name, in place: the
// characters \ / : * ? | < > " become their full-width forms, control
// characters are deleted, leading dots (which would hide the file, or name a
// folder) are dropped with the blanks they leave in front, so that a name of
// dots alone becomes empty, and the text is cut to kMaxFileNameUnits units and to
// `maxBytes` bytes of its native form, never inside a character. The result
// never exceeds the limits and comes through a second pass unchanged. A
// caller that adds an extension passes the bytes left over for the name.
void MakeFileNameSafe(CWString& text, int32_t maxBytes = kMaxFileNameBytes);
CWString ToSafeFileName(const CWString& text, int32_t maxBytes = kMaxFileNameBytes);
