/*
 * Marks, one bit per byte, where the byte that can end a line sits within a chunk of text. The
 * scanner's search calls Fill whenever its position leaves the current chunk. Whole 64-byte
 * windows go through AVX2 or SSE2 on x86-64, or a byte loop elsewhere, and a short tail goes
 * through the byte loop. Every word past the text is left zero.
 */
#include "engine/LineEndScanner.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#define LUMASET_SCAN_X86 1
#endif

namespace {

// The bytes that equal `unit`, bit i for byte i, of at most 64 bytes.
uint64_t ScalarMask(const uint8_t* at, size_t size, uint8_t unit)
{
    uint64_t mask = 0;
    // For example, a tail of 5 bytes with the unit at bytes 1 and 4 gives 0b10010.
    for (size_t i = 0; i < size; ++i)
        mask |= static_cast<uint64_t>(at[i] == unit) << i;
    return mask;
}

#ifdef LUMASET_SCAN_X86

// SSE2 is part of every x86-64 processor.
void PlainMasks(const uint8_t* at, size_t windows, uint8_t unit, uint64_t* masks)
{
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(unit));
    for (size_t window = 0; window < windows; ++window, at += 64) {
        uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
            // Each 16-byte load yields 16 bits, shifted into its quarter of the window's word.
            mask |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                << (16 * i);
        }
        masks[window] = mask;
    }
}

__attribute__((target("avx2"))) void Avx2Masks(const uint8_t* at, size_t windows, uint8_t unit, uint64_t* masks)
{
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(unit));
    for (size_t window = 0; window < windows; ++window, at += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const auto lowMask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
        const auto highMask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
        masks[window] = lowMask | static_cast<uint64_t>(highMask) << 32;
    }
}

#else

void PlainMasks(const uint8_t* at, size_t windows, uint8_t unit, uint64_t* masks)
{
    for (size_t window = 0; window < windows; ++window)
        masks[window] = ScalarMask(at + 64 * window, 64, unit);
}

#endif

}

ScanPath BestScanPath()
{
#ifdef LUMASET_SCAN_X86
    // Being static, the processor check runs only once.
    static const ScanPath best = __builtin_cpu_supports("avx2") ? ScanPath::Avx2 : ScanPath::Plain;
    return best;
#else
    return ScanPath::Plain;
#endif
}

LineEndScanner::LineEndScanner(std::span<const uint8_t> text, LineEnds ends, ScanPath path)
    : m_data(text.data()), m_size(text.size()), m_ends(ends), m_path(path)
{
#ifndef LUMASET_SCAN_X86
    // Builds without x86-64 have no AVX2 code, so a requested Avx2 path falls back to Plain.
    m_path = ScanPath::Plain;
#endif
}

void LineEndScanner::Fill(size_t base)
{
    m_chunkBase = base;
    const uint8_t* at = m_data + base;
    // For example, with 5000 bytes and base 4096, size is 904: 14 whole windows plus an 8-byte
    // tail.
    const size_t size = std::min(m_size - base, kChunkBytes);
    const size_t windows = size / 64;
    // Cr texts mark their CR; CrLf and Lf texts mark the LF, and the scanner checks the CR before
    // it.
    const uint8_t unit = m_ends == LineEnds::Cr ? '\r' : '\n';
#ifdef LUMASET_SCAN_X86
    if (m_path == ScanPath::Avx2)
        Avx2Masks(at, windows, unit, m_words);
    else
#endif
        PlainMasks(at, windows, unit, m_words);
    std::fill(m_words + windows, m_words + kWords, uint64_t { 0 });
    if (size % 64 != 0)
        m_words[windows] = ScalarMask(at + 64 * windows, size % 64, unit);
}
