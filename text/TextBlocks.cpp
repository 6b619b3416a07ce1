#include "text/TextBlocks.h"

#include "text/Encoding.h"
#include "text/TextConverters.h"
#include "text/TextFile.h"
#include "text/Utf8Census.h"

#include <algorithm>
#include <cstring>

namespace {

CWString Upper(CWString name)
{
    name.MakeUpper();
    return name;
}

CWString SystemCharset()
{
    return Upper(CharsetNameForCodePage(GetACP()));
}

// Where the bytes can be cut without cutting a sequence: before a lead byte
// among the last three whose sequence needs more bytes than follow it. A lead
// byte never continues a sequence, so the decoding of the bytes before the
// cut and after it is the decoding of the whole.
size_t Utf8SafeEnd(std::span<const uint8_t> bytes)
{
    const size_t size = bytes.size();
    for (size_t back = 1; back <= std::min<size_t>(3, size); ++back) {
        const uint8_t byte = bytes[size - back];
        if (byte < 0x80)
            return size;
        if (byte < 0xC0)
            continue;
        const size_t needed = byte >= 0xF8 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return back < needed ? size - back : size;
    }
    return size;
}

std::span<const uint8_t> UpToZero(std::span<const uint8_t> bytes, bool& ended)
{
    const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
    if (!zero)
        return bytes;
    ended = true;
    return bytes.first(static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes.data()));
}

// Decodes the bytes up to where they can be cut (all of them when `last`) and
// appends the units; returns how many bytes it took.
size_t DecodeUtf8Prefix(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units)
{
    const size_t end = last ? bytes.size() : Utf8SafeEnd(bytes);
    const size_t before = units.size();
    units.resize(before + end);
    units.resize(before + DecodeUtf8Into(bytes.first(end), units.data() + before));
    return end;
}

void AppendUnits(std::span<const uint8_t> pairs, bool swapped, UninitializedUnits& units)
{
    const size_t count = pairs.size() / 2;
    if (count == 0)
        return;
    const size_t before = units.size();
    units.resize(before + count);
    char16_t* out = units.data() + before;
    if (!swapped) {
        std::memcpy(out, pairs.data(), count * 2);
        return;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<char16_t>(pairs[2 * i] << 8 | pairs[2 * i + 1]);
}

// The index of the first zero unit, or the size.
size_t FirstZero(const char16_t* units, size_t size)
{
    return static_cast<size_t>(std::find(units, units + size, u'\0') - units);
}

}

TextBlockDecoder::TextBlockDecoder(const CWString& name) : m_name(name)
{
    CWString upper = Upper(NormalisedEncodingName(name));
    const CWString system = SystemCharset();
    if (upper == u"UTF-16" || upper == u"UTF-16LE")
        m_kind = Kind::Utf16;
    else if (upper == u"UTF-16BE")
        m_kind = Kind::Utf16Be;
    else if (upper == u"UTF-8")
        m_kind = Kind::Utf8;
    else if (upper == system)
        m_kind = Kind::Ansi;
    else
        m_kind = Kind::Other;
    if (m_kind == Kind::Ansi)
        m_ansi = std::make_unique<AnsiPieceDecoder>();
}

TextBlockDecoder::~TextBlockDecoder() = default;

void TextBlockDecoder::Decode(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units)
{
    units.clear();
    if (m_ended)
        return;
    if (m_held) {
        units.push_back(*m_held);
        m_held.reset();
    }
    switch (m_kind) {
    case Kind::Ansi: {
        std::span<const uint8_t> text = UpToZero(bytes, m_ended);
        m_ansi->Decode(text, last || m_ended, units);
        break;
    }
    case Kind::Utf8:
        DecodeUtf8(bytes, last, units);
        break;
    case Kind::Utf16:
    case Kind::Utf16Be:
        DecodeUtf16(bytes, last, units);
        break;
    case Kind::Other:
        DecodeOther(bytes, last, units);
        break;
    }
    HoldBackHighSurrogate(last, units);
}

void TextBlockDecoder::DecodeUtf8(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units)
{
    bytes = UpToZero(bytes, m_ended);
    last = last || m_ended;
    if (!m_carry.empty()) {
        // The sequence the previous block cut, finished with the first bytes of this one.
        const size_t borrowed = std::min<size_t>(bytes.size(), 8);
        std::vector<uint8_t> joined = m_carry;
        joined.insert(joined.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(borrowed));
        const bool joinedIsLast = last && borrowed == bytes.size();
        const size_t taken = DecodeUtf8Prefix(joined, joinedIsLast, units);
        if (taken < m_carry.size()) {
            m_carry.assign(joined.begin() + static_cast<std::ptrdiff_t>(taken), joined.end());
            return;
        }
        bytes = bytes.subspan(taken - m_carry.size());
        m_carry.clear();
    }
    const size_t taken = DecodeUtf8Prefix(bytes, last, units);
    m_carry.assign(bytes.begin() + static_cast<std::ptrdiff_t>(taken), bytes.end());
}

void TextBlockDecoder::DecodeUtf16(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units)
{
    const bool swapped = m_kind == Kind::Utf16Be;
    const size_t before = units.size();
    if (!m_carry.empty() && !bytes.empty()) {
        const uint8_t pair[2] = { m_carry.front(), bytes.front() };
        AppendUnits(pair, swapped, units);
        m_carry.clear();
        bytes = bytes.subspan(1);
    }
    AppendUnits(bytes, swapped, units);
    if (bytes.size() % 2 != 0)
        m_carry.assign(1, bytes.back());
    const size_t zero = before + FirstZero(units.data() + before, units.size() - before);
    if (zero < units.size()) {
        units.resize(zero);
        m_ended = true;
        return;
    }
    // An odd last byte is the low byte of a last unit; big-endian pairs lose it.
    if (last && !m_carry.empty() && !swapped && m_carry.front() != 0)
        units.push_back(m_carry.front());
}

// Names the lists never give go through the general converter, whole.
void TextBlockDecoder::DecodeOther(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units)
{
    m_carry.insert(m_carry.end(), bytes.begin(), bytes.end());
    if (!last)
        return;
    CByteBuffer whole(std::move(m_carry));
    m_carry.clear();
    CWString name = m_name;
    CWString utf16 = u"UTF-16";
    ConvertCharset(whole, name, utf16, 0);
    CWString text = Utf16BytesToText(whole.Bytes());
    units.insert(units.end(), text.Units().begin(), text.Units().end());
    m_ended = true;
}

void TextBlockDecoder::HoldBackHighSurrogate(bool last, UninitializedUnits& units)
{
    if (!last && !m_ended && !units.empty() && IsHighSurrogate(units.back())) {
        m_held = units.back();
        units.pop_back();
    }
}

TextBlockEncoder::TextBlockEncoder(const CWString& name) : m_name(NormalisedEncodingName(name))
{
    CWString upper = Upper(m_name);
    if (upper == u"UTF-16" || upper == u"UTF-16LE")
        m_kind = Kind::Utf16;
    else if (upper == u"UTF-16BE")
        m_kind = Kind::Utf16Be;
    else if (upper == u"UTF-8")
        m_kind = Kind::Utf8;
    else if (upper == SystemCharset())
        m_kind = Kind::Ansi;
    else
        m_kind = Kind::Other;
}

void TextBlockEncoder::Encode(std::u16string_view units, UninitializedBytes& bytes) const
{
    const size_t before = bytes.size();
    switch (m_kind) {
    case Kind::Utf8:
        bytes.resize(before + units.size() * 3);
        bytes.resize(before + EncodeUtf8Into(units, bytes.data() + before));
        return;
    case Kind::Ansi:
        bytes.resize(before + units.size() * 2);
        bytes.resize(before + EncodeAnsiInto(units, bytes.data() + before));
        return;
    case Kind::Utf16:
        bytes.resize(before + units.size() * 2);
        std::memcpy(bytes.data() + before, units.data(), units.size() * 2);
        return;
    case Kind::Utf16Be:
        bytes.resize(before + units.size() * 2);
        for (size_t i = 0; i < units.size(); ++i) {
            bytes[before + 2 * i] = static_cast<uint8_t>(units[i] >> 8);
            bytes[before + 2 * i + 1] = static_cast<uint8_t>(units[i]);
        }
        return;
    case Kind::Other:
        break;
    }
    CByteBuffer converted = TextToUtf16Bytes(units);
    CWString from = u"UTF-16";
    CWString to = m_name;
    ConvertCharset(converted, from, to, 0);
    bytes.insert(bytes.end(), converted.Bytes().begin(), converted.Bytes().end());
}

std::vector<std::span<const uint8_t>> Utf8BlockCleaner::Clean(std::span<const uint8_t> bytes, bool last)
{
    std::vector<std::span<const uint8_t>> stretches;
    if (m_ended)
        return stretches;
    bytes = UpToZero(bytes, m_ended);
    last = last || m_ended;
    if (!m_carry.empty()) {
        // The sequence the previous block cut, finished with the first bytes of this one.
        const size_t carried = m_carry.size();
        const size_t borrowed = std::min<size_t>(bytes.size(), 8);
        m_joined = m_carry;
        m_joined.insert(m_joined.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(borrowed));
        const size_t end = last && borrowed == bytes.size() ? m_joined.size() : Utf8SafeEnd(m_joined);
        if (end < carried) {
            // A block shorter than one sequence: all of it waits for the next.
            m_carry.assign(m_joined.begin() + static_cast<std::ptrdiff_t>(end), m_joined.end());
            return stretches;
        }
        stretches.push_back(CleanStretch(std::span<const uint8_t>(m_joined).first(end), m_joined));
        bytes = bytes.subspan(end - carried);
        m_carry.clear();
    }
    const size_t end = last ? bytes.size() : Utf8SafeEnd(bytes);
    if (end > 0)
        stretches.push_back(CleanStretch(bytes.first(end), m_rewritten));
    m_carry.assign(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end());
    return stretches;
}

// The bytes as they are when clean, else their decoded text encoded again in `room`.
std::span<const uint8_t> Utf8BlockCleaner::CleanStretch(std::span<const uint8_t> bytes, std::vector<uint8_t>& room)
{
    if (m_knownClean)
        return bytes;
    Utf8Census census;
    census.Add(bytes);
    census.Finish();
    if (census.IsClean())
        return bytes;
    CByteBuffer rewritten = TextToUtf8Bytes(Utf8BytesToText(bytes).Units());
    std::vector<uint8_t> fresh(rewritten.Bytes().begin(), rewritten.Bytes().end());
    room.swap(fresh);
    return room;
}

void Utf8Weigher::Add(std::span<const uint8_t> bytes, bool last)
{
    if (!m_carry.empty()) {
        // The few bytes left over, weighed together with the start of this piece.
        const size_t carried = m_carry.size();
        const size_t borrowed = std::min<size_t>(bytes.size(), 8);
        std::vector<uint8_t> joined = m_carry;
        joined.insert(joined.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(borrowed));
        const size_t taken = Weigh(joined.data(), joined.size(), last && borrowed == bytes.size());
        m_carry.clear();
        if (taken < carried) {
            // A piece shorter than one step: all of it waits for the next.
            m_carry.assign(joined.begin() + static_cast<std::ptrdiff_t>(taken), joined.end());
            return;
        }
        bytes = bytes.subspan(taken - carried);
    }
    const size_t taken = Weigh(bytes.data(), bytes.size(), last);
    m_carry.assign(bytes.begin() + static_cast<std::ptrdiff_t>(taken), bytes.end());
}

// The walk of the UTF-8 test; it stops where a step would need bytes beyond
// the piece, unless the piece is the last. Returns the bytes it walked.
size_t Utf8Weigher::Weigh(const uint8_t* data, size_t size, bool last)
{
    auto continues = [](uint8_t byte) { return (byte & 0xC0) == 0x80; };
    const size_t stop = last ? size : (size >= 2 ? size - 2 : 0);
    size_t at = 0;
    while (at < stop) {
        if (data[at] < 0x80) {
            ++at;
        } else if (at + 1 < size && (data[at] & 0xE0) == 0xC0 && continues(data[at + 1])) {
            ++m_valid;
            at += 2;
        } else if (at + 2 < size && (data[at] & 0xF0) == 0xE0 && continues(data[at + 1]) && continues(data[at + 2])) {
            ++m_valid;
            at += 3;
        } else {
            ++m_invalid;
            ++at;
        }
    }
    return std::min(at, size);
}

std::optional<bool> Utf8Weigher::Verdict(uint64_t bytesLeft) const
{
    const uint64_t left = bytesLeft + m_carry.size();
    // Each byte left adds at most one stray byte, and each sequence takes at least two of them.
    if (m_valid > m_invalid + left)
        return true;
    if (m_valid + left / 2 <= m_invalid)
        return false;
    if (left == 0)
        return m_valid > m_invalid;
    return std::nullopt;
}

namespace {

// The first `count` bytes of the file (fewer when it is shorter).
std::vector<uint8_t> FirstBytes(BlockReader& reader, size_t count)
{
    std::vector<uint8_t> first;
    reader.Rewind();
    while (first.size() < count && !reader.AtEnd()) {
        std::span<const uint8_t> block = reader.Next();
        first.insert(first.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(std::min(block.size(), count - first.size())));
    }
    reader.Rewind();
    return first;
}

bool LooksLikeUtf8File(BlockReader& reader, bool& clean)
{
    Utf8Census census;
    reader.Rewind();
    while (!reader.AtEnd() && census.IsClean())
        census.Add(reader.Next());
    if (census.IsClean()) {
        census.Finish();
        clean = census.IsClean() && !reader.Failed();
        if (census.IsClean())
            return census.LooksLikeUtf8();
    }
    // Anything but clean UTF-8 is weighed byte by byte, until the rest cannot change the verdict.
    Utf8Weigher weigher;
    reader.Rewind();
    const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(reader.Size(), 0));
    uint64_t read = 0;
    while (true) {
        std::span<const uint8_t> block = reader.Next();
        read += block.size();
        weigher.Add(block, reader.AtEnd());
        const uint64_t left = reader.AtEnd() ? 0 : size - std::min(read, size);
        if (std::optional<bool> verdict = weigher.Verdict(left); verdict || reader.AtEnd())
            return verdict.value_or(false);
    }
}

}

CWString DetectFileEncoding(BlockReader& reader, int32_t& markLength, bool* clean)
{
    bool wholeClean = false;
    // Marks and the zero test look at the first bytes only, the UTF-8 test at all of them.
    constexpr size_t kLooked = 3;
    const std::vector<uint8_t> first = FirstBytes(reader, kLooked + 1);
    CByteBuffer start(std::span<const uint8_t>(first).first(std::min(first.size(), kLooked)));
    CWString name = DetectTextEncoding(start, markLength);
    if (first.size() <= kLooked || markLength != 0 || name == u"UTF-16" || name == u"UTF-16BE")
        return name;
    const bool utf8 = LooksLikeUtf8File(reader, wholeClean);
    if (clean)
        *clean = wholeClean;
    reader.Rewind();
    if (utf8)
        return u"UTF-8";
    CWString system = CharsetNameForCodePage(GetACP());
    return system.IsEmpty() ? CWString(u"GBK") : system;
}

int32_t NamedMarkLength(BlockReader& reader, const CWString& name)
{
    CByteBuffer mark = BomForEncoding(name, 1);
    if (mark.IsEmpty())
        return 0;
    const std::vector<uint8_t> first = FirstBytes(reader, static_cast<size_t>(mark.Size()));
    return CByteBuffer(first) == mark ? mark.Size() : 0;
}

CWString NormalisedEncodingName(CWString name)
{
    CByteBuffer nothing;
    CWString utf16 = u"UTF-16";
    ConvertCharset(nothing, utf16, name, 0);
    return name;
}
