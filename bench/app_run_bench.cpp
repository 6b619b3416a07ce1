// An aggregation of 20,000 small files started through the real main window,
// beside the same run of the headless engine. The window's run pumps the
// event loop between files: the longest gap between two pumps is how long
// the window can stop answering. Reported: median, p99 and longest gap (ms)
// and the run's total time; each run checks that its output was written.
#include "app/StartupClass.h"
#include "platform/ProgramFolder.h"
#include "gui/SvgImageCache.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ManualTimerBackend.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include "bench/OffscreenApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Number of article files written into the input folder, and so roughly the number of pumps a run
// makes.
constexpr int kFiles = 20000;
using Clock = std::chrono::steady_clock;

QApplication& Application() { return OffscreenApplication("app_run_bench"); }

const TempFolder& Articles()
{
    static TempFolder folder;
    // The static initializer writes the articles once per process, so both benchmarks and every
    // iteration read the same 20,000 files.
    static bool made = [] {
        const std::filesystem::path input = folder.Native() / "文章";
        std::filesystem::create_directories(input);
        for (int i = 0; i < kFiles; ++i) {
            // Binary mode keeps each file's "\r\n" line breaks exactly as written.
            std::ofstream(input / ("文章" + std::to_string(i) + ".txt"), std::ios::binary)
                << "第" << i << "篇文章的第一段，讲一件小事。\r\n第二段很短。\r\n";
        }
        return true;
    }();
    (void)made;
    return folder;
}

// Records when each pump happens; the window's pumps run the event loop.
class TimingHost : public HeadlessHost {
public:
    void ProcessPendingMessages() override
    {
        pumps.push_back(Clock::now());
        // The flag stays false in the headless benchmark, so its pumps are only timestamped and
        // its gaps include no event handling.
        if (runsEventLoop)
            QCoreApplication::processEvents();
    }

    std::vector<Clock::time_point> pumps;
    bool runsEventLoop = false;
};

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Each gap is the time between two consecutive pumps. With fewer than two pumps there are no gaps
// and no counters are set.
void ReportGaps(benchmark::State& state, const std::vector<Clock::time_point>& pumps)
{
    std::vector<double> gaps;
    for (size_t i = 1; i < pumps.size(); ++i)
        gaps.push_back(Milliseconds(pumps[i] - pumps[i - 1]));
    if (gaps.empty())
        return;
    std::sort(gaps.begin(), gaps.end());
    // Taking size/2 picks the upper middle for an even count: with 4 gaps this is index 2. For
    // p99, 20,000 gaps give index 19,800.
    state.counters["gap_median_ms"] = gaps[gaps.size() / 2];
    state.counters["gap_p99_ms"] = gaps[gaps.size() * 99 / 100];
    state.counters["gap_max_ms"] = gaps.back();
}

bool OutputWritten(const std::filesystem::path& results)
{
    std::error_code error;
    // The error_code overloads make a missing folder give false instead of throwing. An empty
    // folder also counts as no output.
    return std::filesystem::exists(results, error) && !std::filesystem::is_empty(results, error);
}

void ThroughTheWindow(benchmark::State& state)
{
    Application();
    const TempFolder& articles = Articles();
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder program;
        // Each iteration gets a fresh program folder, so nothing saved by an earlier window
        // carries over.
        SetProgramFolder(program.Path() + u"/");
        // Removing the previous results means the later check sees only what this run wrote.
        std::filesystem::remove_all(articles.Native() / "文章" / "聚合结果");
        TimingHost host;
        ScopedHost hostScope(host);
        ManualTimerBackend clock;
        ScopedTimerBackend timers(clock);
        ScopedSvgImageCache cache(std::make_unique<SvgImageCache>(program.Path(u"tavenor.svgs"), 1.0));
        auto startup = std::make_unique<rg_startup_class>();
        startup->RunGuarded();
        rg_my_main_window& window = startup->MainWindow();
        host.chosenFolders.push_back(articles.Path(u"文章"));
        // Pumps recorded while the window started are dropped, so the gaps cover only the
        // aggregation.
        host.pumps.clear();
        host.runsEventLoop = true;
        state.ResumeTiming();
        // Timing covers only this call, which returns when the aggregation it starts has finished.
        window.OnButtonClick(window.Button(ControlId::StartAggregate));
        state.PauseTiming();
        ReportGaps(state, host.pumps);
        if (!OutputWritten(articles.Native() / "文章" / "聚合结果")) {
            // The host's messages are printed so a failed run shows why before the benchmark is
            // skipped. The break ends the remaining iterations.
            for (const auto& message : host.messages)
                std::fprintf(stderr, "%s\n", message.text.ToUtf8().c_str());
            state.SkipWithError("the window's run wrote no output");
            break;
        }
        window.Close();
        startup.reset();
        // Widgets scheduled for deferred deletion are destroyed here, before the next iteration
        // builds a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetProgramFolder(CWString());
        state.ResumeTiming();
    }
}
BENCHMARK(ThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void HeadlessEngine(benchmark::State& state)
{
    const TempFolder& articles = Articles();
    for (auto _ : state) {
        state.PauseTiming();
        // This benchmark has no window or program folder to reset, so clearing the old results is
        // the only per-iteration setup besides the host and engine.
        std::filesystem::remove_all(articles.Native() / "文章" / "聚合结果");
        TimingHost host;
        ScopedHost hostScope(host);
        TestEngine engine;
        host.chosenFolders.push_back(articles.Path(u"文章"));
        state.ResumeTiming();
        engine.StartOrStopRun(rg_WenBenShuZuLei(), rg_WenBenShuZuLei(), StartButton::Aggregate);
        state.PauseTiming();
        ReportGaps(state, host.pumps);
        if (!OutputWritten(articles.Native() / "文章" / "聚合结果")) {
            state.SkipWithError("the headless run wrote no output");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(HeadlessEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

}
