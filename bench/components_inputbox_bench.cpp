// The input box and the brand banner: what an open box costs while the user
// reads, how long a large text takes into and out of the editing area and
// into a showing, and what one drift step of the banner's logo costs. Each
// sits beside the bare Qt operation it is built on.
#include "components/BrandBanner.h"
#include "components/InputBox.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ManualTimerBackend.h"
#include "gui/Container.h"
#include "gui/QtText.h"
#include "gui/QtTimerBackend.h"

#include "bench/OffscreenApplication.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

QApplication& Application() { return OffscreenApplication("components_inputbox_bench"); }

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr int kIdleMs = 1000;

// Processor time per second of wall time while a box is open and nobody touches it.
void OpenBoxIdle(benchmark::State& state)
{
    Application();
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    double cpu = 0;
    for (auto _ : state) {
        CWString text(u"关键词一\r\n关键词二");
        double start = 0;
        QTimer::singleShot(200, [&] { start = CpuSeconds(); });
        QTimer::singleShot(200 + kIdleMs, [&] {
            cpu += CpuSeconds() - start;
            ShowingInputBox()->Destroy();
        });
        if (ShowInputBox(text, u"提示", u"", &text) != 0)
            state.SkipWithError("the box did not close as cancelled");
    }
    state.counters["cpu_ms_per_s"] = cpu * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(OpenBoxIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: an event loop with nothing to do for the same time.
void BareLoopIdle(benchmark::State& state)
{
    Application();
    double cpu = 0;
    for (auto _ : state) {
        QEventLoop loop;
        const double start = CpuSeconds();
        QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += CpuSeconds() - start;
    }
    state.counters["cpu_ms_per_s"] = cpu * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BareLoopIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

// About 5 MB of UTF-16: lines of Chinese article text.
CWString LargeText()
{
    std::u16string text;
    const std::u16string line = u"这是一段用于测试的文章内容，包含标点符号和 ASCII words 123。\r\n";
    while (text.size() * 2 < 5 * 1024 * 1024)
        text += line;
    return CWString(text);
}

void LargeTextSetAndRead(benchmark::State& state)
{
    Application();
    const CWString text = LargeText();
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 800, 600);
    rg_TavenorChaoJiBianJiKuang1 box;
    box.Create(&form, 0, 0, 780, 580);
    for (auto _ : state) {
        box.SetText(text);
        if (box.TextAsShown() != text)
            state.SkipWithError("the text came back changed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.Length() * 2);
}
BENCHMARK(LargeTextSetAndRead)->Unit(benchmark::kMillisecond);

void BareQtSetAndRead(benchmark::State& state)
{
    Application();
    const QString text = ToQtLines(LargeText());
    QPlainTextEdit edit;
    edit.resize(780, 580);
    for (auto _ : state) {
        edit.setPlainText(text);
        if (edit.toPlainText().size() != text.size())
            state.SkipWithError("the text came back changed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}
BENCHMARK(BareQtSetAndRead)->Unit(benchmark::kMillisecond);

// From the call until the box waits for the user, with the large text in it.
void ShowingOfLargeText(benchmark::State& state)
{
    Application();
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    CWString text = LargeText();
    const CWString original = text;
    for (auto _ : state) {
        QTimer::singleShot(0, [] { ShowingInputBox()->Destroy(); });
        ShowInputBox(text, u"提示", u"", &text);
        if (text != original)
            state.SkipWithError("a cancelled showing changed the text");
    }
}
BENCHMARK(ShowingOfLargeText)->Unit(benchmark::kMillisecond);

enum class LineBreaks { CrLf, Lf };

// About 1 MB of UTF-16 article text, the size of a long keyword list.
CWString OneMegabyteText(LineBreaks breaks)
{
    std::u16string text;
    const std::u16string line = std::u16string(u"这是一段用于测试的文章内容，包含标点符号和 ASCII words 123。")
        + (breaks == LineBreaks::CrLf ? u"\r\n" : u"\n");
    while (text.size() * 2 < 1024 * 1024)
        text += line;
    return CWString(text);
}

enum class CloseWay { CloseBox, CancelButton };

// The user's click on a button of the box, press and release.
void ClickButton(rg_TavenorAnNiu1& button)
{
    QWidget* surface = button.Display().Widget();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        const QPointF at(5, 5);
        QMouseEvent event(type, at, surface->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
        if (!button.HasWindow())
            break;
    }
}

// From the user's close of a box holding an unchanged 1 MB text until the
// window is gone and the caller has its answer: what the user waits for.
void CloseUnchangedLargeText(benchmark::State& state)
{
    Application();
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    HeadlessHost host;
    ScopedHost hostScope(host);
    const auto way = static_cast<CloseWay>(state.range(0));
    CWString text = OneMegabyteText(static_cast<LineBreaks>(state.range(1)));
    const CWString original = text;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start;
        QTimer::singleShot(0, [&] {
            rg_TavenorShuRuKuangLei* box = ShowingInputBox();
            QCoreApplication::processEvents();
            start = std::chrono::steady_clock::now();
            if (way == CloseWay::CloseBox)
                box->Widget()->close();
            else
                ClickButton(box->Button(InputBoxButton::Close));
        });
        const int32_t answer = ShowInputBox(text, u"提示", u"", &text);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (answer != 0 || text != original || ShowingInputBox() != nullptr || !host.messages.empty())
            state.SkipWithError("the unchanged box did not close as cancelled without a question");
    }
}
BENCHMARK(CloseUnchangedLargeText)
    ->ArgNames({ "cancel", "lf" })
    ->ArgsProduct({ { static_cast<int>(CloseWay::CloseBox), static_cast<int>(CloseWay::CancelButton) },
        { static_cast<int>(LineBreaks::CrLf), static_cast<int>(LineBreaks::Lf) } })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor: reading the same text once out of a bare Qt edit and deleting it.
void BareQtReadOnceAndClose(benchmark::State& state)
{
    Application();
    const QString text = ToQtLines(OneMegabyteText(LineBreaks::CrLf));
    for (auto _ : state) {
        state.PauseTiming();
        auto* edit = new QPlainTextEdit;
        edit->resize(874, 480);
        edit->setPlainText(text);
        edit->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (edit->toPlainText().size() != text.size())
            state.SkipWithError("the text came back changed");
        edit->close();
        delete edit;
    }
}
BENCHMARK(BareQtReadOnceAndClose)->Unit(benchmark::kMillisecond);

// One tick of the drift: the logo moves by a pixel and nothing else changes.
void BannerTick(benchmark::State& state)
{
    Application();
    ManualTimerBackend clock;
    ScopedTimerBackend timerScope(clock);
    rg_ZuJianBuJuQi form;
    form.Create(nullptr, 0, 0, 1100, 100);
    rg_Tavenor_GongNengChuangKou::rg_TavenorPinPaiHengFuLei1 banner;
    banner.Create(&form, 0, 0, 1100, 91);
    banner.SetHomePage(u"");
    int64_t moved = 0;
    for (auto _ : state) {
        const int32_t before = banner.LogoButton().GetLeft();
        clock.Advance(20);
        moved += banner.LogoButton().GetLeft() != before ? 1 : 0;
    }
    if (moved == 0)
        state.SkipWithError("the logo did not move");
}
BENCHMARK(BannerTick);

void BareWidgetMove(benchmark::State& state)
{
    Application();
    QWidget parent;
    parent.resize(1100, 100);
    QWidget child(&parent);
    child.setGeometry(424, 8, 210, 70);
    int32_t step = 1;
    for (auto _ : state) {
        if (child.x() > 800 || child.x() < 300)
            step = -step;
        child.move(child.x() + step, child.y());
    }
}
BENCHMARK(BareWidgetMove);

}
