// One aggregation of a folder of articles through the real main window and
// the desktop host (title hints, message pump, captions), beside the same
// run of the headless engine, in one process and alternating, RUNS times
// each. Timed from the press of "开始聚合" to the summary, in wall and CPU
// time; every run's output must be the same bytes as the first headless one.
// Run under a display: bench/app_run_compare.sh starts it under xvfb-run.
//
//   app_run_probe FOLDER RUNS
//
// Prints one line per run, then the medians, their ratio, and the longest
// time the window's event loop went unasked during a run (how long a press
// could wait).
#include "app/StartupClass.h"
#include "tests/support/HeadlessHost.h"
#include "platform/ProgramFolder.h"
#include "platform/Random.h"
#include "gui/QtHost.h"
#include "gui/QtTimerBackend.h"
#include "gui/SvgImageCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Outputs = std::map<std::filesystem::path, std::string>;

double CpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall and CPU time from Start to the first summary.
struct RunClock {
    void Start()
    {
        wall.start();
        cpuStart = CpuMilliseconds();
        summary.reset();
    }
    void AtSummary()
    {
        if (!summary)
            summary = { static_cast<double>(wall.nsecsElapsed()) / 1e6, CpuMilliseconds() - cpuStart };
    }

    QElapsedTimer wall;
    double cpuStart = 0;
    struct Times {
        double wallMs;
        double cpuMs;
    };
    std::optional<Times> summary;
};

// The desktop host of the program, with the folder browser answered and the
// summary recorded instead of waiting for a user.
class WindowHost : public QtHost {
public:
    explicit WindowHost(RunClock& clock) : m_clock(clock) { }

    int32_t ShowMessage(const CWString& text, const CWString&, uint32_t) override
    {
        m_clock.AtSummary();
        messages.push_back(text);
        return MessageAnswer::Cancel;
    }
    CWString ChooseFolder(const CWString&, const CWString&) override { return folder; }
    void ProcessPendingMessages() override
    {
        ++pumps;
        QtHost::ProcessPendingMessages();
    }

    CWString folder;
    std::vector<CWString> messages;
    int64_t pumps = 0;

private:
    RunClock& m_clock;
};

class HeadlessRunHost : public HeadlessHost {
public:
    explicit HeadlessRunHost(RunClock& clock) : m_clock(clock) { }

    int32_t ShowMessage(const CWString& text, const CWString& caption, uint32_t style) override
    {
        m_clock.AtSummary();
        HeadlessHost::ShowMessage(text, caption, style);
        return MessageAnswer::Cancel;
    }

private:
    RunClock& m_clock;
};

Outputs ReadOutputs(const std::filesystem::path& results)
{
    Outputs outputs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(results)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        outputs[entry.path().lexically_relative(results)]
            = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return outputs;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> wall;
    std::vector<double> cpu;
};

bool Record(const char* name, int run, const RunClock& clock, Series& series)
{
    if (!clock.summary) {
        std::fprintf(stderr, "%s run %d: no summary\n", name, run);
        return false;
    }
    series.wall.push_back(clock.summary->wallMs);
    series.cpu.push_back(clock.summary->cpuMs);
    std::printf("%-8s run %d: %8.1f ms  cpu %8.1f ms\n", name, run, clock.summary->wallMs, clock.summary->cpuMs);
    return true;
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER RUNS\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    const CWString folderText = PathFromNative(folder);
    const std::filesystem::path results = folder / "聚合结果";
    const int runs = std::max(1, std::atoi(argv[2]));

    TempFolder program;
    SetProgramFolder(program.Path() + u"/");
    // The timers outlive the host, whose title may still wait for a tick.
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    RunClock clock;
    WindowHost windowHost(clock);
    windowHost.folder = folderText;
    ScopedSvgImageCache cache(std::make_unique<SvgImageCache>(program.Path(u"tavenor.svgs"), 1.0));
    auto startup = std::make_unique<rg_startup_class>();
    {
        ScopedHost scope(windowHost);
        if (startup->RunGuarded() == 0)
            return 1;
    }
    rg_my_main_window& window = startup->MainWindow();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents();
    const QString title = window.Widget()->windowTitle();

    // Every ask of the event loop wakes its dispatcher.
    QElapsedTimer sinceAsk;
    double longestUnasked = 0;
    bool watching = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] {
        if (watching && sinceAsk.isValid())
            longestUnasked = std::max(longestUnasked, static_cast<double>(sinceAsk.nsecsElapsed()) / 1e6);
        sinceAsk.start();
    });

    std::optional<Outputs> expected;
    Series windowSeries;
    Series headlessSeries;
    int64_t windowPumps = 0;
    for (int run = 0; run < runs; ++run) {
        // Alternating which goes first keeps a trend in the machine's load off the ratio.
        for (int turn = 0; turn < 2; ++turn) {
            const bool throughWindow = (turn == 0) == (run % 2 == 0);
            std::filesystem::remove_all(results);
            // The same random draws (the batch's title article) in every run.
            ScopedFixedTick tick(20240601);
            PlatformSrand(20240601);
            if (throughWindow) {
                ScopedHost scope(windowHost);
                windowHost.messages.clear();
                windowHost.pumps = 0;
                clock.Start();
                sinceAsk.start();
                watching = true;
                window.OnButtonClick(window.Button(ControlId::StartAggregate));
                watching = false;
                if (!Record("window", run, clock, windowSeries))
                    return 1;
                windowPumps = windowHost.pumps;
                if (window.Widget()->windowTitle() != title) {
                    std::fprintf(stderr, "the window's title was not restored after the run\n");
                    return 1;
                }
            } else {
                RunClock headlessClock;
                HeadlessRunHost host(headlessClock);
                ScopedHost scope(host);
                TestEngine engine;
                host.chosenFolders.push_back(folderText);
                headlessClock.Start();
                engine.StartOrStopRun(rg_WenBenShuZuLei(), rg_WenBenShuZuLei(), StartButton::Aggregate);
                if (!Record("headless", run, headlessClock, headlessSeries))
                    return 1;
            }
            Outputs outputs = ReadOutputs(results);
            if (outputs.empty()) {
                std::fprintf(stderr, "%s run %d wrote no output\n", throughWindow ? "window" : "headless", run);
                return 1;
            }
            if (!expected)
                expected = std::move(outputs);
            else if (outputs != *expected) {
                std::fprintf(stderr, "%s run %d: outputs DIFFER from the first run\n",
                    throughWindow ? "window" : "headless", run);
                return 1;
            }
        }
    }
    std::filesystem::remove_all(results);

    const double windowWall = Median(windowSeries.wall);
    const double headlessWall = Median(headlessSeries.wall);
    const double windowCpu = Median(windowSeries.cpu);
    const double headlessCpu = Median(headlessSeries.cpu);
    std::printf("outputs: the same bytes in every run (%zu file(s))\n", expected->size());
    std::printf("median window:   %8.1f ms  cpu %8.1f ms  (%lld pump calls a run)\n", windowWall, windowCpu,
        static_cast<long long>(windowPumps));
    std::printf("median headless: %8.1f ms  cpu %8.1f ms\n", headlessWall, headlessCpu);
    std::printf("longest the window's event loop went unasked in a run: %.1f ms\n", longestUnasked);
    std::printf("ratio window / headless: %.2f wall, %.2f cpu\n", windowWall / headlessWall, windowCpu / headlessCpu);

    ScopedHost scope(windowHost);
    window.Close();
    startup.reset();
    SetProgramFolder(CWString());
    return 0;
}
