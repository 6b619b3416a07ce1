#include "components/Button.h"
#include "components/CheckMark.h"
#include "components/ComboBox.h"
#include "gui/QtText.h"
#include "tests/components/ComponentFixture.h"
#include "tests/components/InputEvents.h"

#include <QAccessible>
#include <QKeyEvent>

// Screen readers and UI automation tools see the owner-drawn controls as the
// controls they look like, named by their captions.
class Accessibility : public ComponentFixture {
protected:
    static QAccessibleInterface* Of(const CWinControl& control)
    {
        return QAccessible::queryAccessibleInterface(control.Widget());
    }
    static QString Name(const CWinControl& control) { return Of(control)->text(QAccessible::Name); }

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
