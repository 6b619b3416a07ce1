#pragma once

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/UninitializedVector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <span>
#include <string_view>

// The text converters of the platform. Texts travel as zero-terminated
// strings: a text is taken up to its first zero code unit, and a decoding ends
// at the first zero it meets. The code-page tables are Microsoft's, as the
// ICU converters reproduce them.

// The Windows code page that stands for the system's ANSI code page:
// simplified Chinese, 936.
int32_t GetACP();

std::u16string_view TextUpToZero(std::u16string_view text);

// The text in the ANSI code page, without terminator. Each code unit that the
// code page cannot represent becomes its default character "?", so a
// character beyond U+FFFF becomes "??".
CByteBuffer TextToAnsiBytes(std::u16string_view text);
// The text's code units up to its first zero unit as UTF-16LE bytes.
CByteBuffer TextToUtf16Bytes(std::u16string_view text);
// Bytes in the ANSI code page up to the first zero byte; each invalid or
// unmapped sequence becomes "?".
CWString AnsiBytesToText(std::span<const uint8_t> bytes);
// The text in UTF-8 without a byte-order mark; a lone surrogate becomes U+FFFD.
CByteBuffer TextToUtf8Bytes(std::u16string_view text);
// UTF-8 up to the first zero byte; each maximal invalid subsequence becomes
// U+FFFD. A byte-order mark is not special here: it decodes to U+FEFF.
CWString Utf8BytesToText(std::span<const uint8_t> bytes);
// Little-endian code units up to the first zero unit; an odd final byte is
// the low byte of a last unit.
CWString Utf16BytesToText(std::span<const uint8_t> bytes);

// The decodings above, giving the code units as UTF-16LE bytes.
CByteBuffer AnsiBytesToUtf16Bytes(std::span<const uint8_t> bytes);
CByteBuffer Utf8BytesToUtf16Bytes(std::span<const uint8_t> bytes);

// Bytes in one named charset as bytes in another, without a byte-order mark.
// A charset of the code-page table converts with the Microsoft table of its
// code page ("iso-8859-1" is code page 1252), "UTF-16" is little-endian, and
// any other name is the converter of that name. The text in between ends at
// its first zero unit. Empty when either charset is unknown.
CByteBuffer ConvertNamedCharsets(std::span<const uint8_t> bytes, const CWString& from, const CWString& to);

// Well-formed UTF-8 without a zero byte: bytes that decode to a text and
// encode back to themselves, so they can be copied or cut as they are.
bool IsCleanUtf8(std::span<const uint8_t> bytes);

// Decodes bytes in the ANSI code page that come in pieces: a character that
// one piece cuts is finished with the next, so the pieces decode exactly as
// the bytes would whole. The pieces hold no zero byte.
class AnsiPieceDecoder {
public:
    AnsiPieceDecoder();
    ~AnsiPieceDecoder();
    AnsiPieceDecoder(const AnsiPieceDecoder&) = delete;
    AnsiPieceDecoder& operator=(const AnsiPieceDecoder&) = delete;

    // Appends the units of the next bytes to `units`; `last`: no bytes follow.
    void Decode(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units);

private:
    struct Converter;
    std::unique_ptr<Converter> m_converter;
};

// The units (none of them zero) encoded into `out`, which has room for the
// most bytes they can take (three per unit for UTF-8, two for the ANSI code
// page); returns the number of bytes written. As TextToUtf8Bytes and
// TextToAnsiBytes encode them.
size_t EncodeUtf8Into(std::u16string_view units, uint8_t* out);
size_t EncodeAnsiInto(std::u16string_view units, uint8_t* out);
// UTF-8 bytes (no zero among them) decoded into `out`, which has room for one
// unit per byte; returns the number of units. As Utf8BytesToText decodes them.
size_t DecodeUtf8Into(std::span<const uint8_t> bytes, char16_t* out);
