#include "tests/app/MainWindowFixture.h"

#include "gui/QtHost.h"
#include "gui/QtText.h"
#include "tests/gui/ModalHelper.h"

#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <functional>

namespace {

class RunTest : public MainWindowFixture {
protected:
    // A folder of small articles, each a few paragraphs of Chinese text.
    CWString MakeArticles(int count)
    {
        const std::filesystem::path folder = temp.Native() / "文章";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < count; ++i) {
            const std::string text = "第" + std::to_string(i) + "篇文章的第一段。\r\n这是第二段，内容很短。\r\n";
            const std::filesystem::path file = folder / ("文章" + std::to_string(i) + ".txt");
            TempFolder::WriteBytes(PathFromNative(file), std::vector<uint8_t>(text.begin(), text.end()));
        }
        return PathFromNative(folder);
    }

    static size_t FilesIn(const std::filesystem::path& folder)
    {
        std::error_code error;
        size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(folder, error); it != std::filesystem::directory_iterator();
             ++it)
            count += it->is_regular_file() ? 1 : 0;
        return count;
    }

    // Drops the paths on the control as the file manager does, then lets the
    // event loop deliver the drop (and so run what it starts).
    void DropOn(int32_t id, const std::vector<CWString>& paths)
    {
        QList<QUrl> urls;
        for (const CWString& path : paths)
            urls.push_back(QUrl::fromLocalFile(ToQString(path)));
        QMimeData data;
        data.setUrls(urls);
        QWidget* widget = Window().Control(id)->Widget();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        QApplication::processEvents();
    }

    // Runs the action once, at the given pump from now on.
    void AtPump(int64_t later, std::function<void()> action)
    {
        const int64_t pump = host.pumpCount + later;
        host.onPump = [this, pump, action = std::move(action)]() mutable {
            if (host.pumpCount == pump && action)
                std::exchange(action, nullptr)();
        };
    }

    bool SummaryShown() const
    {
        for (const auto& message : host.messages) {
            if (message.text.StartsWith(u"已"))
                return true;
        }
        return false;
    }
};

// The desktop's own host under the run: the window's title, its message
// pump, the events it delivers and the summary's message box are Qt's; only
// the folder choice is answered. The timer is the fixture's, which runs only
// when told.
class DesktopRunTest : public RunTest {
protected:
    class DesktopHost : public QtHost {
    public:
        // A millisecond passes at every pump, so that every pump asks the event loop.
        DesktopHost() : QtHost({}, [this] { return m_now += QtHost::kPumpIntervalUs; }) { }

        CWString ChooseFolder(const CWString&, const CWString&) override { return folder; }
        void ProcessPendingMessages() override
        {
            // A press handled in this pump pumps again from inside it.
            const int64_t pump = ++pumps;
            if (pump == pressAtPump)
                PostClick(*pressTarget);
            QtHost::ProcessPendingMessages();
            if (pump == pressAtPump)
                captionAfterPress = pressButton->GetCaption();
        }

        // A press and release queued as the display server queues them.
        static void PostClick(QWidget& widget)
        {
            const QPointF centre = QRectF(widget.rect()).center();
            for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
                QCoreApplication::postEvent(&widget,
                    new QMouseEvent(type, centre, widget.mapToGlobal(centre), Qt::LeftButton, held, Qt::NoModifier));
            }
        }

        CWString folder;
        int64_t pumps = 0;
        int64_t pressAtPump = -1;
        QWidget* pressTarget = nullptr;
        rg_TavenorAnNiu1* pressButton = nullptr;
        CWString captionAfterPress;

    private:
        int64_t m_now = 0;
    };

    // What the summary box showed, and the window's title behind it; the
    // user answers Cancel (the result folder is not opened).
    struct Summary {
        QString text;
        QString titleBehind;
    };
    void AnswerTheSummary()
    {
        WhenModal<QMessageBox>([this](QMessageBox& box) {
            summaries.push_back({ box.text(), Window().Widget()->windowTitle() });
            box.button(QMessageBox::Cancel)->click();
        });
    }

    // Counts the writes of the window's title.
    class TitleWrites : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            count += event->type() == QEvent::WindowTitleChange ? 1 : 0;
            return QObject::eventFilter(watched, event);
        }
        int count = 0;
    };

    QString Title() { return Window().Widget()->windowTitle(); }

    DesktopHost desktop;
    std::vector<Summary> summaries;
};

TEST_F(DesktopRunTest, TheSummaryShowsOverTheLastProgressAndTheTitleIsRestoredAfter)
{
    desktop.folder = MakeArticles(6);
    rg_my_main_window& window = Start();
    const QString title = Title();
    TitleWrites writes;
    window.Widget()->installEventFilter(&writes);
    AnswerTheSummary();
    {
        ScopedHost scope(desktop);
        window.OnButtonClick(window.Button(ControlId::StartAggregate));
    }
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_TRUE(summaries[0].text.startsWith(u"已聚合 1 个！"_qs));
    EXPECT_EQ(summaries[0].titleBehind, title + u" - (6:6) 已聚合 1 个"_qs);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(window.Button(ControlId::StartAggregate).GetCaption(), CWString(u"开始聚合"));
    // Six files within one tick of the pace: the first hint, the last before
    // the summary, and the restore.
    EXPECT_EQ(writes.count, 3);
    // No hint waits to overwrite the restored title.
    clock.Advance(1000);
    EXPECT_EQ(Title(), title);
}

TEST_F(DesktopRunTest, APressQueuedDuringTheRunReachesItThroughThePump)
{
    desktop.folder = MakeArticles(40);
    rg_my_main_window& window = Start();
    const QString title = Title();
    ClickControl(189);
    QWidget* button = window.Control(ControlId::StartAggregate)->Widget();
    QWidget* inside = button->childAt(button->rect().center());
    desktop.pressTarget = inside ? inside : button;
    desktop.pressButton = &window.Button(ControlId::StartAggregate);
    desktop.pressAtPump = 30;
    AnswerTheSummary();
    {
        ScopedHost scope(desktop);
        window.OnButtonClick(window.Button(ControlId::StartAggregate));
    }
    EXPECT_EQ(desktop.captionAfterPress, CWString(u"正在停止"));
    const size_t written = FilesIn(temp.Native() / "文章" / "聚合结果");
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, 40u);
    ASSERT_EQ(summaries.size(), 1u);
    const QString count = QString::number(written);
    EXPECT_TRUE(summaries[0].text.startsWith(u"已聚合 "_qs + count + u" 个！"_qs));
    // The progress behind the summary is that of the file the stop let finish.
    EXPECT_EQ(summaries[0].titleBehind, title + u" - (40:"_qs + count + u") 已聚合 "_qs + count + u" 个"_qs);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(window.Button(ControlId::StartAggregate).GetCaption(), CWString(u"开始聚合"));
}

TEST_F(RunTest, AFolderDroppedOnAggregateRunsTheEngineEndToEnd)
{
    const CWString folder = MakeArticles(6);
    rg_my_main_window& window = Start();
    DropOn(ControlId::StartAggregate, { folder });
    EXPECT_EQ(FilesIn(temp.Native() / "聚合结果" / "文章"), 1u);
    EXPECT_TRUE(SummaryShown());
    EXPECT_FALSE(host.titleHints.empty());
    EXPECT_EQ(window.Button(ControlId::StartAggregate).GetCaption(), CWString(u"开始聚合"));
}

TEST_F(RunTest, FilesDroppedOnSplitRunTheSplit)
{
    const CWString folder = MakeArticles(2);
    rg_my_main_window& window = Start();
    DropOn(ControlId::StartSplit, { folder + u"/文章0.txt", folder + u"/文章1.txt" });
    EXPECT_GT(FilesIn(temp.Native() / "文章" / "分割结果"), 0u);
    EXPECT_TRUE(SummaryShown());
    EXPECT_EQ(window.Button(ControlId::StartSplit).GetCaption(), CWString(u"开始分割"));
}

TEST_F(RunTest, APressDuringTheRunStopsItAfterTheCurrentFile)
{
    const CWString folder = MakeArticles(40);
    rg_my_main_window& window = Start();
    ClickControl(189);
    CWString captionAfterPress;
    AtPump(30, [&] {
        window.OnButtonClick(window.Button(ControlId::StartAggregate));
        captionAfterPress = window.Button(ControlId::StartAggregate).GetCaption();
    });
    DropOn(ControlId::StartAggregate, { folder });
    EXPECT_EQ(captionAfterPress, CWString(u"正在停止"));
    const size_t written = FilesIn(temp.Native() / "聚合结果" / "文章");
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, 40u);
    EXPECT_EQ(window.Button(ControlId::StartAggregate).GetCaption(), CWString(u"开始聚合"));
}

TEST_F(RunTest, ClosingDuringTheRunStopsItThenSavesAndClosesWithoutSummary)
{
    const CWString folder = MakeArticles(40);
    rg_my_main_window& window = Start();
    ClickControl(189);
    AtPump(30, [&] { EXPECT_FALSE(window.Close()); });
    DropOn(ControlId::StartAggregate, { folder });
    const size_t written = FilesIn(temp.Native() / "聚合结果" / "文章");
    EXPECT_LT(written, 40u);
    EXPECT_FALSE(SummaryShown());
    EXPECT_FALSE(window.HasWindow());
    EXPECT_TRUE(std::filesystem::exists(temp.Native() / "软件配置.ini"));
}

TEST_F(RunTest, CtrlSwapsTheChoiceOfFoldersAndFiles)
{
    const CWString folder = MakeArticles(2);
    rg_my_main_window& window = Start();
    host.chosenFolders.push_back(folder);
    window.OnButtonClick(window.Button(ControlId::StartAggregate));
    EXPECT_TRUE(host.chosenFolders.empty());
    host.keysDown.insert(kVirtualKeyControl);
    host.chosenFiles.push_back({ folder + u"/文章0.txt" });
    window.OnButtonClick(window.Button(ControlId::StartAggregate));
    EXPECT_TRUE(host.chosenFiles.empty());
    host.chosenFolders.push_back(folder);
    window.OnButtonClick(window.Button(ControlId::StartSplit));
    EXPECT_TRUE(host.chosenFolders.empty());
    host.keysDown.clear();
    host.chosenFiles.push_back({ folder + u"/文章1.txt" });
    window.OnButtonClick(window.Button(ControlId::StartSplit));
    EXPECT_TRUE(host.chosenFiles.empty());
}

}
