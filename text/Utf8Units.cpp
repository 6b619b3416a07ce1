#include "text/Utf8Units.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define LUMASET_UNITS_AVX2 1
#endif

namespace {

using ByteVector = uint8_t __attribute__((vector_size(16)));
using SignedVector = int8_t __attribute__((vector_size(16)));

// A lane counts at most two per block, so byte lanes hold this many blocks.
constexpr size_t kBlocksPerSum = 127;

uint64_t UnitsOfByte(uint8_t byte)
{
    return static_cast<uint64_t>((byte & 0xC0) != 0x80) + static_cast<uint64_t>(byte >= 0xF0);
}

// Continuation bytes are the signed bytes below -64; comparisons give -1 per lane set.
ByteVector BlockUnits(const uint8_t* at)
{
    SignedVector bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    const SignedVector starts = bytes > SignedVector {} - 65;
    const SignedVector fourByteLeads = (bytes > SignedVector {} - 17) & (bytes < SignedVector {});
    return reinterpret_cast<const ByteVector&>(starts) + reinterpret_cast<const ByteVector&>(fourByteLeads);
}

uint64_t LaneSum(ByteVector counts)
{
    uint64_t sum = 0;
    for (size_t lane = 0; lane < sizeof counts; ++lane)
        sum += counts[lane];
    return sum;
}

#ifdef LUMASET_UNITS_AVX2

// A lane counts at most two per block, so byte lanes hold this many blocks.
constexpr size_t kBlocks32PerSum = 127;

// Thirty-two bytes at a time: a unit for every byte that is no continuation
// (signed, above -65) and one more for a four-byte lead (F0 and above).
__attribute__((target("avx2"))) uint64_t UnitsWithAvx2(const uint8_t* at, size_t blocks)
{
    const __m256i continuationCeiling = _mm256_set1_epi8(-65);
    const __m256i fourByteFloor = _mm256_set1_epi8(static_cast<char>(0xF0));
    const __m256i zero = _mm256_setzero_si256();
    uint64_t units = 0;
    while (blocks > 0) {
        const size_t count = std::min(blocks, kBlocks32PerSum);
        __m256i lanes = zero;
        for (const uint8_t* end = at + count * 32; at < end; at += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            const __m256i starts = _mm256_cmpgt_epi8(bytes, continuationCeiling);
            const __m256i fourByteLeads = _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, fourByteFloor), bytes);
            lanes = _mm256_sub_epi8(_mm256_sub_epi8(lanes, starts), fourByteLeads);
        }
        const __m256i sums = _mm256_sad_epu8(lanes, zero);
        units += static_cast<uint64_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1)
            + _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
        blocks -= count;
    }
    return units;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

}

uint64_t Utf16UnitsOfUtf8(std::span<const uint8_t> bytes)
{
    constexpr size_t kBlock = sizeof(ByteVector);
    uint64_t units = 0;
    const uint8_t* at = bytes.data();
#ifdef LUMASET_UNITS_AVX2
    if (HasAvx2() && bytes.size() >= 32) {
        const size_t blocks = bytes.size() / 32;
        units = UnitsWithAvx2(at, blocks);
        at += blocks * 32;
        bytes = bytes.subspan(blocks * 32);
    }
#endif
    for (size_t blocks = bytes.size() / kBlock; blocks > 0;) {
        const size_t count = std::min(blocks, kBlocksPerSum);
        ByteVector lanes {};
        for (const uint8_t* end = at + count * kBlock; at < end; at += kBlock)
            lanes -= BlockUnits(at);
        units += LaneSum(lanes);
        blocks -= count;
    }
    for (const uint8_t* end = bytes.data() + bytes.size(); at < end; ++at)
        units += UnitsOfByte(*at);
    return units;
}
