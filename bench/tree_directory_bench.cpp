// Expanding a folder of 10,000 sub-folders, each holding one (so each gets a
// placeholder), in the directory tree box of an offscreen window: from the
// key that expands it to the painted page. Beside it, in the same rounds on
// the same folder: a plain listing by `find DIR -mindepth 1 -maxdepth 1
// -type d`, the placeholder tests the expansion runs, and the listing of the
// folder alone. Reported: the median of each, the ratio of the expansion to
// find, and the share of the placeholder tests in the expansion. Every round
// checks the tree it made and what find listed.

#include "gui/Container.h"
#include "services/FileFunctions.h"
#include "tests/support/ManualTimerBackend.h"
#include "tests/support/ScopedEnvironment.h"
#include "tree/DirectoryTreeBox.h"

#include "bench/OffscreenApplication.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 10000;
constexpr int32_t kKeyRight = 0x27;
using Clock = std::chrono::steady_clock;

// Built by appending: GCC 12 warns falsely on "d" + std::to_string(i).
std::string FolderName(int i)
{
    std::string name = "d";
    name += std::to_string(i);
    return name;
}

// A home whose desktop holds the 10,000 folders, so that the tree's first
// node, "桌面", is the folder expanded.
const fs::path& Home()
{
    static const fs::path home = [] {
        fs::path folder = fs::temp_directory_path() / "lumaset-directory-bench" / "home";
        if (!fs::exists(folder / "Desktop" / FolderName(kFolders - 1) / "x"))
            for (int i = 0; i < kFolders; ++i)
                fs::create_directories(folder / "Desktop" / FolderName(i) / "x");
        fs::create_directories(folder / ".config");
        return folder;
    }();
    return home;
}

fs::path Desktop() { return Home() / "Desktop"; }

// The sub-folders' names in the order a listing gives them.
const std::vector<CWString>& SortedNames()
{
    static const std::vector<CWString> names = [] {
        std::vector<std::string> plain;
        for (int i = 0; i < kFolders; ++i)
            plain.push_back(FolderName(i));
        std::sort(plain.begin(), plain.end());
        std::vector<CWString> sorted;
        for (const std::string& name : plain)
            sorted.push_back(CWString::FromUtf8(name));
        return sorted;
    }();
    return names;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

template <class Run>
double TimeOf(Run run)
{
    const Clock::time_point start = Clock::now();
    run();
    return Milliseconds(Clock::now() - start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The directory tree box of 379 x 514 on a shown offscreen form, built over
// the bench's home with "/" as its only drive.
struct Scene {
    Scene()
    {
        OffscreenApplication("tree_directory_bench");
        environment.Set("HOME", Home().string());
        environment.Set("XDG_CONFIG_HOME", (Home() / ".config").string());
        box.Directory().DriveSource = [] { return std::vector<DriveEntry> { { u"/", u"", true } }; };
        form.Create(nullptr, 0, 0, 400, 540);
        box.Create(&form, 0, 0, 379, 514);
        if (!box.IsBuilt())
            box.LoadIconsAndBuild();
    }
    ~Scene() { form.Destroy(); }

    // The tree as first built, "桌面" current and collapsed, nothing pending.
    void Reset()
    {
        rg_TavenorShuXingKuang& tree = box.TreeBox();
        tree.WaitForIndexTables();
        box.BuildTree();
        tree.SetCurrentIndex(0);
        tree.WaitForIndexTables();
    }

    void ExpandAndPaint()
    {
        box.TreeBox().OnKeyDown(kKeyRight, 0);
        form.Widget()->repaint();
    }

    ScopedEnvironment environment;
    ManualTimerBackend clock;
    ScopedTimerBackend timers { clock };
    rg_ZuJianBuJuQi form;
    rg_TavenorMuLuShuKuang1 box;
};

// Node 0 expanded, its sub-folders in listing order right below it, each
// with its placeholder, and the page painted from the top.
bool ExpansionIsRight(rg_TavenorShuXingKuang& tree)
{
    LocationHint hint;
    const std::vector<CWString>& names = SortedNames();
    if (tree.GetExpandState(0, hint) <= 1 || tree.RowNodes().size() < 3 || tree.RowNodes()[1] != 1)
        return false;
    for (int32_t i = 0; i < kFolders; ++i) {
        const int32_t folder = 1 + 2 * i;
        const bool named = tree.GetItemText(folder, hint) == names[static_cast<size_t>(i)];
        const bool placeholder = tree.GetItemImage(folder + 1, hint) == DirectoryImage::Placeholder;
        if (!named || tree.GetItemLevel(folder, hint) != 1 || !placeholder || tree.GetItemLevel(folder + 1, hint) != 2)
            return false;
    }
    return tree.GetItemLevel(1 + 2 * kFolders, hint) == 0;
}

// Lines that find writes for the folder's sub-folders; -1 when it fails.
int FindLineCount()
{
    const std::string folder = Desktop().string();
    const char* arguments[] = { "find", folder.c_str(), "-mindepth", "1", "-maxdepth", "1", "-type", "d", nullptr };
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const bool started = ::posix_spawnp(&child, "find", &actions, nullptr, const_cast<char**>(arguments), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    int lines = 0;
    char buffer[65536];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        lines += static_cast<int>(std::count(buffer, buffer + got, '\n'));
    ::close(pipeEnds[0]);
    int status = 0;
    const bool ended = started && ::waitpid(child, &status, 0) == child;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lines : -1;
}

// One round per iteration: each measure once, in the same order.
void ExpandBesideFind(benchmark::State& state)
{
    Scene scene;
    const CWString folder = CWString::FromUtf8(Desktop().string()) + u"/";
    std::vector<double> expand, find, placeholders, listing;
    for (auto _ : state) {
        scene.Reset();
        expand.push_back(TimeOf([&] { scene.ExpandAndPaint(); }));
        state.SetIterationTime(expand.back() / 1000);
        if (!ExpansionIsRight(scene.box.TreeBox()))
            state.SkipWithError("the expanded tree is wrong");
        int found = 0;
        find.push_back(TimeOf([&] { found = FindLineCount(); }));
        if (found != kFolders)
            state.SkipWithError("find listed another count");
        rg_WenBenShuZuLei folders;
        listing.push_back(TimeOf([&] { FindFilesInFolder(folder, u"*.*", folders, 1); }));
        std::vector<uint8_t> flags;
        placeholders.push_back(TimeOf([&] { flags = HasSubfoldersEach(folders); }));
        if (folders.Count() != kFolders || std::count(flags.begin(), flags.end(), 1) != kFolders)
            state.SkipWithError("the listing or the placeholder tests are wrong");
    }
    state.counters["expand_ms"] = Median(expand);
    state.counters["find_ms"] = Median(find);
    state.counters["expand_per_find"] = Median(expand) / Median(find);
    state.counters["listing_ms"] = Median(listing);
    state.counters["placeholders_ms"] = Median(placeholders);
    state.counters["placeholder_share"] = Median(placeholders) / Median(expand);
}
BENCHMARK(ExpandBesideFind)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

}
