#include "text/TextBlocks.h"

#include "text/Encoding.h"
#include "text/TextConverters.h"
#include "text/TextFile.h"
#include "text/Utf8Census.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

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
    ResizeWithRoom(units, before + end);
    units.resize(before + DecodeUtf8Into(bytes.first(end), units.data() + before));
    return end;
}

void AppendUnits(std::span<const uint8_t> pairs, bool swapped, UninitializedUnits& units)
{
    const size_t count = pairs.size() / 2;
    if (count == 0)
        return;
    const size_t before = units.size();
    ResizeWithRoom(units, before + count);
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

TextBlockDecoder::TextBlockDecoder(const CWString& name)
    : m_kind(ClassifyEncodingName(NormalisedEncodingName(name), AnsiNames::SystemCharset)), m_name(name)
{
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
    m_kind = ClassifyEncodingName(m_name, AnsiNames::SystemCharset);
}

void TextBlockEncoder::Encode(std::u16string_view units, UninitializedBytes& bytes) const
{
    const size_t before = bytes.size();
    switch (m_kind) {
    case Kind::Utf8:
        ResizeWithRoom(bytes, before + units.size() * 3);
        bytes.resize(before + EncodeUtf8Into(units, bytes.data() + before));
        return;
    case Kind::Ansi:
        ResizeWithRoom(bytes, before + units.size() * 2);
        bytes.resize(before + EncodeAnsiInto(units, bytes.data() + before));
        return;
    case Kind::Utf16:
        ResizeWithRoom(bytes, before + units.size() * 2);
        std::memcpy(bytes.data() + before, units.data(), units.size() * 2);
        return;
    case Kind::Utf16Be:
        ResizeWithRoom(bytes, before + units.size() * 2);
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

std::vector<Utf8Stretch> Utf8BlockCleaner::Clean(std::span<const uint8_t> bytes, bool last)
{
    std::vector<Utf8Stretch> stretches;
    if (m_ended)
        return stretches;
    if (!m_knownClean) {
        if (std::optional<std::vector<Utf8Stretch>> clean = CleanWithoutZero(bytes, last))
            return std::move(*clean);
    }
    bytes = UpToZero(bytes, m_ended);
    last = last || m_ended;
    if (!m_carry.empty()) {
        const size_t carried = m_carry.size();
        const size_t end = JoinCarry(bytes, last);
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

size_t Utf8BlockCleaner::JoinCarry(std::span<const uint8_t> bytes, bool last)
{
    const size_t borrowed = std::min<size_t>(bytes.size(), 8);
    m_joined = m_carry;
    m_joined.insert(m_joined.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(borrowed));
    return last && borrowed == bytes.size() ? m_joined.size() : Utf8SafeEnd(m_joined);
}

// The stretches of a block that holds no zero byte and whose text is clean
// UTF-8, by far the most common block, as Clean gives them; nothing (and
// nothing changed) for any other block. The check of each stretch finds a
// zero byte too, so that such a block is read once, not searched for a zero
// first; only the few bytes carried to the next block are searched.
std::optional<std::vector<Utf8Stretch>> Utf8BlockCleaner::CleanWithoutZero(std::span<const uint8_t> bytes, bool last)
{
    struct Checked {
        std::span<const uint8_t> bytes;
        Utf8Census census;
    };
    std::vector<Checked> checked;
    auto check = [&checked](std::span<const uint8_t> stretch) {
        Utf8Census census;
        census.Add(stretch);
        census.Finish();
        checked.push_back({ stretch, census });
        return census.IsClean();
    };
    size_t consumed = 0;
    if (!m_carry.empty()) {
        const size_t carried = m_carry.size();
        const size_t end = JoinCarry(bytes, last);
        if (end < carried || !check(std::span<const uint8_t>(m_joined).first(end)))
            return std::nullopt;
        consumed = end - carried;
    }
    const std::span<const uint8_t> rest = bytes.subspan(consumed);
    const size_t end = last ? rest.size() : Utf8SafeEnd(rest);
    if (std::find(rest.begin() + static_cast<std::ptrdiff_t>(end), rest.end(), 0) != rest.end())
        return std::nullopt;
    if (end > 0 && !check(rest.first(end)))
        return std::nullopt;
    std::vector<Utf8Stretch> stretches;
    for (const Checked& stretch : checked) {
        if (m_weigher)
            m_weigher->AddClean(static_cast<uint64_t>(stretch.census.ShortSequences()),
                static_cast<uint64_t>(stretch.census.FourByteSequences()));
        stretches.push_back({ stretch.bytes, stretch.census.Utf16Units() });
    }
    m_carry.assign(rest.begin() + static_cast<std::ptrdiff_t>(end), rest.end());
    return stretches;
}

// The bytes as they are when clean, else their decoded text encoded again in `room`.
Utf8Stretch Utf8BlockCleaner::CleanStretch(std::span<const uint8_t> bytes, std::vector<uint8_t>& room)
{
    if (m_knownClean)
        return { bytes, std::nullopt };
    Utf8Census census;
    census.Add(bytes);
    census.Finish();
    if (census.IsClean()) {
        if (m_weigher)
            m_weigher->AddClean(static_cast<uint64_t>(census.ShortSequences()), static_cast<uint64_t>(census.FourByteSequences()));
        return { bytes, census.Utf16Units() };
    }
    if (m_weigher)
        m_weigher->AddWhole(bytes);
    m_rewrote = true;
    CByteBuffer rewritten = TextToUtf8Bytes(Utf8BytesToText(bytes).Units());
    std::vector<uint8_t> fresh(rewritten.Bytes().begin(), rewritten.Bytes().end());
    room.swap(fresh);
    return { room, std::nullopt };
}

namespace {

// What the UTF-8 test counts in bytes: the bytes above 0x7F, and the
// sequences of two and of three bytes among them. A continuation byte is
// never a lead, so the sequences never overlap and are found where they
// start, with no walk from the beginning; every other byte above 0x7F is a
// stray byte.
struct Utf8Weight {
    uint64_t high = 0;
    uint64_t twos = 0;
    uint64_t threes = 0;

    uint64_t Valid() const { return twos + threes; }
    uint64_t Invalid() const { return high - 2 * twos - 3 * threes; }
};

bool Continues(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The byte at `i`, with the two after it (`at` gives them).
template <class At>
void WeighByte(At at, ptrdiff_t i, Utf8Weight& weight)
{
    const uint8_t byte = at(i);
    weight.high += byte >= 0x80 ? 1 : 0;
    const bool next = Continues(at(i + 1));
    weight.twos += (byte & 0xE0) == 0xC0 && next ? 1 : 0;
    weight.threes += (byte & 0xF0) == 0xE0 && next && Continues(at(i + 2)) ? 1 : 0;
}

// WeighByte over `blocks` runs of lanes of `Bytes` (a vector of bytes;
// `Signed`, the same as signed bytes) from `data`, whose two bytes after
// them must be readable. Written out in one body, with no vectors passed
// between functions, so that it becomes the wide instructions of the
// function it is inlined into.
template <class Bytes, class Signed>
[[gnu::always_inline]] inline void WeighLanes(const uint8_t* data, size_t blocks, Utf8Weight& weight)
{
    static_assert(sizeof(Bytes) == sizeof(Signed));
    // Lane counters are bytes: summed up at least this often.
    constexpr size_t kBlocksPerSum = 255;
    while (blocks > 0) {
        const size_t count = std::min(blocks, kBlocksPerSum);
        Bytes high {};
        Bytes twos {};
        Bytes threes {};
        for (const uint8_t* end = data + count * sizeof(Bytes); data < end; data += sizeof(Bytes)) {
            Bytes at;
            Signed next1;
            Signed next2;
            std::memcpy(&at, data, sizeof at);
            std::memcpy(&next1, data + 1, sizeof next1);
            std::memcpy(&next2, data + 2, sizeof next2);
            // As signed bytes, continuations (0x80-0xBF) lie below -64.
            const Signed continues1 = next1 < -64;
            const Signed isHigh = reinterpret_cast<const Signed&>(at) < 0;
            high -= reinterpret_cast<const Bytes&>(isHigh);
            const Signed two = ((at & 0xE0) == 0xC0) & continues1;
            const Signed three = ((at & 0xF0) == 0xE0) & continues1 & (next2 < -64);
            twos -= reinterpret_cast<const Bytes&>(two);
            threes -= reinterpret_cast<const Bytes&>(three);
        }
        for (size_t lane = 0; lane < sizeof(Bytes); ++lane) {
            weight.high += high[lane];
            weight.twos += twos[lane];
            weight.threes += threes[lane];
        }
        blocks -= count;
    }
}

using WeighBytes16 = uint8_t __attribute__((vector_size(16)));
using WeighSigned16 = int8_t __attribute__((vector_size(16)));

#if defined(__x86_64__)
using WeighBytes32 = uint8_t __attribute__((vector_size(32)));
using WeighSigned32 = int8_t __attribute__((vector_size(32)));

// Thirty-two bytes at a time where the processor can.
__attribute__((target("avx2"))) void WeighBlocksWithAvx2(const uint8_t* data, size_t blocks, Utf8Weight& weight)
{
    WeighLanes<WeighBytes32, WeighSigned32>(data, blocks, weight);
}

bool HasAvx2ForWeighing()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// WeighByte over the first bytes of `size` from `data`, in runs of sixteen;
// returns how many it weighed. The two bytes after them must be readable.
size_t WeighBlocks(const uint8_t* data, size_t size, Utf8Weight& weight)
{
    size_t done = 0;
#if defined(__x86_64__)
    if (HasAvx2ForWeighing()) {
        done = size / sizeof(WeighBytes32) * sizeof(WeighBytes32);
        WeighBlocksWithAvx2(data, done / sizeof(WeighBytes32), weight);
    }
#endif
    const size_t rest = (size - done) / sizeof(WeighBytes16);
    WeighLanes<WeighBytes16, WeighSigned16>(data + done, rest, weight);
    return done + rest * sizeof(WeighBytes16);
}

// The weight of bytes with nothing after them.
Utf8Weight WeighWhole(std::span<const uint8_t> bytes)
{
    // The last two bytes look beyond the bytes; those before, in place.
    constexpr size_t kReach = 2;
    Utf8Weight weight;
    const size_t vectored = bytes.size() > kReach ? WeighBlocks(bytes.data(), bytes.size() - kReach, weight) : 0;
    const auto size = static_cast<ptrdiff_t>(bytes.size());
    auto at = [&](ptrdiff_t i) { return i < size ? bytes[static_cast<size_t>(i)] : uint8_t { ' ' }; };
    for (auto i = static_cast<ptrdiff_t>(vectored); i < size; ++i)
        WeighByte(at, i, weight);
    return weight;
}

}

void Utf8Weigher::AddWhole(std::span<const uint8_t> bytes)
{
    const Utf8Weight weight = WeighWhole(bytes);
    m_valid += weight.Valid();
    m_invalid += weight.Invalid();
}

void Utf8Weigher::AddClean(uint64_t shortSequences, uint64_t fourByteSequences)
{
    m_valid += shortSequences;
    m_invalid += 4 * fourByteSequences;
}

void Utf8Weigher::Add(std::span<const uint8_t> bytes, bool last)
{
    if (!m_carry.empty()) {
        // The sequence the previous piece cut, finished with the first bytes of this one.
        const size_t carried = m_carry.size();
        const size_t borrowed = std::min<size_t>(bytes.size(), 8);
        std::vector<uint8_t> joined = m_carry;
        joined.insert(joined.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(borrowed));
        const size_t end = last && borrowed == bytes.size() ? joined.size() : Utf8SafeEnd(joined);
        if (end < carried) {
            // A piece shorter than one sequence: all of it waits for the next.
            m_carry.assign(joined.begin() + static_cast<std::ptrdiff_t>(end), joined.end());
            return;
        }
        AddWhole(std::span<const uint8_t>(joined).first(end));
        bytes = bytes.subspan(end - carried);
        m_carry.clear();
    }
    const size_t end = last ? bytes.size() : Utf8SafeEnd(bytes);
    AddWhole(bytes.first(end));
    m_carry.assign(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end());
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
    return utf8 ? CWString(u"UTF-8") : DetectedNonUtf8Name();
}

CWString DetectedNonUtf8Name()
{
    CWString system = CharsetNameForCodePage(GetACP());
    return system.IsEmpty() ? CWString(u"GBK") : system;
}

std::optional<bool> GuessUtf8FromStart(BlockReader& reader)
{
    constexpr size_t kLooked = 3;
    const std::vector<uint8_t> first = FirstBytes(reader, kLooked + 1);
    if (first.size() <= kLooked)
        return std::nullopt;
    int32_t markLength = 0;
    const CWString name = DetectTextEncoding(std::span<const uint8_t>(first).first(kLooked), markLength);
    if (markLength != 0 || name == u"UTF-16" || name == u"UTF-16BE")
        return std::nullopt;
    // Enough of the first block to tell the two apart; a wrong guess costs a second cut.
    constexpr size_t kGuessBytes = size_t { 64 } << 10;
    const std::span<const uint8_t> block = reader.Next();
    Utf8Weigher weigher;
    weigher.Add(block.first(std::min(block.size(), kGuessBytes)), true);
    reader.Rewind();
    // Plain ASCII reads the same either way, and the cut as UTF-8 is the cheaper one.
    return weigher.OnlyAscii() || weigher.Verdict(0).value_or(false);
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
