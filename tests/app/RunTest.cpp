#include "tests/app/MainWindowFixture.h"

#include "gui/QtText.h"

#include <QDropEvent>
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
