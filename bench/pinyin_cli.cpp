// Converts a UTF-8 text file to toneless pinyin (replace mode, every
// character) several times and prints the throughput in MB of input per
// second, by the median wall time and by the median CPU time of the runs.
// Used by bench/pinyin_compare.sh beside a peer tool.
//
//   pinyin_cli FILE [RUNS [OUTPUT]]
//
// With OUTPUT, the converted text is also written there as UTF-8, so that the
// comparison can check it.
//
// With more than one run, the figure is the conversion itself, as in a long
// session converting text after text: the heap keeps the memory it is given
// back, an untimed conversion first brings the result's pages in, and each
// result is freed before the next run starts, outside the timing. Otherwise
// every run would fault in a fresh result of twice the input's size, and
// whether the allocator reused the last one's pages would swing the figure
// several times over from one call to the next. A single run is the whole
// program's one conversion, with its faults, as a one-off use pays them.

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "text/Pinyin.h"

#include <malloc.h>
#include <sys/resource.h>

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

long PageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Large blocks would otherwise be mapped afresh for each result and unmapped
// when it is freed, and the top of the heap handed back to the system.
void KeepFreedMemoryInTheHeap()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void Release(CWString& text)
{
    std::u16string().swap(text.Units());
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
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (runs > 1)
        KeepFreedMemoryInTheHeap();
    CByteBuffer bytes;
    if (!bytes.ReadFromFile(CWString::FromUtf8(argv[1]))) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    CWString text = CWString::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.Data()), bytes.Vector().size()));
    const CWString separator;
    const CWString format;

    rg_TavenorHanZiPinYinLei pinyin;
    // Loads the tables; with several runs, also brings in the pages that each result will reuse.
    CWString result = pinyin.Convert(runs > 1 ? text : CWString(u"预热"), 0, 0, separator,
        rg_TavenorHanZiPinYinLei::Replace, format, 100);

    std::vector<double> wall;
    std::vector<double> cpu;
    long faults = 0;
    for (int run = 0; run < runs; ++run) {
        Release(result);
        long faultsStart = PageFaults();
        auto start = std::chrono::steady_clock::now();
        double cpuStart = CpuSeconds();
        result = pinyin.Convert(text, 0, 0, separator, rg_TavenorHanZiPinYinLei::Replace, format, 100);
        cpu.push_back(CpuSeconds() - cpuStart);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        faults += PageFaults() - faultsStart;
    }
    if (argc > 3 && !WriteUtf8(argv[3], result)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    double megabytes = static_cast<double>(bytes.Size()) / 1e6;
    std::fprintf(stderr,
        "lumaset: %.1f MB (%d code units) -> %d code units, median of %d runs %.4f s wall, %.4f s cpu, "
        "%.1f page faults a run\n",
        megabytes, text.Length(), result.Length(), runs, Median(wall), Median(cpu),
        static_cast<double>(faults) / runs);
    // Wall, then CPU throughput.
    std::printf("%.2f %.2f\n", megabytes / Median(wall), megabytes / Median(cpu));
    return 0;
}
