// Converts a UTF-8 text file to toneless pinyin (replace mode, every
// character) several times and prints the throughput in MB of input per
// second, by the median wall time and by the median CPU time of the runs.
// Used by bench/pinyin_compare.sh beside a peer tool.
//
//   pinyin_cli FILE [RUNS [OUTPUT]]
//
// With OUTPUT, the converted text is also written there as UTF-8, so that the
// comparison can check it.

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "text/Pinyin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool WriteUtf8(const char* path, const CWString& text)
{
    std::string bytes = text.ToUtf8();
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [RUNS [OUTPUT]]\n", argv[0]);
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

    std::vector<double> wall;
    std::vector<double> cpu;
    CWString result;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = CpuSeconds();
        result = pinyin.Convert(text, 0, 0, u"", rg_TavenorHanZiPinYinLei::Replace, u"", 100);
        cpu.push_back(CpuSeconds() - cpuStart);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (argc > 3 && !WriteUtf8(argv[3], result)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    double megabytes = static_cast<double>(bytes.Size()) / 1e6;
    std::fprintf(stderr, "lumaset: %.1f MB (%d code units) -> %d code units, median of %d runs %.4f s wall, %.4f s cpu\n",
        megabytes, text.Length(), result.Length(), runs, Median(wall), Median(cpu));
    // Wall, then CPU throughput.
    std::printf("%.2f %.2f\n", megabytes / Median(wall), megabytes / Median(cpu));
    return 0;
}
