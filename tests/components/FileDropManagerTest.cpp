/*
 * Tests how rg_TavenorWenJianTuoFangLei turns a drop on a registered window into one FilesDropped
 * report per local file. DragAndDrop sends a drag-enter event and then a drop event directly,
 * without running the event loop. Drop additionally runs the loop, because the reports arrive
 * later as posted events. The fixture builds a form with a child control and a temporary folder
 * whose names hold non-ASCII characters and a dotted folder "v1.2". Watch records each report with
 * its sender. The tests cover report order and fields, non-local URLs, double registration and
 * what happens when the manager or the window is destroyed.
 */
#include "components/FileDropManager.h"
#include "gui/Container.h"
#include "gui/QtText.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// One FilesDropped call, with path and extension converted to UTF-8 so they compare with
// std::string expectations.
struct Report {
    const rg_TavenorWenJianTuoFangLei* sender;
    int32_t count;
    int32_t index;
    std::string path;
    std::string extension;
};

// Drags the URLs onto the window and drops them, as the file manager does,
// without letting the event loop run. Gives whether the window took the drop.
bool DragAndDrop(const CWinControl& control, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control.Widget(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control.Widget(), &drop);
    // Both events must be accepted. A window that refuses the enter or the drop counts as not
    // taking it.
    return enter.isAccepted() && drop.isAccepted();
}

// A drop, then the event loop delivers its reports.
bool Drop(const CWinControl& control, const QList<QUrl>& urls)
{
    bool taken = DragAndDrop(control, urls);
    QCoreApplication::processEvents();
    return taken;
}

QUrl FileUrl(const CWString& path)
{
    return QUrl::fromLocalFile(ToQString(path));
}

class DropFixture : public testing::Test {
protected:
    DropFixture()
    {
        form.Create(nullptr, 0, 0, 300, 200);
        button.Create(&form, 10, 10, 100, 30);
        // "v1.2" puts a dot in a folder name. This shows how the extension is taken from a path
        // whose last dot lies before a separator.
        std::filesystem::create_directories(folder.Native() / "v1.2" / "子目录");
        for (const char* name : { "甲.txt", "乙.html", "v1.2/README" })
            TempFolder::WriteBytes(folder.Path(CWString::FromUtf8(name)), { 'x' });
    }

    void Watch(rg_TavenorWenJianTuoFangLei& manager)
    {
        // Handlers are bound through target, and each call appends one Report. The lambda returns
        // 0 for every call.
        manager.FilesDropped.Bind(target, 0,
            [this](rg_TavenorWenJianTuoFangLei& sender, int32_t, int32_t count, int32_t index, const CWString& path,
                const CWString& extension) {
                reports.push_back({ &sender, count, index, path.ToUtf8(), extension.ToUtf8() });
                return 0;
            });
    }

    // Builds the platform-native form of a path inside the folder, which the reported paths are
    // expected to match.
    std::string Native(const char* relative) const { return (folder.Native() / relative).string(); }

    TempFolder folder;
    rg_ZuJianBuJuQi form;
    rg_ZuJianBuJuQi button;
    CEventTarget target;
    std::vector<Report> reports;
};

TEST_F(DropFixture, EveryItemIsReportedInOrderWithOneSender)
{
    rg_TavenorWenJianTuoFangLei manager;
    Watch(manager);
    ASSERT_TRUE(manager.RegisterWindow(button));
    ASSERT_TRUE(Drop(button, { FileUrl(folder.Path(u"甲.txt")), FileUrl(folder.Path(u"v1.2/子目录")),
        FileUrl(folder.Path(u"v1.2/README")) }));
    ASSERT_EQ(reports.size(), 3u);
    const char* paths[] = { "甲.txt", "v1.2/子目录", "v1.2/README" };
    // The extension runs from the last dot in the whole path. For "v1.2/README" that gives
    // ".2/README", not an empty string.
    const char* extensions[] = { ".txt", ".2/子目录", ".2/README" };
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reports[i].sender, &manager);
        EXPECT_EQ(reports[i].count, 3);
        EXPECT_EQ(reports[i].index, i);
        EXPECT_EQ(reports[i].path, Native(paths[i]));
        EXPECT_EQ(reports[i].extension, extensions[i]);
    }
}

// Nothing is reported while the drop event is being handled; the one report arrives only once
// processEvents runs.
TEST_F(DropFixture, ItemsAreReportedAfterTheDropReturns)
{
    rg_TavenorWenJianTuoFangLei manager;
    Watch(manager);
    manager.RegisterWindow(button);
    EXPECT_TRUE(DragAndDrop(button, { FileUrl(folder.Path(u"甲.txt")) }));
    EXPECT_TRUE(reports.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.size(), 1u);
}

// The https and ftp URLs are skipped entirely, so the single local file reports count 1 and index
// 0, not 3 and 1.
TEST_F(DropFixture, OnlyLocalItemsCountAndLongPathsArriveWhole)
{
    rg_TavenorWenJianTuoFangLei manager;
    Watch(manager);
    manager.RegisterWindow(button);
    // The file name alone is 1200 characters long, and the whole path must come back unshortened.
    CWString deep = folder.Path(CWString(1200, u'长') + u".txt");
    Drop(button, { QUrl("https://example.com/a.html"), FileUrl(deep), QUrl("ftp://host/b.txt") });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].count, 1);
    EXPECT_EQ(reports[0].index, 0);
    EXPECT_EQ(reports[0].path, deep.ToUtf8());
    EXPECT_EQ(reports[0].extension, ".txt");
    reports.clear();
    // A drop holding no local file is refused and produces no report.
    EXPECT_FALSE(Drop(button, { QUrl("https://example.com/a.html") }));
    EXPECT_TRUE(reports.empty());
}

// Registering the same window again fails, both on the same manager and on a second one. The
// second manager keeps no window, and a drop reaches only the first.
TEST_F(DropFixture, TheFirstManagerKeepsAWindowRegisteredTwice)
{
    rg_TavenorWenJianTuoFangLei first;
    rg_TavenorWenJianTuoFangLei second;
    Watch(first);
    Watch(second);
    EXPECT_TRUE(first.RegisterWindow(button));
    EXPECT_FALSE(first.RegisterWindow(button));
    EXPECT_FALSE(second.RegisterWindow(button));
    EXPECT_EQ(second.Window(), nullptr);
    Drop(button, { FileUrl(folder.Path(u"乙.html")) });
    ASSERT_EQ(reports.size(), 1u) << "one filter";
    EXPECT_EQ(reports[0].sender, &first);
}

// A press still reaches the button's LeftButtonDown handler once, so the manager does not swallow
// events other than drops.
TEST_F(DropFixture, OtherEventsPassUnchanged)
{
    rg_TavenorWenJianTuoFangLei manager;
    manager.RegisterWindow(button);
    int presses = 0;
    button.LeftButtonDown.Bind(target, 0, [&](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
        ++presses;
        return 0;
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(13, 13), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(button.Widget(), &press);
    EXPECT_EQ(presses, 1);
}

// Destroying the manager stops its reports, and it frees the window for a new manager to register.
TEST_F(DropFixture, ADestroyedManagerGetsNothingAndFreesTheWindow)
{
    auto manager = std::make_unique<rg_TavenorWenJianTuoFangLei>();
    Watch(*manager);
    manager->RegisterWindow(button);
    manager.reset();
    Drop(button, { FileUrl(folder.Path(u"甲.txt")) });
    EXPECT_TRUE(reports.empty());
    rg_TavenorWenJianTuoFangLei next;
    Watch(next);
    EXPECT_TRUE(next.RegisterWindow(button));
    Drop(button, { FileUrl(folder.Path(u"甲.txt")) });
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DropFixture, ADestroyedWindowEndsItsRegistration)
{
    rg_TavenorWenJianTuoFangLei manager;
    Watch(manager);
    {
        rg_ZuJianBuJuQi gone;
        gone.Create(&form, 0, 0, 10, 10);
        manager.RegisterWindow(gone);
        EXPECT_EQ(manager.Window(), &gone);
    }
    // The window's widget is removed through deferred deletion. Delivering those posted events is
    // what clears manager.Window().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(manager.Window(), nullptr);
    rg_ZuJianBuJuQi fresh;
    fresh.Create(&form, 0, 0, 10, 10);
    EXPECT_TRUE(manager.RegisterWindow(fresh));
}

}
