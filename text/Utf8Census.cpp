#include "text/Utf8Census.h"

#include "platform/Memory.h"

#include <algorithm>
#include <cstring>
#include <mutex>

struct LeadCounts {
    int64_t all = 0;
    int64_t fourByte = 0;
    // The UTF-16 units of the bytes counted.
    int64_t units = 0;
};

#if defined(__x86_64__)
#include <immintrin.h>
#define LUMASET_UTF8_AVX2 1
#endif

namespace {

// Lane counters are bytes: they are summed up at least this often.
constexpr size_t kBlocksPerSum = 255;

// Sixteen bytes at a time in the compiler's vector extension, which becomes
// the SIMD instructions of any target. Comparisons give masks of all-ones lanes.
using ByteVector = uint8_t __attribute__((vector_size(16)));
using MaskVector = int8_t __attribute__((vector_size(16)));

ByteVector LoadBytes(const uint8_t* at)
{
    ByteVector bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

ByteVector Splat(uint8_t byte)
{
    return ByteVector {} + byte;
}

bool AnyLaneSet(MaskVector mask)
{
    uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

int64_t LaneSum(ByteVector counts)
{
    int64_t sum = 0;
    for (size_t lane = 0; lane < sizeof counts; ++lane)
        sum += counts[lane];
    return sum;
}

// Bytes that never occur in UTF-8.
MaskVector NeverOccurs(ByteVector bytes)
{
    return (bytes >= Splat(0xF5)) | ((bytes & Splat(0xFE)) == Splat(0xC0));
}

// The lanes of a block that break clean UTF-8, given the block seen one,
// two and three bytes back.
MaskVector BlockFaults(ByteVector at, ByteVector back1, ByteVector back2, ByteVector back3)
{
    // A byte continues a sequence exactly when a lead byte within reach asks for it.
    MaskVector continuation = (at >= Splat(0x80)) & (at < Splat(0xC0));
    MaskVector wanted = (back1 >= Splat(0xC0)) | (back2 >= Splat(0xE0)) | (back3 >= Splat(0xF0));
    MaskVector faults = continuation ^ wanted;
    // Zero ends a text. The byte before the block is judged too: the wide
    // kernel judges a byte together with the one after it, which may be here.
    faults |= (at == Splat(0)) | NeverOccurs(at) | NeverOccurs(back1);
    // Second bytes of overlong forms, surrogates and code points past U+10FFFF.
    faults |= ((back1 == Splat(0xE0)) & (at < Splat(0xA0))) | ((back1 == Splat(0xED)) & (at > Splat(0x9F)))
        | ((back1 == Splat(0xF0)) & (at < Splat(0x90))) | ((back1 == Splat(0xF4)) & (at > Splat(0x8F)));
    return faults;
}

// Blocks of 16 bytes by range checks, on any target; false at the first
// stretch found unclean.
bool CheckPortably(const uint8_t* data, size_t blocks, LeadCounts& counts)
{
    constexpr size_t kSize = sizeof(ByteVector);
    while (blocks > 0) {
        size_t count = std::min(blocks, kBlocksPerSum);
        MaskVector faults {};
        ByteVector leads {};
        ByteVector continuations {};
        ByteVector fourByteLeads {};
        for (const uint8_t* end = data + count * kSize; data < end; data += kSize) {
            ByteVector at = LoadBytes(data);
            faults |= BlockFaults(at, LoadBytes(data - 1), LoadBytes(data - 2), LoadBytes(data - 3));
            leads -= reinterpret_cast<ByteVector>(at >= Splat(0xC0));
            continuations -= reinterpret_cast<ByteVector>((at >= Splat(0x80)) & (at < Splat(0xC0)));
            fourByteLeads -= reinterpret_cast<ByteVector>(at >= Splat(0xF0));
        }
        if (AnyLaneSet(faults))
            return false;
        // A sequence's unit is counted at its lead byte (as the wide check
        // counts it), so that a sequence a block edge cuts counts once.
        const int64_t fourByte = LaneSum(fourByteLeads);
        counts.all += LaneSum(leads);
        counts.fourByte += fourByte;
        counts.units += static_cast<int64_t>(count * kSize) - LaneSum(continuations) + fourByte;
        blocks -= count;
    }
    return true;
}

#ifdef LUMASET_UTF8_AVX2

// The published nibble-lookup method, 32 bytes at a time: three table
// lookups by nibble classify each byte with the one before it, and a byte
// two or three places after a lead must be a continuation exactly then.
// Each bit stands for one kind of fault; a pair is faulty when one bit is
// set in all three lookups.
constexpr uint8_t kTooShort = 1 << 0; // a lead byte without its continuation
constexpr uint8_t kTooLong = 1 << 1; // a continuation after ASCII
constexpr uint8_t kOverlong3 = 1 << 2; // E0 80-9F
constexpr uint8_t kTooLarge = 1 << 3; // F4 90-BF, F5-FF 90-BF
constexpr uint8_t kSurrogate = 1 << 4; // ED A0-BF
constexpr uint8_t kOverlong2 = 1 << 5; // C0 or C1 and a continuation
constexpr uint8_t kTooLarge1000 = 1 << 6; // F5-FF 80-8F
constexpr uint8_t kOverlong4 = 1 << 6; // F0 80-8F
constexpr uint8_t kTwoContinuations = 1 << 7; // right only as a third or fourth byte
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;
constexpr uint8_t kLargeLow = kCarry | kTooLarge | kTooLarge1000;

// By the high nibble of the first byte of a pair.
alignas(16) constexpr uint8_t kFirstHigh[16] = { kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    kTooLong, kTooLong, kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
    kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4 };
// By the low nibble of the first byte.
alignas(16) constexpr uint8_t kFirstLow[16] = { kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2,
    kCarry, kCarry, kCarry | kTooLarge, kLargeLow, kLargeLow, kLargeLow, kLargeLow, kLargeLow, kLargeLow, kLargeLow,
    kLargeLow, kLargeLow | kSurrogate, kLargeLow, kLargeLow };
// By the high nibble of the second byte.
alignas(16) constexpr uint8_t kSecondHigh[16] = { kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kTooShort, kTooShort, kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,
    kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort };

__attribute__((target("avx2"))) __m256i Table(const uint8_t* table)
{
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

__attribute__((target("avx2"))) __m256i Load32(const uint8_t* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) int64_t LaneSum32(__m256i counts)
{
    // Sums of eight bytes each, against zero.
    __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2)
        + _mm256_extract_epi64(sums, 3);
}

// The lanes of a 32-byte block that break clean UTF-8.
__attribute__((target("avx2"))) __m256i BlockFaults32(const uint8_t* data)
{
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i at = Load32(data);
    __m256i back1 = Load32(data - 1);
    __m256i pairs = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(Table(kFirstHigh), _mm256_and_si256(_mm256_srli_epi16(back1, 4), nibble)),
            _mm256_shuffle_epi8(Table(kFirstLow), _mm256_and_si256(back1, nibble))),
        _mm256_shuffle_epi8(Table(kSecondHigh), _mm256_and_si256(_mm256_srli_epi16(at, 4), nibble)));
    // Subtracting with a floor at zero leaves the high bit set exactly in
    // the bytes at or above E0 two back, F0 three back: kTwoContinuations.
    __m256i thirdOrFourth = _mm256_or_si256(_mm256_subs_epu8(Load32(data - 2), _mm256_set1_epi8(0xE0 - 0x80)),
        _mm256_subs_epu8(Load32(data - 3), _mm256_set1_epi8(0xF0 - 0x80)));
    __m256i wanted = _mm256_and_si256(thirdOrFourth, _mm256_set1_epi8(static_cast<char>(kTwoContinuations)));
    // A zero byte is looked for by the caller.
    return _mm256_xor_si256(pairs, wanted);
}

// Counts of clean UTF-8 by signed comparisons, which need no unsigned
// floor: above -65 are ASCII and lead bytes, above -17 ASCII and four-byte
// leads (clean UTF-8 has no byte above F4), above -1 ASCII alone.
struct SignedCounts32 {
    __m256i nonContinuation;
    __m256i asciiOrFourByte;
    __m256i ascii;
};

__attribute__((target("avx2"))) void AddToCounts(const SignedCounts32& lanes, LeadCounts& counts)
{
    const int64_t nonContinuation = LaneSum32(lanes.nonContinuation);
    const int64_t ascii = LaneSum32(lanes.ascii);
    const int64_t fourByte = LaneSum32(lanes.asciiOrFourByte) - ascii;
    counts.all += nonContinuation - ascii;
    counts.fourByte += fourByte;
    counts.units += nonContinuation + fourByte;
}

// Whether `blocks` blocks of 32 bytes are all ASCII, and if so their
// smallest byte. The first block alone tells most text that is not.
__attribute__((target("avx2"))) bool AllAscii(const uint8_t* data, size_t blocks, __m256i& smallest)
{
    if (_mm256_movemask_epi8(Load32(data)) != 0)
        return false;
    __m256i any = _mm256_setzero_si256();
    __m256i least = smallest;
    for (const uint8_t* end = data + blocks * 32; data < end; data += 32) {
        __m256i at = Load32(data);
        any = _mm256_or_si256(any, at);
        least = _mm256_min_epu8(least, at);
    }
    if (_mm256_movemask_epi8(any) != 0)
        return false;
    smallest = least;
    return true;
}

__attribute__((target("avx2"))) bool CheckWithAvx2(const uint8_t* data, size_t blocks, LeadCounts& counts)
{
    constexpr size_t kSize = 32;
    // Stretches of ASCII are looked for this many blocks at a time: in them
    // only a zero byte, or a sequence before them that wants continuation
    // bytes, can break clean UTF-8.
    constexpr size_t kAsciiRun = 16;
    while (blocks > 0) {
        size_t count = std::min(blocks, kBlocksPerSum);
        __m256i faults = _mm256_setzero_si256();
        SignedCounts32 lanes { _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256() };
        __m256i belowLeads = _mm256_set1_epi8(-65);
        __m256i belowFourByteLeads = _mm256_set1_epi8(-17);
        __m256i belowAscii = _mm256_set1_epi8(-1);
        // Kept as they are: the compiler would otherwise turn each single
        // comparison into a minimum and an equality.
        __asm__("" : "+x"(belowLeads), "+x"(belowFourByteLeads), "+x"(belowAscii));
        // Zero ends a text and is no part of one: the smallest byte tells.
        __m256i smallest = _mm256_set1_epi8(-1);
        int64_t asciiBytes = 0;
        for (const uint8_t* end = data + count * kSize; data < end;) {
            const size_t run = std::min<size_t>(kAsciiRun, static_cast<size_t>(end - data) / kSize);
            if (AllAscii(data, run, smallest)) {
                if (data[-1] >= 0xC0 || data[-2] >= 0xE0 || data[-3] >= 0xF0)
                    return false;
                asciiBytes += static_cast<int64_t>(run * kSize);
                data += run * kSize;
                continue;
            }
            for (const uint8_t* runEnd = data + run * kSize; data < runEnd; data += kSize) {
                faults = _mm256_or_si256(faults, BlockFaults32(data));
                __m256i at = Load32(data);
                smallest = _mm256_min_epu8(smallest, at);
                lanes.nonContinuation = _mm256_sub_epi8(lanes.nonContinuation, _mm256_cmpgt_epi8(at, belowLeads));
                lanes.asciiOrFourByte
                    = _mm256_sub_epi8(lanes.asciiOrFourByte, _mm256_cmpgt_epi8(at, belowFourByteLeads));
                lanes.ascii = _mm256_sub_epi8(lanes.ascii, _mm256_cmpgt_epi8(at, belowAscii));
            }
        }
        faults = _mm256_or_si256(faults, _mm256_cmpeq_epi8(smallest, _mm256_setzero_si256()));
        if (!_mm256_testz_si256(faults, faults))
            return false;
        AddToCounts(lanes, counts);
        counts.units += asciiBytes;
        blocks -= count;
    }
    return true;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

// Blocks of 16 bytes where they lie, two at a time where the processor can.
bool CheckRun(const uint8_t* data, size_t blocks, LeadCounts& counts, Utf8Census::Path path)
{
    (void)path;
    size_t pairs = 0;
#ifdef LUMASET_UTF8_AVX2
    if (path == Utf8Census::Path::Best && HasAvx2()) {
        pairs = blocks / 2;
        if (!CheckWithAvx2(data, pairs, counts))
            return false;
    }
#endif
    return CheckPortably(data + pairs * 2 * sizeof(ByteVector), blocks - pairs * 2, counts);
}

}

void Utf8Census::Add(std::span<const uint8_t> bytes)
{
    // A block looks back at the bytes before it. Until this piece holds
    // them, and for a tail too short for a block, blocks are gathered and
    // checked in the staging area; the rest is checked where it lies.
    size_t taken = 0;
    while (m_clean && !bytes.empty() && (taken < kLookBack || bytes.size() < kBlock)) {
        std::span<const uint8_t> rest = TopUpStagedBlock(bytes);
        taken += bytes.size() - rest.size();
        bytes = rest;
    }
    if (!m_clean || bytes.empty())
        return;
    size_t whole = bytes.size() / kBlock * kBlock;
    CheckInPlace(bytes.data(), whole / kBlock);
    std::memcpy(m_staged.data(), bytes.data() + whole - kLookBack, kLookBack);
    TopUpStagedBlock(bytes.subspan(whole));
}

void Utf8Census::Finish()
{
    if (!m_clean)
        return;
    // Spaces after the end: a sequence still open wants a continuation there and finds none.
    m_paddingUnits = static_cast<int64_t>(kBlock - m_stagedSize);
    std::fill(m_staged.begin() + static_cast<std::ptrdiff_t>(kLookBack + m_stagedSize), m_staged.end(), ' ');
    m_stagedSize = kBlock;
    CheckStagedBlock();
}

std::span<const uint8_t> Utf8Census::TopUpStagedBlock(std::span<const uint8_t> bytes)
{
    size_t take = std::min(kBlock - m_stagedSize, bytes.size());
    if (take == 0)
        return bytes;
    std::memcpy(m_staged.data() + kLookBack + m_stagedSize, bytes.data(), take);
    m_stagedSize += take;
    if (m_stagedSize == kBlock)
        CheckStagedBlock();
    return bytes.subspan(take);
}

void Utf8Census::CheckStagedBlock()
{
    LeadCounts counts;
    bool clean = CheckRun(m_staged.data() + kLookBack, 1, counts, m_path);
    Tally(clean, counts);
    std::memmove(m_staged.data(), m_staged.data() + kBlock, kLookBack);
    m_stagedSize = 0;
}

void Utf8Census::CheckInPlace(const uint8_t* data, size_t blocks)
{
    // Many blocks are checked a share per thread; a share ends on a block.
    constexpr size_t kShareGrain = size_t { 1 } << 20;
    static_assert(kShareGrain % (2 * kBlock) == 0);
    std::mutex lock;
    WorkInShares(blocks * kBlock, kShareGrain, [&](size_t from, size_t to) {
        LeadCounts counts;
        bool clean = CheckRun(data + from, (to - from) / kBlock, counts, m_path);
        std::lock_guard guard(lock);
        Tally(clean, counts);
    });
}

void Utf8Census::Tally(bool clean, const LeadCounts& counts)
{
    m_clean = m_clean && clean;
    m_leads += counts.all;
    m_units += counts.units;
    m_fourByteLeads += counts.fourByte;
}
