// Expanding a folder of 10,000 sub-folders, each holding one (so each gets a
// placeholder), beside its two parts: the placeholder tests alone and a plain
// listing by `find DIR -mindepth 1 -maxdepth 1 -type d`, in the same run.
// The painting of the page is not part of this measure.

#include "services/FileFunctions.h"
#include "tree/DirectoryTree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Built by appending: GCC 12 warns falsely on "d" + std::to_string(i).
std::string FolderName(int i)
{
    std::string name = "d";
    name += std::to_string(i);
    return name;
}

class BareView : public TreeBoxCore, public DirectoryTreeView {
public:
    TreeBoxCore& Tree() override { return *this; }
    void ResetScroll() override { }
    void Relayout() override { }
    void SetCurrentIndex(int32_t node) override { CurrentIndex = node; }
    void AnnounceCurrent(int32_t) override { }
    void EnsureVisible(int32_t) override { }
    int32_t BeginLabelEdit(int32_t) override { return 0; }
    void FocusTree() override { }
    CWString ClipboardText() override { return {}; }
    void SetClipboardText(const CWString&) override { }
};

const fs::path& Fixture()
{
    static const fs::path root = [] {
        fs::path folder = fs::temp_directory_path() / "lumaset-directory-bench";
        if (!fs::exists(folder / "big" / "d9999" / "x"))
            for (int i = 0; i < 10000; ++i)
                fs::create_directories(folder / "big" / FolderName(i) / "x");
        return folder;
    }();
    return root;
}

void ExpandTenThousand(benchmark::State& state)
{
    CWString big = PathFromNative(Fixture() / "big") + u"/";
    for (auto _ : state) {
        BareView view;
        DirectoryTree tree(view);
        tree.DriveSource = [] { return std::vector<DriveEntry> { { u"/", u"", true } }; };
        tree.DriveMounts.Add(u"/");
        view.AppendItem(u" (/)", DirectoryImage::RootDrive, 0, 0, 0);
        view.AppendItem(u"+", DirectoryImage::Placeholder, 0, 0, 1);
        // The drive node stands in for the folder: its path is the fixture.
        tree.DriveMounts.Clear();
        tree.DriveMounts.Add(big);
        tree.OnNodeExpanding(0);
        if (view.NodeCount() != 20001)
            state.SkipWithError("wrong listing");
    }
}
BENCHMARK(ExpandTenThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlaceholderTestsAlone(benchmark::State& state)
{
    fs::path big = Fixture() / "big";
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 10000; ++i)
            found += HasSubfolders(PathFromNative(big / FolderName(i)));
        if (found != 10000)
            state.SkipWithError("wrong placeholder count");
    }
}
BENCHMARK(PlaceholderTestsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void FindListing(benchmark::State& state)
{
    std::string command = "find '" + (Fixture() / "big").string() + "' -mindepth 1 -maxdepth 1 -type d | wc -l";
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        char line[32] = {};
        std::fgets(line, sizeof line, pipe);
        ::pclose(pipe);
        if (std::atoi(line) != 10000)
            state.SkipWithError("wrong find count");
    }
}
BENCHMARK(FindListing)->Unit(benchmark::kMillisecond)->UseRealTime();

}
