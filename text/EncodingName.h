#pragma once

#include "platform/CWString.h"

// What an encoding name stands for. Every reader of encoding names asks here,
// so that a name means the same to the whole-file functions, the block
// decoders and the text codec. Names are compared upper-cased (ASCII letters
// only) and whole: "utf-16le" is "UTF-16LE", while "UTF_8" or "UTF 8" name no
// encoding of these.

enum class EncodingKind {
    // The system ANSI code page.
    Ansi,
    // "UTF-8".
    Utf8,
    // "UTF-16" and "UTF-16LE": little-endian, the in-memory form of text.
    Utf16,
    // "UTF-16BE".
    Utf16Be,
    // Any other name: a charset for the general converter; EncodeText and
    // DecodeText read it as UTF-16LE.
    Other,
};

// The names of the system ANSI code page, the one thing readers differ on.
enum class AnsiNames {
    // The system charset as the code-page table names it ("GBK"): the charset
    // conversions, which replace "ANSI" by that name before they look.
    SystemCharset,
    // "ANSI", "GBK", "GBK2312" and the empty name: EncodeText and DecodeText.
    Aliases,
};

[[nodiscard]] EncodingKind ClassifyEncodingName(const CWString& name, AnsiNames ansiNames);

// The charset of the system ANSI code page, upper-cased ("GBK"; empty when the
// code-page table has no row for it): the name "ANSI" becomes in conversions.
[[nodiscard]] const CWString& SystemCharsetName();
