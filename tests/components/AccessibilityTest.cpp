#include "components/BrandBanner.h"
#include "components/Button.h"
#include "components/CheckMark.h"
#include "components/ComboBox.h"
#include "platform/ProgramFolder.h"
#include "gui/QtText.h"
#include "tests/components/AccessibleEvents.h"
#include "tests/components/ComponentFixture.h"
#include "tests/components/InputEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QtTest/QTest>

#include <functional>
#include <optional>
#include <vector>

// Screen readers and UI automation tools see the owner-drawn controls as the
// controls they look like, named by their captions.
class Accessibility : public ComponentFixture {
protected:
    static QAccessibleInterface* Of(const CWinControl& control)
    {
        return QAccessible::queryAccessibleInterface(control.Widget());
    }
    static QString Name(const CWinControl& control) { return Of(control)->text(QAccessible::Name); }

    // A combo box's rows as the tools see them: the list it holds.
    static QAccessibleInterface* RowsOf(const CWinControl& box) { return Of(box)->child(0); }
    static QStringList RowNames(const CWinControl& box)
    {
        QStringList names;
        for (int row = 0; row < RowsOf(box)->childCount(); ++row)
            names.append(RowsOf(box)->child(row)->text(QAccessible::Name));
        return names;
    }
    // The rows in the selected state.
    static QList<int> SelectedRows(const CWinControl& box)
    {
        QList<int> rows;
        for (int row = 0; row < RowsOf(box)->childCount(); ++row) {
            if (RowsOf(box)->child(row)->state().selected)
                rows.append(row);
        }
        return rows;
    }
    // What a screen reader reads through the box's text.
    static QString TextOf(const CWinControl& box)
    {
        QAccessibleTextInterface* text = Of(box)->textInterface();
        return text != nullptr ? text->text(0, text->characterCount()) : QStringLiteral("(no text)");
    }

    // Over the box's face, hovered, as a user's mouse is before turning the wheel.
    void HoverOver(const rg_TavenorZuGeKuang1& box)
    {
        const QPoint screen = box.DisplaySurface().Widget()->mapToGlobal(QPoint(20, 10));
        input.SetCursor({ screen.x(), screen.y() });
        InputEvents::MoveTo(box.DisplaySurface(), 20, 10);
    }

    // A click at (x, y) of the box's client area, with the cursor there.
    void ClickOn(const rg_TavenorZuGeKuang1& box, int32_t x, int32_t y)
    {
        const QPoint screen = box.DisplaySurface().Widget()->mapToGlobal(QPoint(x, y));
        input.SetCursor({ screen.x(), screen.y() });
        InputEvents::MoveTo(box.DisplaySurface(), x, y);
        InputEvents::Click(box.DisplaySurface(), x, y);
    }

    // Opens the list with a click on the face, then clicks the row.
    void ChooseWithTheMouse(const rg_TavenorZuGeKuang1& box, int32_t row)
    {
        ClickOn(box, 20, box.FaceHeight() / 2);
        ASSERT_TRUE(box.IsListOpen());
        const int32_t top = box.IsListAbove() ? 0 : box.FaceHeight();
        ClickOn(box, 20,
            top + box.Margin() / 2 + (row - box.FirstVisibleRow()) * box.GetRowHeight() + box.GetRowHeight() / 2);
        ASSERT_FALSE(box.IsListOpen());
    }

    // A start button, a check mark and an encoding list with GBK among its items.
    void CreateControls()
    {
        button.Create(&form, 10, 10, 160, 40);
        button.SetCaption(u"开始聚合");
        mark.Create(&form, 10, 60, 160, 30);
        mark.SetCaption(u"包含子目录");
        list.Create(&form, 200, 10, 300, 30);
        list.SetItems(u"UTF-8|0\r\nGBK|1");
    }

    rg_TavenorAnNiu1 button;
    rg_TavenorXuanZhongKuang1 mark;
    rg_TavenorZuGeKuang1 list;
};

TEST_F(Accessibility, EachControlHasItsCaptionAsNameAndTheRoleOfWhatItLooksLike)
{
    list.SetCaption(u"输出编码");
    CreateControls();
    rg_TavenorAnNiu1 twoLines;
    twoLines.Create(&form, 10, 100, 160, 60);
    twoLines.SetCaption(u"前置\r\n段落");
    list.SetSelectedIndex(1);

    const struct {
        const CWinControl* control;
        QString name;
        QAccessible::Role role;
    } cases[] = {
        { &button, QStringLiteral("开始聚合"), QAccessible::Button },
        { &mark, QStringLiteral("包含子目录"), QAccessible::CheckBox },
        { &twoLines, QStringLiteral("前置 段落"), QAccessible::Button },
        { &list, QStringLiteral("输出编码"), QAccessible::ComboBox },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_NE(Of(*c.control), nullptr);
        EXPECT_EQ(Name(*c.control), c.name);
        EXPECT_EQ(Of(*c.control)->role(), c.role);
    }
    EXPECT_FALSE(Of(button)->state().checkable);
    EXPECT_TRUE(Of(mark)->state().checkable);
    EXPECT_EQ(Of(list)->text(QAccessible::Value), QStringLiteral("GBK"));
}

// The focus a surface takes is on the control's window: the object that the
// tools hear of is the named one, and it holds no nameless surface.
TEST_F(Accessibility, TheFocusIsOnTheNamedControl)
{
    CreateControls();
    form.Widget()->show();
    QApplication::setActiveWindow(form.Widget());
    const struct {
        const CWinControl* control;
        const rg_painter* surface;
        int children;
    } cases[] = {
        { &button, &button.Display(), 0 },
        { &mark, &mark.Display(), 0 },
        { &list, &list.DisplaySurface(), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(*c.control).toStdString());
        c.surface->Widget()->setFocus(Qt::TabFocusReason);
        if (!c.surface->HasFocus())
            GTEST_SKIP() << "the platform gives no focus here";
        EXPECT_EQ(QApplication::focusWidget(), c.control->Widget());
        EXPECT_TRUE(Of(*c.control)->state().focused);
        EXPECT_TRUE(Of(*c.control)->state().focusable);
        EXPECT_EQ(Of(*c.control)->childCount(), c.children);
    }
}

TEST_F(Accessibility, NameStateAndValueFollowTheControl)
{
    CreateControls();
    list.SetSelectedIndex(0);
    ASSERT_NE(Of(list), nullptr);

    // A run renames its start button and greys the other.
    button.SetCaption(u"停止聚合");
    EXPECT_EQ(Name(button), QStringLiteral("停止聚合"));
    button.State = ButtonState::Disabled;
    button.Redraw();
    EXPECT_TRUE(Of(button)->state().disabled);

    // A click checks the box; the settings binder unchecks it.
    InputEvents::Click(mark.Display(), 5, 5);
    EXPECT_TRUE(Of(mark)->state().checked);
    mark.SetChecked(false);
    mark.Redraw();
    EXPECT_FALSE(Of(mark)->state().checked);

    list.SetSelectedIndex(1);
    EXPECT_EQ(Of(list)->text(QAccessible::Value), QStringLiteral("GBK"));

    // What is typed into an editable box is its value at once.
    rg_TavenorZuGeKuang1 editable;
    editable.type = ComboType::Editable;
    editable.Create(&form, 200, 60, 300, 30);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("自定义"));
    QApplication::sendEvent(editable.TextWindow().Widget(), &typed);
    EXPECT_EQ(Of(editable)->text(QAccessible::Value), QStringLiteral("自定义"));
}

TEST_F(Accessibility, AControlThatShowsNoCaptionIsCalledByItsAccessibleName)
{
    rg_TavenorAnNiu1 picture;
    picture.Create(&form, 10, 10, 19, 19);
    picture.SetAccessibleName(u"序号格式帮助");
    rg_TavenorAnNiu1 captioned;
    captioned.SetCaption(u"设置");
    captioned.SetAccessibleName(u"拼音设置");
    captioned.Create(&form, 40, 10, 60, 22);
    rg_TavenorZuGeKuang1 units;
    units.SetAccessibleName(u"按大小分割的单位");
    units.Create(&form, 200, 10, 80, 22);
    rg_TavenorZuGeKuang1 unnamed;
    unnamed.SetCaption(u"输出");
    unnamed.Create(&form, 200, 60, 150, 22);

    const struct {
        const CWinControl* control;
        QString name;
    } cases[] = {
        // Named after its window was made.
        { &picture, QStringLiteral("序号格式帮助") },
        // A name says more than a caption that several buttons share.
        { &captioned, QStringLiteral("拼音设置") },
        { &units, QStringLiteral("按大小分割的单位") },
        { &unnamed, QStringLiteral("输出") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(Name(*c.control), c.name);
    }
    // A caption changed later does not replace the name.
    captioned.SetCaption(u"关闭");
    EXPECT_EQ(Name(captioned), QStringLiteral("拼音设置"));
}

TEST_F(Accessibility, TheBannerPicturesAreCalledByTheirLinksAndTheLogoByTheProgram)
{
    struct ProductName {
        ProductName() { SetProductNameText(u"Tavenor·Lumaset"); }
        ~ProductName() { SetProductNameText(CWString()); }
    } product;
    rg_Tavenor_GongNengChuangKou::rg_TavenorPinPaiHengFuLei1 banner;
    banner.Create(&form, 0, 0, 760, 91);

    const struct {
        const rg_TavenorAnNiu1* picture;
        QString name;
    } cases[] = {
        { &banner.LogoButton(), QStringLiteral("Tavenor·Lumaset") },
        { &banner.HelpButton(), QStringLiteral("疑点说明") },
        { &banner.ContactButton(), QStringLiteral("联系我们") },
        { &banner.HomePageButton(), QStringLiteral("软件主页") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(Name(*c.picture), c.name);
        EXPECT_EQ(Of(*c.picture)->role(), QAccessible::Button);
    }
}

TEST_F(Accessibility, AComboBoxHoldsItsRowsAsANamedListWithTheCurrentOneSelected)
{
    CreateControls();
    list.SetCaption(u"输出编码");
    list.SetSelectedIndex(1);
    rg_TavenorZuGeKuang1 editable;
    editable.type = ComboType::Editable;
    editable.SetItems(u"3\r\n5");
    editable.Create(&form, 200, 60, 300, 30);
    editable.SetSelectedIndex(0);

    // As Qt's own combo box: the list first, then the window typed into.
    const struct {
        const char* what;
        const rg_TavenorZuGeKuang1* box;
        int children;
        QStringList rows;
        int selected;
        QString text;
    } cases[] = {
        { "list only", &list, 1, { "UTF-8", "GBK" }, 1, QStringLiteral("GBK") },
        { "editable", &editable, 2, { "3", "5" }, 0, QStringLiteral("3") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* box = Of(*c.box);
        ASSERT_EQ(box->childCount(), c.children);
        QAccessibleInterface* rows = RowsOf(*c.box);
        EXPECT_EQ(rows->role(), QAccessible::List);
        EXPECT_EQ(rows->parent(), box);
        EXPECT_EQ(box->indexOfChild(rows), 0);
        EXPECT_EQ(RowNames(*c.box), c.rows);
        EXPECT_EQ(SelectedRows(*c.box), QList<int>({ c.selected }));
        QAccessibleInterface* row = rows->child(c.selected);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->parent(), rows);
        EXPECT_EQ(rows->indexOfChild(row), c.selected);
        EXPECT_EQ(box->text(QAccessible::Value), c.text);
        EXPECT_EQ(TextOf(*c.box), c.text);
    }
    EXPECT_EQ(Of(editable)->child(1)->object(), editable.TextWindow().Widget());
    EXPECT_EQ(Of(editable)->indexOfChild(Of(editable)->child(1)), 1);
    EXPECT_EQ(Name(list), QStringLiteral("输出编码"));
    EXPECT_EQ(RowsOf(list)->text(QAccessible::Name), QStringLiteral("输出编码"));
}

TEST_F(Accessibility, TheRowsFollowTheItemsAndNothingSelectedSelectsNoRow)
{
    CreateControls();
    list.SetSelectedIndex(1);
    QAccessibleInterface* gbk = RowsOf(list)->child(1);

    list.SetItems(u"ANSI|0\r\nUTF-8|1\r\nUnicode|2");
    EXPECT_EQ(RowNames(list), QStringList({ "ANSI", "UTF-8", "Unicode" }));
    EXPECT_EQ(TextOf(list), QStringLiteral("UTF-8"));
    list.SetItems(u"B|0");
    EXPECT_EQ(RowNames(list), QStringList({ "B" }));
    EXPECT_FALSE(gbk->isValid()) << "a row that went with the old items";
    EXPECT_TRUE(SelectedRows(list).isEmpty());
    EXPECT_EQ(TextOf(list), QString());
}

TEST_F(Accessibility, AChangedSelectionIsAnnouncedByBothRowsAndThenTheValueOnlyOnce)
{
    CreateControls();
    list.SetSelectedIndex(1);
    AccessibleEvents events;
    const auto announced = [&events] { return events.Take(); };
    using Event = AccessibleEvents::Event;

    // The user turns the wheel over the box: GBK, then UTF-8 again.
    HoverOver(list);
    InputEvents::Wheel(list.DisplaySurface(), -1);
    ASSERT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(announced(), (std::vector<Event> {
                               { QAccessible::Selection, QAccessible::ListItem, "GBK", false, {} },
                               { QAccessible::Selection, QAccessible::ListItem, "UTF-8", true, {} },
                               { QAccessible::ValueChanged, QAccessible::ComboBox, "", false, "UTF-8" },
                           }));

    // The settings binder selects what is selected already; repaints change nothing.
    list.SetSelectedIndex(0);
    HoverOver(list);
    list.LayoutAndPaint();
    EXPECT_TRUE(announced().empty());

    // Nothing selected: only the row that lost it.
    list.SetSelectedIndex(-1);
    EXPECT_EQ(announced(), (std::vector<Event> {
                               { QAccessible::Selection, QAccessible::ListItem, "UTF-8", false, {} },
                               { QAccessible::ValueChanged, QAccessible::ComboBox, "", false, "" },
                           }));
}

// However a row is chosen, the box's text and value and its selected row are
// the chosen one's, and a change is announced once, with the new text: by
// the mouse on a list that opens on the main window (as the encoding lists
// of the banner do), by the box's own operation, and by typing into a box
// that takes it.
TEST_F(Accessibility, TheTextValueAndSelectedRowFollowEveryChoiceAnnouncedOnce)
{
    rg_ZuJianBuJuQi panel;
    panel.Create(&form, 100, 50, 400, 80);
    list.SetCaption(u"输出");
    list.SetItems(u"自动识别\n0\nANSI\n0\nUTF-8\n0\nUnicode\n0\nUnicode Be\n0");
    list.Create(&panel, 10, 10, 200, 26);
    list.SetSelectedIndex(0);
    rg_TavenorZuGeKuang1 editable;
    editable.type = ComboType::Editable;
    editable.SetItems(u"3\r\n5");
    editable.Create(&form, 200, 300, 300, 30);
    editable.SetSelectedIndex(0);
    form.Widget()->show();
    AccessibleEvents events;

    const struct {
        const char* how;
        rg_TavenorZuGeKuang1* box;
        std::function<void()> choose;
        QString text;
        // The selected row, where the choice is a row.
        std::optional<int> row;
        bool changes;
    } cases[] = {
        { "a click on the row", &list, [&] { ChooseWithTheMouse(list, 3); }, QStringLiteral("Unicode"), 3, true },
        { "a click on the row already chosen", &list, [&] { ChooseWithTheMouse(list, 3); }, QStringLiteral("Unicode"), 3,
            false },
        { "another row by the mouse", &list, [&] { ChooseWithTheMouse(list, 4); }, QStringLiteral("Unicode Be"), 4,
            true },
        { "the box's own operation", &list, [&] { list.SetSelectedIndex(1); }, QStringLiteral("ANSI"), 1, true },
        { "typed", &editable,
            [&] { QTest::keyClicks(editable.TextWindow().Widget(), QStringLiteral("0")); },
            QStringLiteral("30"), std::nullopt, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        events.Take();
        c.choose();
        EXPECT_EQ(Of(*c.box)->text(QAccessible::Value), c.text);
        EXPECT_EQ(TextOf(*c.box), c.text);
        if (c.row) {
            EXPECT_EQ(SelectedRows(*c.box), QList<int>({ *c.row }));
        }
        std::vector<QString> values;
        for (const AccessibleEvents::Event& event : events.Take())
            if (event.type == QAccessible::ValueChanged)
                values.push_back(event.value);
        EXPECT_EQ(values, c.changes ? std::vector<QString>({ c.text }) : std::vector<QString>());
    }
}
