#include "tests/app/MainWindowFixture.h"

#include "gui/QtHost.h"
#include "tests/gui/ModalHelper.h"
#include "tree/FolderBrowser.h"

#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <filesystem>
#include <functional>
#include <utility>

namespace {

// What the user does with the folder browser and the window behind it, put
// to the program as the display puts it: through the window system, where a
// window under a modal one gets no close and no click.
class RequestAfterChoosingTest : public MainWindowFixture {
protected:
    // The desktop's own host, with the program's folder browser; a
    // millisecond passes at every pump, so that every pump asks the event loop.
    class DisplayHost : public QtHost {
    public:
        DisplayHost() : QtHost({}, [this] { return m_now += QtHost::kPumpIntervalUs; }) { }

        // What the user did while the program was still handling the input
        // before it reaches the window system at the next pump, as it would
        // have reached the display's queue meanwhile.
        void ProcessPendingMessages() override
        {
            if (auto queued = std::exchange(nextInput, nullptr))
                queued();
            QtHost::ProcessPendingMessages();
        }

        std::function<void()> nextInput;

    private:
        int64_t m_now = 0;
    };

    RequestAfterChoosingTest()
    {
        QtHost::SetFolderChooser([this](const CWString& title, const CWString& initialFolder) {
            rg_TavenorLiuLanWenJianGaLei browser;
            m_browser = &browser;
            const CWString chosen = browser.ShowModalForFolder(title, initialFolder);
            m_browser = nullptr;
            return chosen;
        });
    }

    ~RequestAfterChoosingTest() override { QtHost::SetFolderChooser({}); }

    CWString MakeArticles(int count)
    {
        const std::filesystem::path folder = temp.Native() / "文章";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < count; ++i) {
            const std::string text = "第" + std::to_string(i) + "篇文章。\r\n";
            TempFolder::WriteBytes(PathFromNative(folder / ("文章" + std::to_string(i) + ".txt")),
                std::vector<uint8_t>(text.begin(), text.end()));
        }
        return PathFromNative(folder);
    }

    size_t ArticlesLeft() const
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Native() / "文章"))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    // The mouse at the middle of a control, on the window that holds it:
    // moved there, pressed or released.
    static void MouseOn(CWinControl& control, QEvent::Type type)
    {
        QWidget* widget = control.Widget();
        QWindow* window = widget->window()->windowHandle();
        const QPointF local = widget->mapTo(widget->window(), widget->rect().center());
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QWindowSystemInterface::handleMouseEvent(window, local, window->mapToGlobal(local), held, button, type);
    }

    static void ClickOn(CWinControl& control)
    {
        for (QEvent::Type type : { QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
            MouseOn(control, type);
    }

    // Types the folder into the browser once it is up and presses 确定 there;
    // `then` is what the user does next, queued behind the press.
    void ChooseInTheBrowser(const CWString& folder, std::function<void()> then)
    {
        WhenModal<QWidget>([this, folder, then](QWidget&) {
            ASSERT_NE(m_browser, nullptr);
            m_browser->PathBox().SetText(folder);
            MouseOn(m_browser->OkButton(), QEvent::MouseMove);
            QWindowSystemInterface::flushWindowSystemEvents();
            display.nextInput = then;
            MouseOn(m_browser->OkButton(), QEvent::MouseButtonPress);
            QWindowSystemInterface::flushWindowSystemEvents();
        });
    }

    // Starts an aggregation by a click on its button, as the user does; it
    // returns when the run is over (summaries are answered Cancel).
    void RunAggregation(rg_my_main_window& window)
    {
        // Polled for as long as the run lasts: a run that is stopped for a
        // close shows no box at all.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                summaries.push_back(box->text());
                box->button(QMessageBox::Cancel)->click();
            }
        });
        answerer.start(5);
        ScopedHost scope(display);
        window.OnButtonClick(window.Button(ControlId::StartAggregate));
    }

    DisplayHost display;
    std::vector<QString> summaries;

private:
    rg_TavenorLiuLanWenJianGaLei* m_browser = nullptr;
};

constexpr size_t kArticles = 40;

TEST_F(RequestAfterChoosingTest, TheCloseBoxRightAfterOkEndsTheRunWithoutSummary)
{
    const CWString folder = MakeArticles(static_cast<int>(kArticles));
    rg_my_main_window& window = Start();
    ClickControl(ControlId::SingleArticle);
    ClickControl(ControlId::DeleteOriginals);
    ChooseInTheBrowser(folder, [&] { QWindowSystemInterface::handleCloseEvent(window.Widget()->windowHandle()); });
    RunAggregation(window);
    EXPECT_TRUE(summaries.empty());
    EXPECT_FALSE(window.HasWindow()) << "the window must close once the run has stopped";
    EXPECT_GE(ArticlesLeft(), kArticles - 1) << "the run went on after the close";
    EXPECT_TRUE(std::filesystem::exists(temp.Native() / "软件配置.ini"));
}

TEST_F(RequestAfterChoosingTest, AStopPressedRightAfterOkStopsTheRun)
{
    const CWString folder = MakeArticles(static_cast<int>(kArticles));
    rg_my_main_window& window = Start();
    ClickControl(ControlId::SingleArticle);
    ClickControl(ControlId::DeleteOriginals);
    ChooseInTheBrowser(folder, [&] { ClickOn(window.Button(ControlId::StartAggregate)); });
    RunAggregation(window);
    EXPECT_GE(ArticlesLeft(), kArticles - 1) << "the run went on after the stop";
    // A stop by the button ends as every stop does: with its summary.
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_TRUE(summaries[0].startsWith(u"已聚合 "_qs));
    EXPECT_EQ(window.Button(ControlId::StartAggregate).GetCaption(), CWString(u"开始聚合"));
}

}
