#pragma once

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"

#include <cstdint>
#include <span>

// Replaces the bytes in charset `from` by the same text in charset `to`,
// without a byte-order mark, after dropping the first `skip` bytes (the length
// of a mark the caller found). A name whose upper-cased form is "ANSI" is
// replaced in place by the upper-cased system charset ("GBK"), and "UTF8" by
// "UTF-8". The system charset, "UTF-8", "UTF-16", "UTF-16LE" and "UTF-16BE"
// convert directly; any other charset through the general converter, which
// leaves the bytes empty when it does not know a charset.
void ConvertCharset(CByteBuffer& bytes, CWString& from, CWString& to, int32_t skip);

// Replaces `out` by the whole file at `path` (nothing read: empty; an empty
// path keeps `out` as it is) converted to UTF-16LE. An empty name is replaced
// by the detected encoding; a given name is taken as it is, and only its own
// byte-order mark is skipped. `markFound` (when given) tells whether the bytes
// began with that mark; `raw` (when given and not a placeholder) receives a
// copy of the file's bytes.
void DecodeTextFile(CByteBuffer& out, const CWString& path, CWString& name, bool* markFound = nullptr,
    CByteBuffer* raw = nullptr);

// The whole text file, decoded as DecodeTextFile decodes it. The name tells
// the encoding used afterwards; `markFound` (when given) whether the file
// began with a byte-order mark. A file that cannot be read gives an empty text.
CWString ReadTextFile(const CWString& path, CWString& name, bool* markFound = nullptr);
// The bytes of a text file decoded as ReadTextFile decodes the file, straight
// into the text's code units.
CWString DecodeTextFileBytes(std::span<const uint8_t> bytes, CWString& name, bool* markFound = nullptr);

// Writes the text up to its first zero unit as the whole file in the named
// encoding, with the encoding's byte-order mark first when `withMark` is
// nonzero and the encoding has one. Missing folders are created; the old file
// stays whole until the new content is complete. 1 on success, else 0.
[[nodiscard]] int32_t WriteTextFile(const CWString& text, const CWString& path, CWString& name, int32_t withMark);
