/*
 * Drives the directory tree box with mouse and key events sent to its canvas widget, and checks
 * its right-click popup and its shortcut keys. The fixture makes three folders under the desktop
 * and binds FolderSelected and RightClicked to records the tests read. It then creates the form
 * and the tree on it. Helpers turn a node's text into its painted row, and that row into a pixel
 * on its label or its expand button. RightClick polls from a zero-interval timer while the popup's
 * own loop runs, reads the popup's items and then ends it, so the click returns only after the
 * popup has closed.
 */
#include "tests/tree/DirectoryTreeFixture.h"

#include "gui/InputSeam.h"
#include "gui/QtText.h"
#include "tests/support/ManualTimerBackend.h"
#include "tests/support/Printers.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tree/DirectoryTreeBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace fs = std::filesystem;
using namespace DirectoryCommand;

namespace {

// What a popup showed while it was open.
struct SeenPopup {
    bool shown = false;
    QPoint corner;
    std::vector<std::string> items; // display texts, "-" for a separator
    std::map<int32_t, bool> enabled;
    int checked = 0;
};

// The directory tree box on a shown form over the fixture's folders, on a
// manual clock, driven by mouse and key events sent to its drawing surface.
class DirectoryTreeBoxTest : public DirectoryTreeFixture {
protected:
    DirectoryTreeBoxTest()
    {
        MakeFolders({ "home/Desktop/文章/甲", "home/Desktop/文章/乙", "home/Desktop/消失/子" });
        input.SetCursor({ 40, 50 });
        QGuiApplication::clipboard()->clear();
        form.Create(nullptr, 0, 0, 520, 960);
        tree.Directory().DriveSource = m_directory.DriveSource;
        // Each folder choice records its reason, so a test can count choices and see their cause;
        // left clicks on labels are expected to report reason 1.
        tree.FolderSelected.Bind(target, 0, [this](rg_TavenorMuLuShuKuang1&, int32_t, int32_t reason) {
            folderSelections.push_back(reason);
            return 0;
        });
        // Counts RightClicked events; the menu test expects exactly one for each popup shown.
        tree.RightClicked.Bind(target, 0, [this](rg_TavenorMuLuShuKuang1&, int32_t) {
            ++rightClicks;
            return 0;
        });
        tree.Create(&form, 0, 0, 500, 940);
    }
    ~DirectoryTreeBoxTest() override
    {
        form.Destroy();
        DeleteClosedWindows();
    }

    rg_TavenorShuXingKuang& Box() { return tree.TreeBox(); }
    QWidget* Canvas() { return Box().Canvas().Widget(); }

    // Searches linearly from node `from` for the first node with this text. A miss fails the test
    // but still returns -1, so the caller keeps running. Passing `from` finds a later node with
    // the same text, such as a favourite copy placed after the original.
    int32_t Node(const CWString& text, int32_t from = 0)
    {
        LocationHint hint;
        for (int32_t node = from; node < Box().NodeCount(); ++node) {
            if (Box().GetItemText(node, hint) == text)
                return node;
        }
        ADD_FAILURE() << "no node " << text.ToUtf8();
        return -1;
    }
    // Maps a node to its painted row index. An unpainted node fails the test and yields row 0, so
    // the point helpers below still index a row.
    int32_t Row(int32_t node)
    {
        const std::vector<int32_t>& rows = Box().RowNodes();
        auto found = std::find(rows.begin(), rows.end(), node);
        EXPECT_NE(found, rows.end()) << "node " << node << " is not painted";
        return found == rows.end() ? 0 : static_cast<int32_t>(found - rows.begin());
    }
    int32_t RowY(int32_t row) { return Box().Metrics().RowTop(row) + Box().RowHeight() / 2; }
    // Two pixels left of the label's right edge, shifted by the canvas left offset, lands inside
    // the label text and not in the gap beside it.
    QPoint OnLabel(int32_t node)
    {
        const int32_t row = Row(node);
        return { Box().RowLabelRight()[static_cast<size_t>(row)] - 2 + Box().CanvasLeft(), RowY(row) };
    }
    // The middle of the row's expand button: its left x plus half the button size, in canvas
    // coordinates.
    QPoint OnButton(int32_t node)
    {
        const int32_t row = Row(node);
        return { Box().RowButtonX()[static_cast<size_t>(row)] + Box().ButtonSize() / 2 + Box().CanvasLeft(), RowY(row) };
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        // A press reports its own button as held; a release reports no buttons held, as a real
        // release does.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        // The popup's corner is checked against the cursor overridden in the constructor, not
        // against this event point.
        QMouseEvent event(type, at, Canvas()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(Canvas(), &event);
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, button, at);
        Mouse(QEvent::MouseButtonRelease, button, at);
    }
    void Expand(const CWString& text) { Click(OnButton(Node(text))); }

    // Right-clicks a node and reads the popup that opens; `act` then ends it
    // (Escape unless told otherwise).
    SeenPopup RightClick(int32_t node, const std::function<void(QMenu&)>& act = {})
    {
        SeenPopup seen;
        // A zero-interval timer still fires inside the popup's modal loop. Each tick looks for the
        // active popup and returns until one exists.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            // Stopped first, so the popup is read and ended only once even if its loop delivers
            // more ticks.
            poll.stop();
            seen.shown = true;
            seen.corner = menu->pos();
            for (QAction* action : menu->actions()) {
                seen.items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
                if (action->isSeparator())
                    continue;
                // States are keyed by each action's data, its command number, so the map compares
                // directly with States().
                seen.enabled[action->data().toInt()] = action->isEnabled();
                // Counts actions that are checked or merely checkable; the tests expect none.
                seen.checked += action->isChecked() || action->isCheckable() ? 1 : 0;
            }
            // Ending the popup here is what lets the Click below return.
            act ? act(*menu) : QTest::keyClick(menu, Qt::Key_Escape);
        });
        poll.start();
        Click(OnLabel(node), Qt::RightButton);
        // Stops the poll in case no popup opened, leaving `shown` false for the caller to assert.
        poll.stop();
        return seen;
    }
    // Clicks the centre of every action whose data equals `command`; separators carry no command
    // and are skipped.
    static void Choose(QMenu& menu, int32_t command)
    {
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator() && action->data().toInt() == command)
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        }
    }

    std::vector<int32_t> Checked()
    {
        rg_ZhengShuShuZuLei nodes;
        Box().GetCheckedItems(nodes);
        return std::vector<int32_t>(nodes.begin(), nodes.end());
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Canvas(), key, modifiers); }
    // Converted to CWString so it compares directly with Folder() and with plain names.
    static CWString Clipboard() { return FromQString(QGuiApplication::clipboard()->text()); }

    ManualTimerBackend clock;
    // Timers run on the manual clock for the fixture's lifetime, so nothing time-based fires
    // unless a test advances it.
    ScopedTimerBackend timers { clock };
    // Holds the cursor position set in the constructor, which the popup placement reads.
    ScopedInputOverride input;
    rg_ZuJianBuJuQi form;
    rg_TavenorMuLuShuKuang1 tree;
    CEventTarget target;
    std::vector<int32_t> folderSelections;
    int rightClicks = 0;
};

// The seven items whose state depends on the node; every other one stays enabled.
std::map<int32_t, bool> States(bool open, bool fresh, bool remove, bool rename, bool copyPath, bool refresh, bool add)
{
    // These five commands are enabled for every node kind. The insert adds the seven flagged ones;
    // no key repeats, so none is dropped.
    std::map<int32_t, bool> states { { Read, true }, { CopyName, true }, { JumpToClipboardPath, true },
        { CheckChildren, true }, { Rebuild, true } };
    states.insert({ { Open, open }, { NewFolder, fresh }, { Delete, remove }, { Rename, rename },
        { CopyPath, copyPath }, { RefreshChildren, refresh }, { AddFavourite, add } });
    return states;
}

TEST_F(DirectoryTreeBoxTest, ARightClickShowsTheMenuOfTheNodeKindAndLeavesTheChosenFolderAlone)
{
    Expand(u"桌面");
    Expand(u"文章");
    // A folder gone before its first expansion keeps its "+" row, which can be clicked.
    fs::remove_all(Native("home/Desktop/消失"));
    Expand(u"消失");
    Expand(u"系统夹");
    Expand(u"收藏夹");
    const int32_t placeholder = Node(u"消失") + 1;
    // The hint is a temporary that lives until the end of the full expression, long enough for
    // GetItemText.
    ASSERT_EQ(Box().GetItemText(placeholder, *std::make_unique<LocationHint>()), CWString(u"+"));

    // A left click moves the single check to the node and chooses its folder.
    Click(OnLabel(Node(u"桌面")));
    EXPECT_EQ(Checked(), std::vector<int32_t> { Node(u"桌面") });
    const int32_t article = Node(u"文章");
    Click(OnLabel(article));
    EXPECT_EQ(Checked(), std::vector<int32_t> { article });
    // Both left clicks chose a folder, each with reason 1.
    EXPECT_EQ(folderSelections, (std::vector<int32_t> { 1, 1 }));

    struct Case {
        const char* kind;
        CWString text;
        std::map<int32_t, bool> states;
    };
    // Each kind gives the seven node-dependent flags in States' parameter order. Only the plain
    // folder 甲 enables AddFavourite, and the three group nodes enable none of the seven.
    const Case cases[] = {
        { "desktop", u"桌面", States(true, true, false, false, true, true, false) },
        { "computer", u"我的电脑", States(false, false, false, false, false, false, false) },
        { "drive", u" (/)", States(true, true, false, false, true, true, false) },
        { "system folders", u"系统夹", States(false, false, false, false, false, false, false) },
        { "system folder", u"系统字体", States(true, true, false, false, true, true, false) },
        { "favourites", u"收藏夹", States(false, false, false, false, false, false, false) },
        { "favourite", u"本软件所在目录", States(true, true, true, true, true, true, false) },
        { "folder", u"甲", States(true, true, true, true, true, true, true) },
        { "placeholder", u"+", States(true, true, false, false, true, true, false) },
    };
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The "+" text is not unique, so the placeholder is taken by its index.
        const int32_t node = c.text == CWString(u"+") ? placeholder : Node(c.text);
        const SeenPopup popup = RightClick(node);
        ASSERT_TRUE(popup.shown);
        // Each popup shown comes with exactly one RightClicked event.
        EXPECT_EQ(++shown, rightClicks);
        EXPECT_EQ(popup.enabled, c.states);
        EXPECT_EQ(popup.checked, 0);
        EXPECT_EQ(popup.corner, QPoint(43, 53)) << "three pixels beside the cursor";
        EXPECT_EQ(Box().GetCurrentIndex(), node);
        EXPECT_EQ(Checked(), std::vector<int32_t> { article }) << "the check stays";
        EXPECT_EQ(folderSelections, (std::vector<int32_t> { 1, 1 })) << "a right click chooses no folder";
        EXPECT_EQ(popup.items,
            (std::vector<std::string> { "读入\tF5", "打开\tF3", "-", "重命名\tF2", "删除\tDel", "新建", "-",
                "复制名称\tCtrl+Shift+C", "复制路径\tCtrl+C", "跳转剪贴板路径", "-", "批量选中", "刷新子目录",
                "加入收藏夹\tF7", "-", "重建目录树" }));
    }

    // A chosen item runs on the right-clicked node: its children are checked,
    // and several checks stay where they are when the current node moves.
    ASSERT_TRUE(RightClick(article, [](QMenu& menu) { Choose(menu, CheckChildren); }).shown);
    // CheckChildren adds the two children and keeps the existing check on 文章; the list follows the
    // order GetCheckedItems returns, with 乙 before 甲.
    EXPECT_EQ(Checked(), (std::vector<int32_t> { article, Node(u"乙"), Node(u"甲") }));
    // With three nodes checked, a left click on another node still chooses its folder, giving a
    // third reason 1, but it moves no check.
    Click(OnLabel(Node(u"消失")));
    EXPECT_EQ(Checked().size(), 3u);
    EXPECT_EQ(folderSelections, (std::vector<int32_t> { 1, 1, 1 }));
}

TEST_F(DirectoryTreeBoxTest, ShortcutKeysRunTheCommandsTheMenuOffersForTheCurrentNode)
{
    Expand(u"桌面");
    Click(OnLabel(Node(u"文章")));
    // Ctrl+C copies the current node's full path.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), Folder("home/Desktop/文章"));
    // Ctrl+Shift+C copies only the node's name, replacing the path on the clipboard.
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), CWString(u"文章"));
    Key(Qt::Key_F7);
    // The search starts at the node FindFirstTopNodeWithImage2 returns, so it finds the favourite
    // copy added by F7 and not the original 文章.
    const int32_t favourite = Node(u"文章", Box().FindFirstTopNodeWithImage2());
    EXPECT_EQ(tree.Directory().GetNodePath(favourite), Folder("home/Desktop/文章"));
    // The scripted Cancel answers the delete confirmation, so the folder must still exist
    // afterwards.
    m_host.answers = { MessageAnswer::Cancel };
    Key(Qt::Key_Delete);
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_host.messages[0].text, u"确定要删除到回收站吗？" + Folder("home/Desktop/文章"));
    EXPECT_TRUE(fs::exists(Native("home/Desktop/文章")));

    // Greyed items do nothing from the keyboard either.
    Click(OnLabel(Node(u"我的电脑")));
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    // The clipboard still holds the name from Ctrl+Shift+C, so Ctrl+C on 我的电脑 copied nothing. No
    // second confirmation appeared for Delete.
    EXPECT_EQ(Clipboard(), CWString(u"文章"));
    EXPECT_EQ(m_host.messages.size(), 1u);
}

}
