// The combo box with long lists: reading the item text, painting the open
// list (its cost must follow the rows shown, not the items), and scrolling
// it with the wheel; and how many paints a burst of scroll-bar moves costs.
#include "components/ComboBox.h"
#include "components/ScrollBar.h"
#include "gui/Container.h"
#include "gui/InputSeam.h"
#include "tests/support/ManualTimerBackend.h"

#include "bench/OffscreenApplication.h"

#include <QApplication>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

QApplication& Application() { return OffscreenApplication("components_combo_bench"); }

CWString ItemText(int64_t count)
{
    std::u16string text;
    text.reserve(static_cast<size_t>(count) * 16);
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0)
            text += u"\r\n";
        text += u"第" + CWString::FromInt(i).Units() + u"项|" + CWString::FromInt(i % 7).Units();
    }
    return CWString(std::move(text));
}

void Wheel(const CWinControl& control, int32_t notches)
{
    QWidget* widget = control.Widget();
    QWheelEvent event(QPointF(5, 60), widget->mapToGlobal(QPointF(5, 60)), QPoint(), QPoint(0, notches * 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

struct Window {
    Window()
    {
        Application();
        form.Create(nullptr, 0, 0, 400, 500);
        box.Create(&form, 10, 10, 300, 30);
    }
    rg_ZuJianBuJuQi form;
    rg_TavenorZuGeKuang1 box;
};

void ComboSetItems(benchmark::State& state)
{
    Window window;
    const CWString text = ItemText(state.range(0));
    for (auto _ : state)
        window.box.SetItems(text);
    if (window.box.Items().Count() != state.range(0) || window.box.GetItemValue(8) != 1)
        state.SkipWithError("the items were not read as written");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ComboSetItems)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One paint of the open list, scrolled to the middle.
void ComboOpenListPaint(benchmark::State& state)
{
    Window window;
    window.box.SetItems(ItemText(state.range(0)));
    window.box.ToggleList();
    Wheel(window.box.DisplaySurface(), -static_cast<int32_t>(state.range(0) / 2));
    const int32_t first = window.box.FirstVisibleRow();
    for (auto _ : state)
        window.box.LayoutAndPaint();
    if (!window.box.IsListOpen() || first < state.range(0) / 2 - window.box.GetVisibleRowCount())
        state.SkipWithError("the list is not open where it was scrolled");
}
BENCHMARK(ComboOpenListPaint)->Arg(10)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Opening the list of 10,000 items, 100 wheel notches down it, closing it.
void ComboOpenAndScroll(benchmark::State& state)
{
    Window window;
    window.box.SetItems(ItemText(10'000));
    window.box.SetSelectedIndex(5'000);
    for (auto _ : state) {
        window.box.ToggleList();
        for (int notch = 0; notch < 100; ++notch)
            Wheel(window.box.DisplaySurface(), -1);
        window.box.ToggleList();
    }
    if (window.box.IsListOpen() || window.box.GetSelectedIndex() != 5'000)
        state.SkipWithError("scrolling changed the selection");
}
BENCHMARK(ComboOpenAndScroll)->Unit(benchmark::kMillisecond);

// A burst of moves on a scroll bar: 100 wheel notches, then a thumb drag
// polled every 30 ms with the cursor moving one pixel per poll but staying
// on some positions for several polls. Reports the paints per request.
void ScrollBarBurst(benchmark::State& state)
{
    Application();
    ManualTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    ScopedInputOverride input;
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 100, 700);
    rg_TavenorGunDongTiao1 bar;
    bar.isVertical = 1;
    bar.maximum = 200;
    bar.totalCount = 400;
    bar.Create(&form, 0, 0, 20, 600);
    int64_t paints = 0;
    int64_t distinct = 0;
    for (auto _ : state) {
        bar.SetPosition(150);
        const int64_t before = bar.PaintCount();
        for (int notch = 0; notch < 100; ++notch)
            Wheel(bar.DisplaySurface(), 1);
        const int32_t start = bar.Geometry().ThumbStart(bar.Position()) + 2;
        input.SetCursor({ 5, start });
        input.SetButtons(MouseKeys::Left);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, start), QPointF(5, start), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar.DisplaySurface().Widget(), &press);
        int32_t last = bar.Position();
        int64_t moves = 100;
        for (int step = 1; step <= 300; ++step) {
            input.SetCursor({ 5, start + step / 3 });
            timers.Advance(30);
            moves += bar.Position() != last;
            last = bar.Position();
        }
        input.SetButtons(0);
        timers.Advance(30);
        paints += bar.PaintCount() - before;
        distinct += moves + 1;
    }
    state.counters["paints"] = benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
    state.counters["requests"] = benchmark::Counter(static_cast<double>(distinct), benchmark::Counter::kAvgIterations);
    if (paints > distinct)
        state.SkipWithError("more paints than distinct requests");
}
BENCHMARK(ScrollBarBurst)->Unit(benchmark::kMillisecond);

}
