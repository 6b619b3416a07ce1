/*
 * Measures three platform primitives on about a mebibyte of input each: hashing a byte buffer,
 * searching it for a four-byte needle, and replacing a tag in UTF-16 text, all reporting
 * throughput in bytes.
 */
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"

#include <benchmark/benchmark.h>

namespace {

// Bytes cycle through the 23 letters 'a' to 'w', so the "</p>" needle searched for below can never
// match and every search is a miss.
CByteBuffer Corpus(size_t size)
{
    CByteBuffer buffer;
    for (size_t i = 0; i < size; ++i)
        buffer.AppendByte(static_cast<uint8_t>('a' + i % 23));
    return buffer;
}

void HashBytes(benchmark::State& state)
{
    CByteBuffer buffer = Corpus(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.Hash());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(HashBytes)->Arg(1 << 20);

void FindBytes(benchmark::State& state)
{
    CByteBuffer buffer = Corpus(static_cast<size_t>(state.range(0)));
    const uint8_t needle[] = { '<', '/', 'p', '>' };
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.Find(needle));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FindBytes)->Arg(1 << 20);

void ReplaceText(benchmark::State& state)
{
    CWString text;
    // Each repetition is 8 code units, so 1 << 20 / 8 = 131,072 repetitions give 1,048,576 units.
    for (int i = 0; i < state.range(0) / 8; ++i)
        text += u"段落<br>\r\n";
    for (auto _ : state) {
        // The copy is taken inside the timing, so the figure includes it.
        CWString copy = text;
        benchmark::DoNotOptimize(copy.ReplaceText(u"<br>", u"\r\n"));
    }
    // Counted as the source text's UTF-16 bytes, two per unit.
    state.SetBytesProcessed(state.iterations() * text.Length() * 2);
}
BENCHMARK(ReplaceText)->Arg(1 << 20);

}
