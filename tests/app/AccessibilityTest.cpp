#include "tests/app/MainWindowFixture.h"

#include "gui/QtText.h"

#include <QAccessible>

namespace {

using AccessibilityTest = MainWindowFixture;
using rg_Tavenor_GongNengChuangKou::rg_TavenorPinPaiHengFuLei1;

QAccessibleInterface* Of(const CWinControl& control)
{
    return QAccessible::queryAccessibleInterface(control.Widget());
}

QString NameOf(const CWinControl& control)
{
    return Of(control)->text(QAccessible::Name);
}

rg_TavenorPinPaiHengFuLei1& BannerOf(const rg_my_main_window& window)
{
    return dynamic_cast<rg_TavenorPinPaiHengFuLei1&>(*window.Control(ControlId::Banner));
}

// The names of the box's rows in the selected state.
QStringList SelectedRowNames(const CWinControl& box)
{
    QAccessibleInterface* rows = Of(box)->child(0);
    QStringList names;
    for (int row = 0; row < rows->childCount(); ++row) {
        if (rows->child(row)->state().selected)
            names.append(rows->child(row)->text(QAccessible::Name));
    }
    return names;
}

TEST_F(AccessibilityTest, ControlsThatShowNoCaptionAreCalledByWhatTheyAreFor)
{
    rg_my_main_window& window = Start();
    rg_TavenorPinPaiHengFuLei1& banner = BannerOf(window);
    const struct {
        const CWinControl* control;
        QString name;
    } cases[] = {
        { &window.List(ControlId::SizeUnit), QStringLiteral("按大小分割的单位") },
        { &window.Button(ControlId::NumberHelp), QStringLiteral("序号格式帮助") },
        { &banner.LogoButton(), QStringLiteral("Tavenor·Lumaset") },
        { &banner.HelpButton(), QStringLiteral("疑点说明") },
        { &banner.ContactButton(), QStringLiteral("联系我们") },
        { &banner.HomePageButton(), QStringLiteral("软件主页") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(NameOf(*c.control), c.name);
    }
}

TEST_F(AccessibilityTest, EveryOwnerDrawnControlOfTheWindowHasAName)
{
    rg_my_main_window& window = Start();
    for (const ControlDef& def : kControls) {
        if (def.kind != ControlKind::Button && def.kind != ControlKind::CheckMark && def.kind != ControlKind::List)
            continue;
        SCOPED_TRACE(def.id);
        EXPECT_FALSE(NameOf(*window.Control(def.id)).isEmpty());
    }
}

TEST_F(AccessibilityTest, EveryListReadsItsCurrentItemAndFollowsAChange)
{
    rg_my_main_window& window = Start();
    for (const ControlDef& def : kControls) {
        if (def.kind != ControlKind::List)
            continue;
        SCOPED_TRACE(def.id);
        const rg_TavenorZuGeKuang1& box = window.List(def.id);
        const QString current = ToQString(box.GetCurrentText());
        ASSERT_FALSE(current.isEmpty());
        EXPECT_EQ(Of(box)->text(QAccessible::Value), current);
        QAccessibleTextInterface* text = Of(box)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), current);
        EXPECT_EQ(SelectedRowNames(box), QStringList({ current }));
    }
    rg_TavenorZuGeKuang1& units = window.List(ControlId::SizeUnit);
    units.SetSelectedIndex(2);
    EXPECT_EQ(Of(units)->text(QAccessible::Value), QStringLiteral("MB"));
    EXPECT_EQ(SelectedRowNames(units), QStringList({ QStringLiteral("MB") }));
}

}
