#include "platform/CWString.h"
#include "text/LineBreaks.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>

// Normalising a 50 MB article with mixed CR, LF and CR LF line ends.
//
// "Cold" runs take every result buffer fresh from the system, as a single
// huge article does; where page faults are expensive they dominate, and
// CopyText shows that floor. "Warm" runs first make the heap keep freed
// blocks, so that the figure is the scan itself, as in a long run over many
// articles. RegexReplacePeer does the same replacement with a JIT-compiled
// regular expression with look-around.

namespace {

constexpr size_t kCorpusBytes = 50u << 20;
constexpr size_t kCorpusUnits = kCorpusBytes / sizeof(char16_t);

enum class LineEnds { Mixed, CrLfOnly };

// Article-like lines of Latin and CJK text, 10 to 79 units long.
CWString Corpus(LineEnds ends)
{
    static constexpr std::u16string_view kWords[] = { u"article ", u"\u6587\u7AE0\u5185\u5BB9", u"text, ",
        u"\u6BB5\u843D\u3002", u"<p>", u"</p>" };
    static constexpr std::u16string_view kEnds[] = { u"\r", u"\n", u"\r\n" };
    uint32_t state = 12345;
    auto next = [&state] { return (state = state * 214013u + 2531011u) >> 16 & 0x7FFFu; };
    std::u16string units;
    units.reserve(kCorpusUnits + 128);
    while (units.size() < kCorpusUnits) {
        size_t lineEnd = units.size() + 10 + next() % 70;
        while (units.size() < lineEnd)
            units += kWords[next() % std::size(kWords)];
        units += ends == LineEnds::Mixed ? kEnds[next() % std::size(kEnds)] : kEnds[2];
    }
    units.resize(kCorpusUnits);
    return CWString(std::move(units));
}

void KeepFreedMemoryInTheHeap()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void Normalize(benchmark::State& state, LineEnds ends)
{
    const CWString corpus = Corpus(ends);
    for (auto _ : state) {
        state.PauseTiming();
        CWString text = corpus;
        state.ResumeTiming();
        NormalizeLineBreaks(text);
        benchmark::DoNotOptimize(text.Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCorpusBytes));
}

void CopyText(benchmark::State& state)
{
    const CWString corpus = Corpus(LineEnds::Mixed);
    for (auto _ : state) {
        CWString text = corpus;
        benchmark::DoNotOptimize(text.Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCorpusBytes));
}

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

void RegexReplacePeer(benchmark::State& state)
{
    const CWString corpus = Corpus(LineEnds::Mixed);
    const std::u16string_view pattern = u"\r(?!\n)|(?<!\r)\n";
    const std::u16string_view replacement = u"\r\n";
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
        pattern.size(), 0, &error, &offset, nullptr));
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    for (auto _ : state) {
        std::u16string output(corpus.Units().size() * 2, u'\0');
        PCRE2_SIZE length = output.size();
        int replaced = pcre2_substitute(code.get(), reinterpret_cast<PCRE2_SPTR>(corpus.Data()), corpus.Units().size(),
            0, PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
            replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
        if (replaced < 0)
            state.SkipWithError("regular expression replacement failed");
        output.resize(length);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCorpusBytes));
}

void ColdNormalizeMixed(benchmark::State& state) { Normalize(state, LineEnds::Mixed); }
void ColdNormalizeCrLfOnly(benchmark::State& state) { Normalize(state, LineEnds::CrLfOnly); }
void ColdCopyText(benchmark::State& state) { CopyText(state); }
void ColdRegexReplacePeer(benchmark::State& state) { RegexReplacePeer(state); }

void WarmNormalizeMixed(benchmark::State& state)
{
    KeepFreedMemoryInTheHeap();
    Normalize(state, LineEnds::Mixed);
}
void WarmNormalizeCrLfOnly(benchmark::State& state) { Normalize(state, LineEnds::CrLfOnly); }
void WarmCopyText(benchmark::State& state) { CopyText(state); }
void WarmRegexReplacePeer(benchmark::State& state) { RegexReplacePeer(state); }

// Registration order is run order: every cold run comes before the first warm one.
BENCHMARK(ColdNormalizeMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ColdNormalizeCrLfOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ColdCopyText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ColdRegexReplacePeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WarmNormalizeMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WarmNormalizeCrLfOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WarmCopyText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WarmRegexReplacePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}
