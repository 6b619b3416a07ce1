// The tree box component end to end on an offscreen 800 x 600 window: each
// user interaction with the relayout it causes, on trees of 100,000 and
// 1,000,000 nodes in three shapes (wide: one root holding all others; flat:
// all top level; deep: each node the child of the previous), every one
// starting from tables that are current.

#include "gui/Container.h"
#include "tests/support/ManualTimerBackend.h"
#include "tree/TreeBox.h"

#include "bench/OffscreenApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

enum Shape : int64_t { Wide, Flat, Deep };
constexpr int32_t kDown = 0x28;
constexpr int32_t kUp = 0x26;

void EnsureApplication() { OffscreenApplication("tree_box_bench"); }

int32_t LevelOf(int64_t shape, int32_t i)
{
    if (shape == Wide)
        return i == 0 ? 0 : 1;
    return shape == Flat ? 0 : i;
}

// An 800 x 600 tree box, every node expanded, shown, tables current.
struct Scene {
    explicit Scene(int64_t shape, int32_t count)
    {
        EnsureApplication();
        box.SetCompactRecords(true);
        box.AutoRedraw = 0;
        for (int32_t i = 0; i < count; ++i)
            box.AppendItem(CWString(u"文件夹 ") + CWString::FromInt(i), -1, i, 2, LevelOf(shape, i));
        box.AutoRedraw = 1;
        form.Create(nullptr, 0, 0, 800, 600);
        box.Create(&form, 0, 0, 800, 600);
        Settle();
    }
    ~Scene() { form.Destroy(); }

    void Settle()
    {
        box.RefreshIndexTables();
        box.WaitForIndexTables();
        box.Relayout(-1);
    }

    ManualTimerBackend clock;
    ScopedTimerBackend timers { clock };
    rg_ZuJianBuJuQi form;
    rg_TavenorShuXingKuang box;
};

void Label(benchmark::State& state)
{
    const int64_t shape = state.range(0);
    state.SetLabel(std::string(shape == Wide ? "wide" : shape == Flat ? "flat" : "deep") + "/"
        + std::to_string(state.range(1)));
}

void ShapesAndSizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : { 100000, 1000000 })
        for (int64_t shape : { Wide, Flat, Deep })
            bench->Args({ shape, count });
    bench->Unit(benchmark::kMillisecond)->Iterations(20);
}

// Collapse, then expand, the node with the largest subtree (node 0).
void ExpandCollapseLargest(benchmark::State& state)
{
    Scene scene(state.range(0), static_cast<int32_t>(state.range(1)));
    LocationHint hint;
    for (auto _ : state)
        scene.box.SetExpanded(0, false, true, hint);
    scene.box.SetExpanded(0, true, false, hint);
    if (scene.box.VisibleCount() != scene.box.NodeCount())
        state.SkipWithError("rows lost across expand and collapse");
    Label(state);
}
BENCHMARK(ExpandCollapseLargest)->Apply(ShapesAndSizes);

// One page down, then one page up, through the vertical bar.
void ScrollOnePage(benchmark::State& state)
{
    Scene scene(state.range(0), static_cast<int32_t>(state.range(1)));
    rg_TavenorGunDongTiao1& bar = scene.box.VScrollBar();
    const int32_t page = scene.box.PageRows();
    int32_t step = page;
    for (auto _ : state) {
        bar.SetPosition(bar.Position() + step);
        bar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
        step = -step;
    }
    bar.SetPosition(1 + page);
    bar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    if (scene.box.FirstNode() != scene.box.VisibleRowNode(page))
        state.SkipWithError("the page shows another node");
    Label(state);
}
BENCHMARK(ScrollOnePage)->Apply(ShapesAndSizes);

// Select the last node, then the middle one, each scrolled into view.
void SelectFarNode(benchmark::State& state)
{
    Scene scene(state.range(0), static_cast<int32_t>(state.range(1)));
    const int32_t count = scene.box.NodeCount();
    int32_t target = count - 1;
    for (auto _ : state) {
        scene.box.SetCurrentIndex(target);
        target = target == count - 1 ? count / 2 : count - 1;
    }
    const auto& rows = scene.box.RowNodes();
    const int32_t shown = target == count - 1 ? count / 2 : count - 1;
    if (std::find(rows.begin(), rows.end(), shown) == rows.end())
        state.SkipWithError("the selected node is not on the page");
    Label(state);
}
BENCHMARK(SelectFarNode)->Apply(ShapesAndSizes);

// Down, then Up, from a node in the middle of the page.
void UpDown(benchmark::State& state)
{
    Scene scene(state.range(0), static_cast<int32_t>(state.range(1)));
    scene.box.SetCurrentIndex(scene.box.NodeCount() / 2);
    bool down = true;
    for (auto _ : state) {
        scene.box.OnKeyDown(down ? kDown : kUp, 0);
        down = !down;
    }
    if (scene.box.CurrentIndex != scene.box.NodeCount() / 2)
        state.SkipWithError("Up did not undo Down");
    Label(state);
}
BENCHMARK(UpDown)->Apply(ShapesAndSizes);

// A new last child of the deepest parent, with its relayout, before the
// tables are rebuilt.
void InsertNode(benchmark::State& state)
{
    const int64_t shape = state.range(0);
    Scene scene(shape, static_cast<int32_t>(state.range(1)));
    scene.box.SetCurrentIndex(scene.box.NodeCount() - 1);
    LocationHint hint;
    for (auto _ : state) {
        const int32_t parent = shape == Wide ? 0 : shape == Flat ? -1 : scene.box.NodeCount() - 1;
        scene.box.InsertItem(parent, u"新建文件夹", -1, -1, 0, hint);
        state.PauseTiming();
        scene.box.WaitForIndexTables();
        state.ResumeTiming();
    }
    if (scene.box.NodeCount() != state.range(1) + static_cast<int64_t>(state.iterations()))
        state.SkipWithError("inserts lost");
    Label(state);
}
BENCHMARK(InsertNode)->Apply(ShapesAndSizes);

}
