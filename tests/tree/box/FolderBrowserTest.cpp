/*
 * Runs the folder browser dialog modally over the fixture's folders and checks what it reveals and
 * what it hands back. Run gives the browser's tree the fixture's drive source. It queues `act`
 * with a zero-delay single shot so that `act` executes inside ShowModalForFolder's modal loop,
 * then returns the dialog's result once `act` has ended it. Tests drive the dialog as the desktop
 * would: clicks on button faces, keys sent to the focused widget, and text typed one key at a
 * time. The last tests install the browser as the QtHost folder chooser and reach it only through
 * the active modal widget, which WhenReady polls for.
 */
#include "tests/tree/DirectoryTreeFixture.h"

#include "gui/DpiScale.h"
#include "gui/QtHost.h"
#include "gui/QtText.h"
#include "tests/support/Printers.h"
#include "tests/gui/ModalHelper.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/TestEngine.h"
#include "tree/FolderBrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace fs = std::filesystem;

namespace {

class FolderBrowserTest : public DirectoryTreeFixture {
protected:
    FolderBrowserTest() { MakeFolders({ "home/Desktop/甲/乙/丙", "home/Desktop/丁", "home/Documents/文档" }); }

    // Runs the dialog; `act` runs inside its modal loop once it is shown.
    CWString Run(const CWString& initial, std::function<void(rg_TavenorLiuLanWenJianGaLei&)> act)
    {
        rg_TavenorLiuLanWenJianGaLei browser;
        browser.DirectoryTreeBox().Directory().DriveSource = m_directory.DriveSource;
        // `act` must close the dialog, or ShowModalForFolder never returns. Capturing `browser` by
        // reference holds because the modal call blocks in this frame until the dialog ends.
        QTimer::singleShot(0, [&] { act(browser); });
        CWString result = browser.ShowModalForFolder(u"请选择要聚合的文件夹", initial);
        // Disposes of the windows the dialog closed before the result is handed back, so a loop of
        // runs in one test starts each time from nothing.
        DeleteClosedWindows();
        return result;
    }
    // Types text key by key; a character off the keyboard comes as the text of an unknown key.
    static void Type(QWidget* widget, const QString& text)
    {
        for (QChar ch : text) {
            // ASCII characters map to their upper-case key code. Any other character, such as the
            // CJK names typed here, reaches the widget only as event text with Key_unknown.
            const auto key = ch.unicode() < 0x80 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
        }
    }
    // A press and release of the left button on the button's face, as the desktop sends them.
    static void Click(rg_TavenorAnNiu1& button)
    {
        // Press and release at the same point on the face, so the button sees one complete click.
        QTest::mouseClick(button.Display().Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    }
};

TEST_F(FolderBrowserTest, RevealsTheInitialFolderAndOkHandsItsPathBack)
{
    CWString shownPath;
    CWString result = Run(Path("home/Desktop/甲/乙"), [&](rg_TavenorLiuLanWenJianGaLei& browser) {
        // Read inside the modal loop while the dialog is shown, before OK ends it.
        shownPath = browser.PathBox().Text();
        EXPECT_EQ(browser.DirectoryTreeBox().TreeBox().ShowCheckBoxes, 0);
        EXPECT_EQ(browser.GetCaption(), CWString(u"选择文件夹"));
        EXPECT_EQ(browser.PromptLabel().GetCaption(), CWString(u"请选择要聚合的文件夹"));
        Click(browser.OkButton());
    });
    // The path box already shows the initial folder in Folder() form before OK, and OK returns
    // that same text.
    EXPECT_EQ(shownPath, Folder("home/Desktop/甲/乙"));
    EXPECT_EQ(result, Folder("home/Desktop/甲/乙"));
}

// A fresh start reveals no folder: nothing repaints the tree after its first
// paint, so that paint must already be the browser's own.
TEST_F(FolderBrowserTest, TheFirstPageHasNoCheckBoxesAndAClickHitsTheLabelDrawnThere)
{
    Run(u"", [&](rg_TavenorLiuLanWenJianGaLei& browser) {
        rg_TavenorShuXingKuang& box = browser.DirectoryTreeBox().TreeBox();
        // The check boxes' outline colour, found nowhere else in the tree.
        constexpr uint32_t kCheckBoxOutline = 0xFF0000;
        // Counts pixels of the outline colour over the whole canvas image; any count above zero
        // means the first page was painted with check boxes.
        const QImage& page = box.Canvas().Canvas();
        int checkBoxPixels = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                checkBoxPixels += box.Canvas().PixelAt(x, y) == kCheckBoxOutline ? 1 : 0;
        }
        EXPECT_EQ(checkBoxPixels, 0);
        // With an empty initial path, nothing is revealed and the path box stays empty.
        EXPECT_TRUE(browser.PathBox().Text().IsEmpty());

        // Near the right end of the label "我的文档" as drawn; the pointer
        // passes over it first, as a hand on the mouse does.
        ASSERT_GE(box.RowNodes().size(), 2u);
        // Row 1 is expected to hold the documents node. Its label's right edge minus three pixels
        // lies inside the drawn text.
        const int32_t documents = box.RowNodes()[1];
        const QPoint onLabel(box.RowLabelRight()[1] - 3 + box.CanvasLeft(), box.Metrics().RowTop(1) + box.RowHeight() / 2);
        QWidget* canvas = box.Canvas().Widget();
        QTest::mouseMove(canvas, onLabel);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, onLabel);
        EXPECT_EQ(box.GetCurrentIndex(), documents);
        // Choosing a node writes its folder into the path box.
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Documents"));
        Click(browser.CancelButton());
    });
}

TEST_F(FolderBrowserTest, TheTreeTakesTheKeysAfterAClickAndAfterAPaste)
{
    Run(u"", [&](rg_TavenorLiuLanWenJianGaLei& browser) {
        // Activating the dialog gives focusWidget the widget that would receive real key presses.
        QApplication::setActiveWindow(browser.Widget());
        rg_TavenorShuXingKuang& box = browser.DirectoryTreeBox().TreeBox();
        // Keys go where the desktop sends them: to the window with the focus.
        auto press = [](Qt::Key key) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, key);
        };
        ASSERT_GE(box.RowNodes().size(), 2u);
        QTest::mouseClick(box.Canvas().Widget(), Qt::LeftButton, {},
            QPoint(box.RowLabelRight()[1] - 3 + box.CanvasLeft(), box.Metrics().RowTop(1) + box.RowHeight() / 2));
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Documents"));
        // Up moves from the documents row to the row above it, the desktop, so the tree held the
        // focus after the click.
        press(Qt::Key_Up);
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Desktop"));

        // After Paste reveals a deep folder, Up must move to its parent, so the tree took the
        // focus back from the button.
        QGuiApplication::clipboard()->setText(ToQString(Path("home/Desktop/甲/乙/丙")));
        Click(browser.PasteButton());
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Desktop/甲/乙/丙"));
        press(Qt::Key_Up);
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Desktop/甲/乙"));
        Click(browser.CancelButton());
    });
}

// One typed path and whether OK accepts it.
struct OkCase {
    const char* name;
    std::string typed; // relative to the fixture unless absolute or empty
    bool accepted;
};

TEST_F(FolderBrowserTest, OkAcceptsWhatExistsAsTypedAndNothingElse)
{
    // The file gives the "file" case a path that exists but is not a folder; OK still accepts it.
    std::ofstream(Native("home/Desktop/丁/file.txt")) << "x";
    const OkCase cases[] = {
        { "folder", "home/Desktop/丁", true }, { "folder with /", "home/Desktop/丁/", true },
        { "file", "home/Desktop/丁/file.txt", true }, { "missing", "home/Desktop/none", false }, { "empty", "", false },
    };
    for (const OkCase& c : cases) {
        // An empty case stays empty; every other case goes through Path.
        CWString typed = c.typed.empty() ? CWString() : Path(c.typed);
        // The trailing slash is added back after Path, so the accepted result must keep it exactly
        // as typed.
        if (!c.typed.empty() && c.typed.ends_with("/"))
            typed = Path(c.typed.substr(0, c.typed.size() - 1)) + u"/";
        CWString result = Run(u"", [&](rg_TavenorLiuLanWenJianGaLei& browser) {
            browser.PathBox().SetText(typed);
            Click(browser.OkButton());
        });
        // Accepted text comes back unchanged, slash included; a missing or empty path gives an
        // empty result.
        EXPECT_EQ(result, c.accepted ? typed : CWString()) << c.name;
    }
}

TEST_F(FolderBrowserTest, CancelEscapeAndTheCloseBoxGiveNothing)
{
    // Three ways to end the dialog without OK: the Cancel button, Escape in the path box, and
    // closing the window itself.
    const std::function<void(rg_TavenorLiuLanWenJianGaLei&)> endings[] = {
        [](rg_TavenorLiuLanWenJianGaLei& browser) { Click(browser.CancelButton()); },
        [](rg_TavenorLiuLanWenJianGaLei& browser) {
            QApplication::setActiveWindow(browser.Widget());
            QTest::keyClick(browser.PathBox().Widget(), Qt::Key_Escape);
            // If Escape left the dialog up, the failure is reported and the dialog is closed
            // anyway, so Run returns and the next ending still runs.
            if (browser.HasWindow())
                ADD_FAILURE() << "Escape left the dialog open";
            if (browser.HasWindow())
                browser.Close(-1);
        },
        [](rg_TavenorLiuLanWenJianGaLei& browser) { browser.Widget()->close(); },
    };
    int index = 0;
    for (const auto& ending : endings) {
        // The trace index names which ending failed.
        SCOPED_TRACE(index++);
        CWString result = Run(Path("home/Desktop/丁"), [&](rg_TavenorLiuLanWenJianGaLei& browser) {
            EXPECT_EQ(browser.PathBox().Text(), Folder("home/Desktop/丁"));
            ending(browser);
        });
        EXPECT_TRUE(result.IsEmpty());
    }
}

TEST_F(FolderBrowserTest, PasteLocatesAndADropRevealsTheFirstItemsFolder)
{
    Run(u"", [&](rg_TavenorLiuLanWenJianGaLei& browser) {
        // The clipboard text carries spaces on both sides; the path box shows the folder without
        // them.
        QGuiApplication::clipboard()->setText(ToQString(u"  " + Path("home/Desktop/甲/乙/丙") + u" "));
        Click(browser.PasteButton());
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Desktop/甲/乙/丙"));
        rg_WenBenShuZuLei dropped;
        dropped.Add(Path("home/Documents/文档"));
        dropped.Add(Path("home/Desktop/丁"));
        // Fires the drop directly with two paths. The path box then shows home/Documents, the
        // folder holding the first item, and the second item is ignored.
        browser.DirectoryTreeBox().FilesDropped.Fire(browser.DirectoryTreeBox(), dropped);
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Documents"));
        // A folder made after the tree was built is found after one rebuild.
        MakeFolders({ "home/Desktop/丁/later" });
        QGuiApplication::clipboard()->setText(ToQString(Path("home/Desktop/丁/later")));
        Click(browser.PasteButton());
        EXPECT_EQ(browser.PathBox().Text(), Folder("home/Desktop/丁/later"));
        Click(browser.CancelButton());
    });
}

TEST_F(FolderBrowserTest, NewFolderOpensItsNameAndEnterRenamesItWithoutReplacingAnything)
{
    struct Case {
        const char* name;
        std::string parent; // revealed first; its sub-folders are listed or not
        const char* typed;
        bool renamed;
    };
    const Case cases[] = {
        { "under an unlisted folder", "home/Desktop/甲/乙", "第二批 文章", true },
        { "under a listed folder, onto an empty sibling", "home/Desktop", "丁", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string made;
        CWString result = Run(Path("home/Desktop/甲/乙"), [&](rg_TavenorLiuLanWenJianGaLei& browser) {
            rg_TavenorShuXingKuang& box = browser.DirectoryTreeBox().TreeBox();
            // Locating the parent makes it the current node, so New Folder creates its child
            // there.
            const int32_t parent = browser.DirectoryTreeBox().LocatePath(Path(c.parent));
            LocationHint hint;
            Click(browser.NewFolderButton());
            // New Folder makes the new node current.
            const int32_t node = box.GetCurrentIndex();
            made = box.GetItemText(node, hint).ToUtf8();
            EXPECT_TRUE(made.starts_with("新文件夹")) << made;
            EXPECT_TRUE(fs::is_directory(Native(c.parent + "/" + made)));
            EXPECT_EQ(box.ParentOf(node), parent);
            LocationHint sibling;
            rg_ZhengShuLei marker;
            // No sibling follows the new node, so it was added as its parent's last child.
            EXPECT_EQ(box.GetNextSibling(node, hint, sibling, marker), -1) << "the last child";
            EXPECT_EQ(browser.PathBox().Text(), Folder(c.parent + "/" + made));
            // The label editor opens at once, holding the made name.
            ASSERT_TRUE(box.IsEditing());
            EXPECT_EQ(box.LabelEdit().Text(), CWString::FromUtf8(made));

            QLineEdit* edit = qobject_cast<QLineEdit*>(box.LabelEdit().Widget());
            // Typed key by key so the line edit's own input handling runs, as it does for a user.
            Type(edit, QString::fromUtf8(c.typed));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_FALSE(box.IsEditing());
            // The second case types 丁, the name of an existing sibling; Enter then keeps the made
            // name and does not rename onto 丁.
            EXPECT_EQ(box.GetItemText(node, hint).ToUtf8(), c.renamed ? c.typed : made);
            Click(browser.OkButton());
        });
        // The folder expected on disk and from OK: the typed name when renamed, else the made one.
        const std::string kept = c.parent + "/" + (c.renamed ? std::string(c.typed) : made);
        EXPECT_EQ(result, Folder(kept)) << "OK hands back the folder as it is now named";
        EXPECT_TRUE(fs::is_directory(Native(kept)));
        // The made folder is gone exactly when the rename happened.
        EXPECT_EQ(fs::exists(Native(c.parent + "/" + made)), !c.renamed);
    }
    EXPECT_TRUE(fs::is_empty(Native("home/Desktop/丁"))) << "the sibling was not replaced";
}

TEST_F(FolderBrowserTest, TheQtHostRunsTheBrowserAsItsFolderChooser)
{
    // For this scope the QtHost is the current host. InstallFolderBrowserAsFolderChooser then
    // routes ChooseFolder to the browser.
    QtHost host;
    ScopedHost scoped(host);
    InstallFolderBrowserAsFolderChooser();
    // The tree's build pumps messages, so the dialog may not be shown yet
    // when the first check runs: look again until it is.
    std::function<void()> closeWhenShown = [&closeWhenShown] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == QString("选择文件夹")) {
                window->close();
                return;
            }
        }
        QTimer::singleShot(10, closeWhenShown);
    };
    QTimer::singleShot(0, closeWhenShown);
    // Closing the window gives an empty choice.
    EXPECT_TRUE(ChooseFolder(u"选择输入文件夹", Path("home/Desktop")).IsEmpty());
    // Clears the chooser installed above before the host leaves scope.
    QtHost::SetFolderChooser({});
}

}

namespace {

// Acts once `act` finds what it waits for (it says so by returning true),
// looking from the event loop every few milliseconds: the stand-in for a
// user in front of a modal window that blocks the test's own code.
void WhenReady(std::function<bool()> act)
{
    // Heap-allocated and unparented, so the timer outlives the caller's frame. It ticks every 5 ms
    // until `act` returns true, then stops and deletes itself through deleteLater.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (!act())
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// The path box is the browser's own line edit (the tree's label edit lies deeper).
QLineEdit* PathBoxOf(QWidget& dialog) { return dialog.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

using Bytes = std::vector<uint8_t>;

// Joins byte vectors in order, for building files and the expected result.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}

TEST_F(FolderBrowserTest, AnAggregationRunTakesItsFolderFromTheBrowser)
{
    // "abc汉字" in three encodings; the batch keeps each article's own bytes.
    const Bytes utf16 = { 0xFF, 0xFE, 'a', 0, 'b', 0, 'c', 0, 0x49, 0x6C, 0x57, 0x5B };
    const Bytes gbk = { 'a', 'b', 'c', 0xBA, 0xBA, 0xD7, 0xD6 };
    const Bytes utf8 = { 'a', 'b', 'c', 0xE6, 0xB1, 0x89, 0xE5, 0xAD, 0x97 };
    // Four files in two folders; only the three in 文章素材 should end up in the result.
    MakeFolders({ "home/Desktop/文章素材", "home/Desktop/其他" });
    TempFolder::WriteBytes(Path("home/Desktop/文章素材/a.txt"), utf16);
    TempFolder::WriteBytes(Path("home/Desktop/文章素材/b.txt"), gbk);
    TempFolder::WriteBytes(Path("home/Desktop/文章素材/c.txt"), Concat({ { 0xEF, 0xBB, 0xBF }, utf8 }));
    TempFolder::WriteBytes(Path("home/Desktop/其他/d.txt"), utf8);

    std::vector<QUrl> opened;
    // The host's URL opener records each URL instead of opening it and reports success.
    QtHost host([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    ScopedHost scoped(host);
    InstallFolderBrowserAsFolderChooser();
    TestEngine engine;
    // TitleFolder is chosen out of the listed title options.
    engine.options.Choose(Option::TitleFolder, { Option::TitleFileName, Option::TitleTwoFileNames,
        Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
        Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence });
    // The folder of the last run is where the browser opens.
    engine.options.SetDataText(Option::StartAggregate, Path("home/Desktop/其他"));

    QString revealed;
    QString prompt;
    // Runs from the event loop while StartOrStopRun blocks in the browser's modal loop, and acts
    // only once the path box shows a revealed folder.
    WhenReady([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QLineEdit* pathBox = dialog != nullptr ? PathBoxOf(*dialog) : nullptr;
        // Not ready yet: no modal dialog, no path box, or the start folder is not revealed.
        if (pathBox == nullptr || pathBox->text().isEmpty())
            return false;
        revealed = pathBox->text();
        if (auto* label = dialog->findChild<QLabel*>())
            prompt = label->text();
        // Ctrl+A selects the revealed path so the typed path replaces it.
        QTest::keyClick(pathBox, Qt::Key_A, Qt::ControlModifier);
        Type(pathBox, ToQString(Path("home/Desktop/文章素材")));
        // The summary at the end of the run offers the result folder: take it.
        WhenModal<QMessageBox>([](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); });
        // OK is found by position: the centre of its rectangle, scaled by ScaleByDpi. It is
        // clicked in its own coordinates.
        const QPoint okCentre(ScaleByDpi(263 + 136 / 2), ScaleByDpi(542 + 48 / 2));
        QWidget* ok = dialog->childAt(okCentre);
        if (ok == nullptr)
            ADD_FAILURE() << "nothing under OK";
        else
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->mapFrom(dialog, okCentre));
        // Returning true stops the polling, so this runs once.
        return true;
    });
    // Blocks through the browser, the aggregation run and the summary box, all handled from the
    // polling callback.
    engine.StartOrStopRun({}, {}, StartButton::Aggregate);
    QtHost::SetFolderChooser({});

    EXPECT_EQ(FromQString(revealed), Folder("home/Desktop/其他"));
    EXPECT_EQ(FromQString(prompt), CWString(u"选择要聚合的文件所在文件夹\r\n（如果要直接选择文件，请关掉本窗口，在按下Ctrl键时再开始）"));
    // The chosen folder is stored as the start folder for the next run.
    EXPECT_EQ(engine.options.DataText(Option::StartAggregate), Path("home/Desktop/文章素材"));
    // The result joins the three articles in the order a, b, c with each one's bytes unchanged,
    // except that c.txt's three leading bytes are not carried over.
    EXPECT_EQ(TempFolder::ReadBytes(Path("home/Desktop/文章素材/聚合结果/文章素材.txt")), Concat({ utf16, gbk, utf8 }));
    // Only the chosen folder gets a result folder; the start folder is left alone.
    EXPECT_FALSE(fs::exists(Native("home/Desktop/其他/聚合结果")));
    // The result folder is opened exactly once, through the host.
    EXPECT_EQ(opened, std::vector<QUrl> { QUrl::fromLocalFile(ToQString(Path("home/Desktop/文章素材/聚合结果"))) });
}
