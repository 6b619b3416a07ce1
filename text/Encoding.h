#pragma once

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "text/CodePageTable.h"
#include "text/TextConverters.h"

#include <cstdint>
#include <span>

// The encodings of text files. Names are compared upper-cased (ASCII only) and
// whole: "ANSI" (also "GBK", "GBK2312" and the empty name) is the system ANSI
// code page, "UTF-8", "UTF-16" or "UTF-16LE" little-endian, "UTF-16BE"
// big-endian; any other name counts as UTF-16LE. No byte-order mark is ever
// added or removed here except by BomForEncoding.

// The byte-order mark of the encoding: EF BB BF for "UTF-8", FF FE for
// "UTF-16" and "UTF-16LE", FE FF for "UTF-16BE"; empty for any other name or
// when `wanted` is 0.
CByteBuffer BomForEncoding(const CWString& name, int32_t wanted);

// The byte-order mark the bytes begin with: the name of its encoding
// ("UTF-8", "UTF-16" or "UTF-16BE") and its length; an empty name and 0 when
// they begin with none. The one test for a mark that everything uses.
struct ByteOrderMark {
    CWString name;
    int32_t length = 0;
};
ByteOrderMark FindByteOrderMark(std::span<const uint8_t> bytes);
inline int32_t MarkLengthAtStart(std::span<const uint8_t> bytes) { return FindByteOrderMark(bytes).length; }

// The text up to its first zero unit as bytes in the named encoding. The name
// is upper-cased in place first, which callers rely on. With an out buffer that
// is not a placeholder the bytes go there and an empty buffer is returned;
// otherwise the bytes are returned (and also stored into a placeholder).
CByteBuffer EncodeText(const CWString& text, CWString& name, CByteBuffer* out = nullptr);

// The bytes in the named encoding as text, ending at the first zero unit. The
// name is upper-cased in place first. With an out text the text goes there and
// an empty text is returned.
CWString DecodeText(const CByteBuffer& bytes, CWString& name, CWString* out = nullptr);

// 1 when the multi-byte sequences of two and three bytes outnumber the bytes
// that fit no sequence; 0 for pure ASCII, an empty buffer, or four-byte
// sequences only.
int32_t LooksLikeUtf8(const CByteBuffer& bytes);
int32_t LooksLikeUtf8(std::span<const uint8_t> bytes);

// The encoding of bytes of undeclared encoding: a byte-order mark first (its
// length goes to `markLength`, else 0), then a zero among the first two bytes
// (UTF-16 without a mark), then the UTF-8 test, and at last the system charset
// as the code-page table names it (for example "gbk").
CWString DetectTextEncoding(const CByteBuffer& bytes, int32_t& markLength);
CWString DetectTextEncoding(std::span<const uint8_t> bytes, int32_t& markLength);

// 1 when the item equals one of the pieces of the list cut at any of the
// separators (pieces trimmed of code points 0-32, empty ones dropped).
int32_t IsItemInList(const CWString& item, const CWString& list, const CWString& separators);

// Every pair of bytes swapped; an unpaired final byte becomes 0. With inPlace
// 0 the swapped copy is returned and the argument is left alone; otherwise the
// argument is swapped and the result is not used.
CByteBuffer SwapBytePairs(CByteBuffer& bytes, int32_t inPlace);
void SwapBytePairsInPlace(CByteBuffer& bytes);

// Each replaces its argument by its converted form, ending at the first zero.
void AnsiToUtf16InPlace(CByteBuffer& bytes);
void Utf16ToAnsiInPlace(CByteBuffer& bytes);
void Utf16ToUtf8InPlace(CByteBuffer& bytes);
void Utf8ToUtf16InPlace(CByteBuffer& bytes);
