/*
 * Reads, decodes, converts and writes text files in named charsets, with UTF-16LE bytes as the
 * meeting point of most conversions. ConvertCharset is the core: it renames "ANSI" and "UTF8" in
 * the caller's variables, converts in place between the kinds ClassifyEncodingName knows, and
 * hands any other name to ConvertNamedCharsets. Readers first settle the charset name, detecting
 * it when empty, and the length of its byte-order mark, then decode only the bytes after the mark.
 * WriteTextFile encodes the text, prepends a mark when asked, and creates a missing folder before
 * replacing the file.
 */
#include "text/TextFile.h"

#include "platform/FileReadWrite.h"
#include "platform/FileSystem.h"
#include "platform/Memory.h"
#include "text/Encoding.h"
#include "text/EncodingName.h"
#include "text/PathFunctions.h"

#include <algorithm>
#include <span>

namespace {

// Conversions rename "ANSI" and "UTF8" before they look at a name, and the
// caller's variable keeps the new name.
void NormaliseCharsetName(CWString& name)
{
    if (name.CompareNoCase(u"ANSI") == 0)
        name = SystemCharsetName();
    else if (name.CompareNoCase(u"UTF8") == 0)
        name = u"UTF-8";
}

EncodingKind CharsetKind(const CWString& name)
{
    return ClassifyEncodingName(name, AnsiNames::SystemCharset);
}

void DropLeadingBytes(CByteBuffer& bytes, int32_t count)
{
    bytes.Remove(0, count);
}

// Each branch first brings the bytes to UTF-16LE, then leaves them there or encodes them for the
// target. The last three branches start from UTF-16LE already. For example, UTF-16BE to UTF-8
// swaps each byte pair, then encodes to UTF-8.
void ConvertDirectly(CByteBuffer& bytes, EncodingKind from, EncodingKind to)
{
    if (from == EncodingKind::Ansi) {
        AnsiToUtf16InPlace(bytes);
        if (to == EncodingKind::Utf8)
            Utf16ToUtf8InPlace(bytes);
        else if (to == EncodingKind::Utf16Be)
            SwapBytePairsInPlace(bytes);
    } else if (from == EncodingKind::Utf8) {
        Utf8ToUtf16InPlace(bytes);
        if (to == EncodingKind::Ansi)
            Utf16ToAnsiInPlace(bytes);
        else if (to == EncodingKind::Utf16Be)
            SwapBytePairsInPlace(bytes);
    } else if (from == EncodingKind::Utf16Be) {
        SwapBytePairsInPlace(bytes);
        if (to == EncodingKind::Utf8)
            Utf16ToUtf8InPlace(bytes);
        else if (to == EncodingKind::Ansi)
            Utf16ToAnsiInPlace(bytes);
    } else if (to == EncodingKind::Utf8) {
        Utf16ToUtf8InPlace(bytes);
    } else if (to == EncodingKind::Ansi) {
        Utf16ToAnsiInPlace(bytes);
    } else if (to == EncodingKind::Utf16Be) {
        SwapBytePairsInPlace(bytes);
    }
}

// A given name is never second-guessed: only its own mark counts.
int32_t MarkLengthOfNamedEncoding(std::span<const uint8_t> bytes, const CWString& name)
{
    const CByteBuffer mark = BomForEncoding(name, 1);
    const std::span<const uint8_t> expected = mark.Bytes();
    // A name with no mark, or bytes shorter than the mark, gives 0.
    const bool found = !expected.empty() && bytes.size() >= expected.size()
        && std::equal(expected.begin(), expected.end(), bytes.begin());
    return found ? mark.Size() : 0;
}

// An empty name is replaced by the detected encoding; the length of the
// mark the bytes begin with, for the named or detected encoding.
int32_t NameEncodingAndFindMark(std::span<const uint8_t> bytes, CWString& name, bool* markFound)
{
    int32_t markLength = 0;
    if (name.IsEmpty())
        name = DetectTextEncoding(bytes, markLength);
    else
        markLength = MarkLengthOfNamedEncoding(bytes, name);
    if (markFound)
        *markFound = markLength != 0;
    return markLength;
}

// Text in one of the charsets decoded straight into code units; any other
// charset through UTF-16LE bytes, as ConvertCharset converts it.
CWString DecodeNormalisedCharset(std::span<const uint8_t> bytes, const CWString& name)
{
    switch (CharsetKind(name)) {
    case EncodingKind::Utf8:
        return Utf8BytesToText(bytes);
    case EncodingKind::Utf16:
        return Utf16BytesToText(bytes);
    case EncodingKind::Ansi:
        return AnsiBytesToText(bytes);
    case EncodingKind::Utf16Be:
    case EncodingKind::Other:
        break;
    }
    CByteBuffer units(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The name is copied because ConvertCharset rewrites the names it is given. The bytes come
    // back as UTF-16LE and then decode to units.
    CWString from = name;
    CWString utf16 = u"UTF-16";
    ConvertCharset(units, from, utf16, 0);
    return Utf16BytesToText(units.Bytes());
}

CByteBuffer MarkedBytes(CByteBuffer mark, const CByteBuffer& bytes)
{
    ReserveWholeBlock(mark.Vector(), static_cast<size_t>(mark.Size() + bytes.Size()));
    mark.Append(bytes.Bytes());
    return mark;
}

}

void ConvertCharset(CByteBuffer& bytes, CWString& from, CWString& to, int32_t skip)
{
    NormaliseCharsetName(from);
    NormaliseCharsetName(to);
    // The comparison ignores case and happens after renaming, so "UTF8" and "utf-8" count as the
    // same charset. Then only the mark is dropped.
    if (to.CompareNoCase(from) == 0) {
        if (skip != 0)
            DropLeadingBytes(bytes, skip);
        return;
    }
    const EncodingKind fromKind = CharsetKind(from);
    const EncodingKind toKind = CharsetKind(to);
    if (fromKind != EncodingKind::Other && toKind != EncodingKind::Other) {
        if (skip != 0)
            DropLeadingBytes(bytes, skip);
        ConvertDirectly(bytes, fromKind, toKind);
        return;
    }
    // The skip is clamped to the byte count, so a skip past the end converts nothing. The result
    // replaces the bytes entirely, and it is empty when either name is unknown.
    std::span<const uint8_t> data = bytes.Bytes();
    if (skip > 0)
        data = data.subspan(std::min(static_cast<size_t>(skip), data.size()));
    CByteBuffer converted = ConvertNamedCharsets(data, from, to);
    bytes.Vector() = std::move(converted.Vector());
}

void DecodeTextFile(CByteBuffer& out, const CWString& path, CWString& name, bool* markFound, CByteBuffer* raw)
{
    if (!path.IsEmpty()) {
        out.ReadFromFile(path);
        // raw receives the undecoded file bytes, but only when a non-null object is given.
        if (raw && !raw->IsNullObject()) {
            ReserveWholeBlock(raw->Vector(), static_cast<size_t>(out.Size()));
            raw->Vector() = out.Vector();
        }
    }
    // Afterwards out holds UTF-16LE bytes without the mark, and name holds the detected or renamed
    // charset.
    const int32_t markLength = NameEncodingAndFindMark(out.Bytes(), name, markFound);
    CWString utf16 = u"UTF-16";
    ConvertCharset(out, name, utf16, markLength);
}

CWString ReadTextFile(const CWString& path, CWString& name, bool* markFound)
{
    std::vector<uint8_t> bytes;
    // A failed read is not reported; decoding goes on with bytes as the read left it.
    if (!path.IsEmpty())
        (void)ReadWholeFile(path, bytes);
    return DecodeTextFileBytes(bytes, name, markFound);
}

CWString DecodeTextFileBytes(std::span<const uint8_t> bytes, CWString& name, bool* markFound)
{
    // The mark is found under the name as given, before "ANSI" or "UTF8" is renamed.
    const int32_t markLength = NameEncodingAndFindMark(bytes, name, markFound);
    NormaliseCharsetName(name);
    return DecodeNormalisedCharset(bytes.subspan(static_cast<size_t>(markLength)), name);
}

int32_t WriteTextFile(const CWString& text, const CWString& path, CWString& name, int32_t withMark)
{
    CByteBuffer bytes = TextToUtf16Bytes(text);
    CWString utf16 = u"UTF-16";
    // name is renamed here, so the mark added below belongs to the renamed charset.
    ConvertCharset(bytes, utf16, name, 0);
    if (withMark != 0)
        bytes = MarkedBytes(BomForEncoding(name, withMark), bytes);
    CWString folder = GetPathDirectory(path);
    // If the folder is missing and cannot be created, this returns 0 without writing. Otherwise it
    // returns 1 only when the content was replaced.
    if (!folder.IsEmpty() && !FileExists(folder) && !CreateDirectoryPath(folder))
        return 0;
    return ReplaceFileContent(path, bytes.Bytes()) ? 1 : 0;
}
