// Repainting a start button: the whole look drawn into the back buffer and
// copied to the display surface, as during a run that updates the caption.
#include "components/Button.h"
#include "gui/Container.h"

#include "bench/OffscreenApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QApplication& Application() { return OffscreenApplication("components_button_bench"); }

void ButtonRedraw(benchmark::State& state)
{
    Application();
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 700, 100);
    rg_TavenorAnNiu1 button;
    button.Create(&form, 10, 10, 670, 38);
    QImage icon(24, 24, QImage::Format_ARGB32);
    icon.fill(QColor(108, 92, 231));
    button.Icons[0] = rg_WeiTuDuiXiangLei(icon);
    button.SetCaption(u"开始聚合\r\n已处理 1234 个文件");
    for (auto _ : state)
        button.Redraw();
    // The look that was measured is the one the user would see.
    const ButtonLayout layout = button.Layout();
    if (layout.lines.size() != 2 || layout.leadSize != 24 || button.Display().PixelAt(0, 0) != 0xC0C0C0)
        state.SkipWithError("the button was not drawn as expected");
}
BENCHMARK(ButtonRedraw)->Unit(benchmark::kMicrosecond);

// The floor beside it: filling a canvas of the same size and copying it to
// the display surface, with no border, icon or text.
void CanvasFillAndCopy(benchmark::State& state)
{
    Application();
    rg_painter back;
    rg_painter display;
    back.Move(0, 0, 670, 38);
    display.Move(0, 0, 670, 38);
    for (auto _ : state) {
        back.SetBackColor(0xECECEC);
        display.CopyArea(back, 0, 0, 670, 38);
    }
    if (display.PixelAt(5, 5) != 0xECECEC)
        state.SkipWithError("the canvas was not copied");
}
BENCHMARK(CanvasFillAndCopy)->Unit(benchmark::kMicrosecond);

}
