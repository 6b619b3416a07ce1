/*
 * Times text-encoding work on generated Chinese article text: decoding UTF-8 and GBK bytes,
 * encoding to GBK, detecting the encoding of UTF-8 bytes, and reading a UTF-8 file and writing it
 * as GBK through temporary files. Articles builds the text, and EncodeText turns it into bytes
 * before each timed loop starts. One more case is registered only when two environment variables
 * name an input and an output file; it converts that file once so that whole runs can be set
 * beside iconv.
 */
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FileReadWrite.h"
#include "platform/FileSystem.h"
#include "text/Encoding.h"
#include "text/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Article text as the tool meets it: mostly Chinese with punctuation, some
// Latin letters and digits, CR LF line breaks.
CWString Articles(int64_t units)
{
    // The five lines repeat in turn, each followed by its running number and CR LF.
    static const char16_t* const lines[] = {
        u"第一章　春天的故事，从这里开始。我们在城市的边缘找到了一片安静的土地。",
        u"据统计，2023 年全国共有 1,234 家企业参与了“数字中国”项目（Digital China）。",
        u"他说：“今天天气很好，我们去公园散步吧！”她笑着点了点头，没有回答。",
        u"Linux 系统下的文本处理工具，支持 UTF-8、GBK 与 UTF-16 三种编码。",
        u"　　山重水复疑无路，柳暗花明又一村。箫鼓追随春社近，衣冠简朴古风存。",
    };
    CWString text;
    // Stops once the length reaches the target, so the text may pass it by one line; the cases
    // here ask for 16 << 20 = 16,777,216 units.
    for (int64_t i = 0; text.Length() < units; ++i) {
        text += lines[i % 5];
        text += CWString::FromInt(i);
        text += u"\r\n";
    }
    return text;
}

std::filesystem::path TemporaryFile(const char* name)
{
    return std::filesystem::temp_directory_path() / name;
}

void DecodeArticles(benchmark::State& state, const char16_t* encoding)
{
    CWString name = encoding;
    CByteBuffer bytes = EncodeText(Articles(state.range(0)), name);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeText(bytes, name));
    // Counted in encoded bytes, so the UTF-8 and GBK figures cover the same text but different
    // byte counts.
    state.SetBytesProcessed(state.iterations() * bytes.Size());
}
BENCHMARK_CAPTURE(DecodeArticles, Utf8, u"UTF-8")->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeArticles, Gbk, u"GBK")->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void EncodeGbk(benchmark::State& state)
{
    CWString text = Articles(state.range(0));
    for (auto _ : state) {
        CWString name = u"GBK";
        benchmark::DoNotOptimize(EncodeText(text, name));
    }
    // Counted in bytes of the UTF-16 input, two per unit.
    state.SetBytesProcessed(state.iterations() * text.Length() * 2);
}
BENCHMARK(EncodeGbk)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void DetectTextEncodingOfUtf8(benchmark::State& state)
{
    CWString utf8 = u"UTF-8";
    CByteBuffer bytes = EncodeText(Articles(state.range(0)), utf8);
    for (auto _ : state) {
        // markLength receives a value from DetectTextEncoding; it is declared fresh on each pass.
        int32_t markLength = 0;
        benchmark::DoNotOptimize(DetectTextEncoding(bytes, markLength));
    }
    state.SetBytesProcessed(state.iterations() * bytes.Size());
}
BENCHMARK(DetectTextEncodingOfUtf8)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// A detected UTF-8 file read into text, then written as GBK.
void ReadAndWriteTextFile(benchmark::State& state)
{
    CWString input = PathFromNative(TemporaryFile("lumaset-bench-input.txt"));
    CWString output = PathFromNative(TemporaryFile("lumaset-bench-output.txt"));
    CWString utf8 = u"UTF-8";
    // The input file is written once, before timing; if that fails, the case stops with an error
    // and is not timed.
    if (!ReplaceFileContent(input, EncodeText(Articles(state.range(0)), utf8).Bytes())) {
        state.SkipWithError("the input could not be written");
        return;
    }
    for (auto _ : state) {
        CWString name;
        CWString text = ReadTextFile(input, name);
        CWString gbk = u"GBK";
        benchmark::DoNotOptimize(WriteTextFile(text, output, gbk, 0));
    }
    // The size is read before the files are removed below; std::filesystem::file_size throws on a
    // missing file.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(NativePath(input))));
    std::filesystem::remove(NativePath(input));
    std::filesystem::remove(NativePath(output));
}
BENCHMARK(ReadAndWriteTextFile)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// One conversion of the UTF-8 file named by LUMASET_BENCH_INPUT into GBK at
// LUMASET_BENCH_OUTPUT, as iconv -f UTF-8 -t GBK does it: bench/encoding_compare.sh
// times whole runs of it side by side with iconv.
void ConvertFileToGbk(benchmark::State& state, CWString input, CWString output)
{
    for (auto _ : state) {
        // The reader is given UTF-8 as the encoding, matching iconv -f UTF-8.
        CWString name = u"UTF-8";
        CWString text = ReadTextFile(input, name);
        CWString gbk = u"GBK";
        CByteBuffer bytes = EncodeText(text, gbk);
        if (!ReplaceFileContent(output, bytes.Bytes()))
            state.SkipWithError("the output could not be written");
    }
}

// Runs during static initialisation, before the benchmarks start; the value itself is never read.
const bool kFileConversionRegistered = [] {
    const char* input = std::getenv("LUMASET_BENCH_INPUT");
    const char* output = std::getenv("LUMASET_BENCH_OUTPUT");
    // Both variables must be set; with either one missing the case is not registered at all.
    if (input && output) {
        // The two paths are converted once here and passed to every run; Iterations(1) makes each
        // run a single conversion.
        benchmark::RegisterBenchmark("ConvertFileToGbk", ConvertFileToGbk, PathFromNative(input), PathFromNative(output))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}
