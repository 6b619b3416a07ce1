// The tree box's window-free base on trees of 100,000 and 1,000,000 nodes in
// three shapes: wide (one root holding all others), flat (all top level) and
// deep (each node the child of the previous).

#include "tree/TreeBoxCore.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

namespace {

enum Shape : int64_t { Wide, Flat, Deep };

const char* ShapeName(int64_t shape)
{
    return shape == Wide ? "wide" : shape == Flat ? "flat" : "deep";
}

int32_t LevelOf(int64_t shape, int32_t i)
{
    if (shape == Wide)
        return i == 0 ? 0 : 1;
    return shape == Flat ? 0 : i;
}

std::unique_ptr<TreeBoxCore> Build(int64_t shape, int32_t count, int32_t expand)
{
    auto tree = std::make_unique<TreeBoxCore>();
    tree->SetCompactRecords(true);
    tree->AutoRedraw = 0;
    std::u16string text = u"文件夹";
    for (int32_t i = 0; i < count; ++i) {
        std::u16string label = text + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        tree->AppendItem(label, 5, i, expand, LevelOf(shape, i));
    }
    return tree;
}

void MakeTablesCurrent(TreeBoxCore& tree)
{
    tree.RefreshIndexTables();
    tree.WaitForIndexTables();
}

// The node under which an insert or an ancestor walk does the most work.
int32_t DeepestParent(int64_t shape, const TreeBoxCore& tree)
{
    return shape == Wide ? 0 : shape == Flat ? -1 : tree.NodeCount() - 1;
}

void SetLabel(benchmark::State& state)
{
    state.SetLabel(std::string(ShapeName(state.range(0))) + "/" + std::to_string(state.range(1)));
}

void ShapesAndSizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t shape : { Wide, Flat, Deep })
        for (int64_t count : { 100000, 1000000 })
            bench->Args({ shape, count });
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

// From a change of the structure until every index table is current again.
void TablesRebuilt(benchmark::State& state)
{
    auto tree = Build(state.range(0), static_cast<int32_t>(state.range(1)), 2);
    LocationHint hint;
    for (auto _ : state) {
        state.PauseTiming();
        const CWString renamed(u"改名");
        tree->SetItem(1, &renamed, kKeepState, kKeepState, hint, Redraw::Suppressed);
        state.ResumeTiming();
        MakeTablesCurrent(*tree);
    }
    int32_t last = tree->NodeCount() - 1;
    int32_t expectedParent = state.range(0) == Wide ? 0 : state.range(0) == Flat ? -1 : last - 1;
    if (!tree->IsParentTableValid() || tree->ParentOf(last) != expectedParent)
        state.SkipWithError("tables wrong");
    SetLabel(state);
}
BENCHMARK(TablesRebuilt)->Apply(ShapesAndSizes);

// The visible rows rebuilt right after a change, while the tables are stale.
void VisibleRowsRebuilt(benchmark::State& state)
{
    auto tree = Build(state.range(0), static_cast<int32_t>(state.range(1)), 2);
    LocationHint hint;
    int32_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const CWString renamed(u"改名");
        tree->SetItem(1, &renamed, kKeepState, kKeepState, hint, Redraw::Suppressed);
        state.ResumeTiming();
        rows = tree->VisibleCount();
    }
    if (rows != tree->NodeCount())
        state.SkipWithError("visible rows wrong");
    SetLabel(state);
}
BENCHMARK(VisibleRowsRebuilt)->Apply(ShapesAndSizes);

// An insert at the deepest place, from current tables and rows, with what a
// relayout then reads: the rows, the new node's row, parent and siblings.
void InsertKeepsTablesCurrent(benchmark::State& state)
{
    auto tree = Build(state.range(0), static_cast<int32_t>(state.range(1)), 2);
    MakeTablesCurrent(*tree);
    tree->VisibleCount();
    LocationHint hint;
    int32_t parent = DeepestParent(state.range(0), *tree);
    for (auto _ : state) {
        int32_t node = tree->InsertItem(parent, u"新建文件夹", 5, 4, 0, hint, Redraw::Suppressed);
        benchmark::DoNotOptimize(tree->FindVisibleRow(node) + tree->ParentOf(node) + tree->PrevSiblingOf(node));
    }
    if (!tree->IsParentTableValid() || !tree->AreVisibleRowsCurrent() || tree->VisibleCount() != tree->NodeCount())
        state.SkipWithError("tables not kept current");
    SetLabel(state);
}
BENCHMARK(InsertKeepsTablesCurrent)->Apply(ShapesAndSizes);

// Collapse and expand of node 0, whose subtree is the largest; the visible
// rows are patched.
void ExpandCollapseLargest(benchmark::State& state)
{
    auto tree = Build(state.range(0), static_cast<int32_t>(state.range(1)), 2);
    MakeTablesCurrent(*tree);
    tree->VisibleCount();
    LocationHint hint;
    for (auto _ : state)
        tree->SetExpanded(0, false, true, hint);
    if (tree->VisibleCount() != (state.iterations() % 2 == 0 || state.range(0) == Flat ? tree->NodeCount() : 1))
        state.SkipWithError("visible rows wrong");
    SetLabel(state);
}
BENCHMARK(ExpandCollapseLargest)->Apply(ShapesAndSizes);

// One page of 30 rows as a paint reads it, at the top or at the end of the
// rows, with the tables current or right after a change made them stale (a
// query whose scan would run long then has them built at once).
void PageQueries(benchmark::State& state)
{
    auto tree = Build(state.range(0), static_cast<int32_t>(state.range(1)), 2);
    bool stale = state.range(2) == 0;
    MakeTablesCurrent(*tree);
    int32_t top = state.range(3) == 0 ? 0 : tree->VisibleCount() - 40;
    LocationHint hint;
    for (auto _ : state) {
        if (stale) {
            state.PauseTiming();
            const CWString renamed(u"改名");
            tree->SetItem(1, &renamed, kKeepState, kKeepState, hint, Redraw::Suppressed);
            tree->VisibleCount();
            state.ResumeTiming();
        }
        for (int32_t row = top; row < top + 30; ++row) {
            int32_t node = tree->VisibleRowNode(row);
            benchmark::DoNotOptimize(tree->GetItemText(node, hint));
            benchmark::DoNotOptimize(tree->HasChildren(node, hint) + tree->GetExpandState(node, hint)
                + tree->NextSiblingOf(node) + tree->PrevSiblingOf(node));
        }
    }
    state.SetLabel(std::string(ShapeName(state.range(0))) + (stale ? "/stale" : "/tables")
        + (state.range(3) ? "/end" : "/top"));
}
// Each stale pass first makes a change at a million nodes outside the timing,
// so those runs get a fixed count.
BENCHMARK(PageQueries)
    ->ArgsProduct({ { Wide, Flat, Deep }, { 1000000 }, { 0 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(40);
BENCHMARK(PageQueries)
    ->ArgsProduct({ { Wide, Flat, Deep }, { 1000000 }, { 1 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Every ancestor of the deepest node of a chain of 1,000,000, with the tables
// current, and right after a change (the walk then has them built first).
void AncestorWalkDeep(benchmark::State& state)
{
    auto tree = Build(Deep, 1000000, 2);
    bool stale = state.range(0) == 0;
    MakeTablesCurrent(*tree);
    size_t count = 0;
    LocationHint hint;
    for (auto _ : state) {
        if (stale) {
            state.PauseTiming();
            const CWString renamed(u"改名");
            tree->SetItem(1, &renamed, kKeepState, kKeepState, hint, Redraw::Suppressed);
            state.ResumeTiming();
        }
        count = tree->AncestorsOf(tree->NodeCount() - 1).size();
    }
    if (count != 999999u)
        state.SkipWithError("ancestors wrong");
    state.SetLabel(stale ? "stale" : "tables");
}
BENCHMARK(AncestorWalkDeep)->Arg(0)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(AncestorWalkDeep)->Arg(1)->Unit(benchmark::kMillisecond);

// What a scroll into view does first for the deepest node: expand every
// collapsed ancestor of a chain of 1,000,000, then the node's row; and the
// same for a node that already has a row (no walk at all).
void ExpandAncestorsDeep(benchmark::State& state)
{
    bool collapsed = state.range(0) != 0;
    auto tree = Build(Deep, 1000000, collapsed ? 0 : 2);
    MakeTablesCurrent(*tree);
    tree->VisibleCount();
    int32_t deepest = tree->NodeCount() - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree->ExpandAncestors(deepest));
        benchmark::DoNotOptimize(tree->FindVisibleRow(deepest));
        state.PauseTiming();
        LocationHint hint;
        for (int32_t i = 0; collapsed && i < deepest; ++i)
            tree->SetExpanded(i, false, false, hint);
        tree->VisibleCount();
        state.ResumeTiming();
    }
    state.SetLabel(collapsed ? "all collapsed" : "already shown");
}
BENCHMARK(ExpandAncestorsDeep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Bytes per node at 1,000,000 (buffer, index, tables, visible rows) and the
// process's peak resident size.
void MemoryPerNode(benchmark::State& state)
{
    std::unique_ptr<TreeBoxCore> tree;
    for (auto _ : state) {
        tree = Build(state.range(0), 1000000, 2);
        MakeTablesCurrent(*tree);
        tree->VisibleCount();
    }
    double n = tree->NodeCount();
    state.counters["buffer_B"] = tree->NodeBuffer().Vector().capacity() / n;
    state.counters["index_B"] = 2 * sizeof(int32_t); // record start and level
    state.counters["tables_B"] = 4 * sizeof(int32_t);
    state.counters["visible_B"] = tree->VisibleRows().capacity() * sizeof(int32_t) / n;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = usage.ru_maxrss / 1024.0;
    state.SetLabel(ShapeName(state.range(0)));
}
BENCHMARK(MemoryPerNode)->Arg(Wide)->Arg(Flat)->Arg(Deep)->Iterations(1)->Unit(benchmark::kMillisecond);

}
