/*
 * Converts between text and byte buffers by encoding name, guesses the encoding of bytes, and
 * swaps or re-encodes buffers in place. Names are classified into ANSI, UTF-8, UTF-16, UTF-16BE or
 * other, and other is handled as UTF-16. DetectTextEncoding checks FindByteOrderMark first, then
 * zero bytes in the first two places, then LooksLikeUtf8. LooksLikeUtf8 trusts a vector census
 * when the input is clean and otherwise weighs byte by byte. If all of these fail,
 * DetectTextEncoding uses the charset of the system code page from the code page table.
 */
#include "text/Encoding.h"

#include "platform/Memory.h"
#include "platform/TextOps.h"
#include "text/EncodingName.h"
#include "text/Utf8Census.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

const CByteBuffer kUtf8Mark { 0xEF, 0xBB, 0xBF };
const CByteBuffer kUtf16Mark { 0xFF, 0xFE };
const CByteBuffer kUtf16BeMark { 0xFE, 0xFF };

bool IsContinuation(uint8_t byte)
{
    // True for the continuation form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

bool AllAscii(const uint8_t* eight)
{
    uint64_t word;
    // memcpy reads the eight bytes with no alignment requirement; the mask tests the high bit of
    // each byte.
    std::memcpy(&word, eight, sizeof word);
    return (word & 0x8080808080808080) == 0;
}

// The UTF-8 test byte by byte: the multi-byte sequences of two and three
// bytes (overlong forms and surrogates included, a sequence ending at the
// last byte too) against the bytes that fit none, four-byte sequences
// included. It stops once the bytes left cannot change the verdict.
bool WeighUtf8Bytewise(std::span<const uint8_t> bytes)
{
    // How often the verdict is looked at, in bytes.
    constexpr size_t kStretch = 4096;
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    size_t valid = 0;
    size_t invalid = 0;
    for (size_t at = 0; at < size;) {
        for (const size_t stretchEnd = std::min(size, at + kStretch); at < stretchEnd;) {
            // Skips eight ASCII bytes at once when eight remain. A stretch can end up to seven
            // bytes past stretchEnd, and left is taken from where it ends.
            if (at + 8 <= size && AllAscii(data + at)) {
                at += 8;
            } else if (data[at] < 0x80) {
                ++at;
            } else if (at + 1 < size && (data[at] & 0xE0) == 0xC0 && IsContinuation(data[at + 1])) {
                ++valid;
                at += 2;
            } else if (at + 2 < size && (data[at] & 0xF0) == 0xE0 && IsContinuation(data[at + 1]) && IsContinuation(data[at + 2])) {
                ++valid;
                at += 3;
            } else {
                ++invalid;
                ++at;
            }
        }
        // Each byte left adds at most one stray byte, and each sequence takes at least two of them.
        const size_t left = size - at;
        // If even every byte left were stray, valid would still win. For example, 5000 bytes with
        // 1000 sequences and no stray bytes after 4096 leave 904, and 1000 > 904 settles the
        // result as true.
        if (valid > invalid + left)
            return true;
        // If every byte left formed a two-byte sequence, valid could at best tie with invalid,
        // which loses.
        if (valid + left / 2 <= invalid)
            return false;
    }
    // Reached only for empty input, which gives false; input with no multi-byte sequence at all
    // also ends false, since 0 > 0 fails.
    return valid > invalid;
}

void Replace(CByteBuffer& bytes, CByteBuffer converted)
{
    // The converted buffer's storage is moved into bytes, replacing its contents.
    bytes.Vector() = std::move(converted.Vector());
}

void SwapPairs(const uint8_t* from, uint8_t* to, size_t size)
{
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint8_t first = from[i];
        to[i] = from[i + 1];
        to[i + 1] = first;
    }
    // An odd last byte has no partner and is written as 0.
    if (size % 2 != 0)
        to[size - 1] = 0;
}

CByteBuffer SwappedCopy(const CByteBuffer& bytes)
{
    CByteBuffer swapped;
    // Reserves, then sizes to match, so SwapPairs can write every byte; bytes itself stays
    // unchanged.
    ReserveWholeBlock(swapped.Vector(), static_cast<size_t>(bytes.Size()));
    swapped.Resize(bytes.Size());
    SwapPairs(bytes.Data(), swapped.Data(), static_cast<size_t>(bytes.Size()));
    return swapped;
}

}

CByteBuffer BomForEncoding(const CWString& name, int32_t wanted)
{
    // A wanted value of 0 always gives an empty mark, whatever the name.
    if (wanted == 0)
        return {};
    switch (ClassifyEncodingName(name, AnsiNames::Aliases)) {
    case EncodingKind::Utf8:
        return kUtf8Mark;
    case EncodingKind::Utf16:
        return kUtf16Mark;
    case EncodingKind::Utf16Be:
        return kUtf16BeMark;
    case EncodingKind::Ansi:
    case EncodingKind::Other:
        break;
    }
    return {};
}

CByteBuffer EncodeText(const CWString& text, CWString& name, CByteBuffer* out)
{
    // Upper-cases the caller's name in place before it is classified.
    name.MakeUpper();
    const EncodingKind kind = ClassifyEncodingName(name, AnsiNames::Aliases);
    CByteBuffer bytes;
    if (kind == EncodingKind::Ansi) {
        bytes = TextToAnsiBytes(text);
    } else if (kind == EncodingKind::Utf8) {
        bytes = TextToUtf8Bytes(text);
    } else {
        bytes = TextToUtf16Bytes(text);
        if (kind == EncodingKind::Utf16Be)
            SwapBytePairsInPlace(bytes);
    }
    // Given a buffer that is not a null object, the result is moved into it and the return is
    // empty. A null-object buffer gets a copy, and the bytes are returned as well.
    if (out && !out->IsNullObject()) {
        out->Vector() = std::move(bytes.Vector());
        return {};
    }
    if (out)
        out->Vector() = bytes.Vector();
    return bytes;
}

CWString DecodeText(const CByteBuffer& bytes, CWString& name, CWString* out)
{
    name.MakeUpper();
    const EncodingKind kind = ClassifyEncodingName(name, AnsiNames::Aliases);
    CWString text;
    if (kind == EncodingKind::Ansi) {
        text = AnsiBytesToText(bytes.Bytes());
    } else if (kind == EncodingKind::Utf8) {
        text = Utf8BytesToText(bytes.Bytes());
    } else if (kind == EncodingKind::Utf16Be) {
        // UTF-16BE is swapped into a copy first, so the caller's bytes stay untouched.
        text = Utf16BytesToText(SwappedCopy(bytes).Bytes());
    } else {
        text = Utf16BytesToText(bytes.Bytes());
    }
    // With out given, the text is moved there and an empty string is returned.
    if (!out)
        return text;
    *out = std::move(text);
    return {};
}

int32_t LooksLikeUtf8(std::span<const uint8_t> bytes)
{
    // Clean UTF-8, by far the most common, is weighed in one vector pass;
    // anything else byte by byte.
    Utf8Census census;
    census.Add(bytes);
    // The census is read only after Add has taken the whole span and Finish has run.
    census.Finish();
    if (census.IsClean())
        return census.LooksLikeUtf8() ? 1 : 0;
    return WeighUtf8Bytewise(bytes) ? 1 : 0;
}

int32_t LooksLikeUtf8(const CByteBuffer& bytes)
{
    return LooksLikeUtf8(bytes.Bytes());
}

ByteOrderMark FindByteOrderMark(std::span<const uint8_t> bytes)
{
    // Marks are tried in this order: UTF-8, UTF-16, then UTF-16BE. When none matches, the default
    // result is returned, and DetectTextEncoding treats its length as no mark.
    for (const auto& [name, mark] : { std::pair { u"UTF-8", &kUtf8Mark }, std::pair { u"UTF-16", &kUtf16Mark },
             std::pair { u"UTF-16BE", &kUtf16BeMark } }) {
        if (bytes.size() >= mark->Bytes().size() && std::equal(mark->Bytes().begin(), mark->Bytes().end(), bytes.begin()))
            return { CWString(name), mark->Size() };
    }
    return {};
}

CWString DetectTextEncoding(const CByteBuffer& bytes, int32_t& markLength)
{
    return DetectTextEncoding(bytes.Bytes(), markLength);
}

CWString DetectTextEncoding(std::span<const uint8_t> bytes, int32_t& markLength)
{
    ByteOrderMark mark = FindByteOrderMark(bytes);
    markLength = mark.length;
    if (mark.length != 0)
        return mark.name;
    // A zero in the second byte suggests UTF-16 with the low byte first, as in "A\0B\0"; a zero in
    // the first byte suggests the big-endian form.
    if (bytes.size() > 1) {
        if (bytes[1] == 0)
            return u"UTF-16";
        if (bytes[0] == 0)
            return u"UTF-16BE";
    }
    if (LooksLikeUtf8(bytes) == 1)
        return u"UTF-8";
    CWString system = CharsetNameForCodePage(GetACP());
    // The system code page's charset as the table stores it, or "GBK" when the table has no row
    // for it.
    return system.IsEmpty() ? CWString(u"GBK") : system;
}

int32_t IsItemInList(const CWString& item, const CWString& list, const CWString& separators)
{
    // The list is split at any of the separator characters, and each piece is compared with item
    // using ==; the result is 1 or 0.
    rg_WenBenShuZuLei pieces = SplitTextByChars(list, separators, true, true);
    for (int32_t i = 0; i < pieces.Count(); ++i) {
        if (pieces[i] == item)
            return 1;
    }
    return 0;
}

CByteBuffer SwapBytePairs(CByteBuffer& bytes, int32_t inPlace)
{
    // Swaps inside bytes and returns empty; otherwise returns a swapped copy and leaves bytes as
    // they were.
    if (inPlace != 0) {
        SwapPairs(bytes.Data(), bytes.Data(), static_cast<size_t>(bytes.Size()));
        return {};
    }
    return SwappedCopy(bytes);
}

void SwapBytePairsInPlace(CByteBuffer& bytes)
{
    SwapBytePairs(bytes, 1);
}

void AnsiToUtf16InPlace(CByteBuffer& bytes)
{
    Replace(bytes, AnsiBytesToUtf16Bytes(bytes.Bytes()));
}

void Utf16ToAnsiInPlace(CByteBuffer& bytes)
{
    Replace(bytes, TextToAnsiBytes(Utf16BytesToText(bytes.Bytes())));
}

void Utf16ToUtf8InPlace(CByteBuffer& bytes)
{
    Replace(bytes, TextToUtf8Bytes(Utf16BytesToText(bytes.Bytes())));
}

void Utf8ToUtf16InPlace(CByteBuffer& bytes)
{
    Replace(bytes, Utf8BytesToUtf16Bytes(bytes.Bytes()));
}
