// Converts a UTF-8 text file to toneless pinyin (replace mode, every
// character) and prints the throughput in MB of input per second, the best
// of several runs. Used by bench/pinyin_compare.sh beside a peer tool.
//
//   pinyin_cli FILE [RUNS]

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "text/Pinyin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [RUNS]\n", argv[0]);
        return 2;
    }
    CByteBuffer bytes;
    if (!bytes.ReadFromFile(CWString::FromUtf8(argv[1]))) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    CWString text = CWString::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.Data()), bytes.Vector().size()));

    rg_TavenorHanZiPinYinLei pinyin;
    pinyin.Convert(u"预热", 0, 0, u"", rg_TavenorHanZiPinYinLei::Replace, u"", 100);

    double best = 1e300;
    size_t outputLength = 0;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        CWString result = pinyin.Convert(text, 0, 0, u"", rg_TavenorHanZiPinYinLei::Replace, u"", 100);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
        outputLength = static_cast<size_t>(result.Length());
    }
    double megabytes = static_cast<double>(bytes.Size()) / 1e6;
    std::fprintf(stderr, "lumaset: %.1f MB (%d code units) -> %zu code units, best of %d runs %.4f s\n", megabytes,
        text.Length(), outputLength, runs, best);
    std::printf("%.2f\n", megabytes / best);
    return 0;
}
