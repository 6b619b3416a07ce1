/*
 * Checks, through Qt's accessibility interfaces, what a screen reader gets from the started main
 * window: each control's name and role, names that follow edited numbers and toggled captions, the
 * Tab and Shift+Tab focus path, and each list's current item. Every test starts the window with
 * the fixture's Start and then queries the QAccessibleInterface of control widgets. Most tests are
 * table driven, looping over kControls or a local case array. SCOPED_TRACE tags each failure with
 * the control id or the expected name.
 */
#include "tests/app/MainWindowFixture.h"

#include "gui/AccessibleLook.h"
#include "gui/QtText.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include <algorithm>
#include <vector>

namespace {

using AccessibilityTest = MainWindowFixture;
using rg_Tavenor_GongNengChuangKou::rg_TavenorPinPaiHengFuLei1;

// Asks Qt's accessibility registry for the interface of the control's widget. Callers dereference
// the result without a null check, so every control queried here must have a widget Qt can
// describe.
QAccessibleInterface* Of(const CWinControl& control)
{
    return QAccessible::queryAccessibleInterface(control.Widget());
}

// The Name text is what a screen reader speaks for the control.
QString NameOf(const CWinControl& control)
{
    return Of(control)->text(QAccessible::Name);
}

rg_TavenorPinPaiHengFuLei1& BannerOf(const rg_my_main_window& window)
{
    // A dynamic_cast to a reference throws std::bad_cast instead of yielding null. A Banner
    // control of another type therefore fails the test at this point rather than crashing later.
    return dynamic_cast<rg_TavenorPinPaiHengFuLei1&>(*window.Control(ControlId::Banner));
}

// The names of the box's rows in the selected state.
QStringList SelectedRowNames(const CWinControl& box)
{
    // Child 0 of the box's interface is taken as the container of its rows. Only rows whose state
    // has the selected flag contribute their names, in row order.
    QAccessibleInterface* rows = Of(box)->child(0);
    QStringList names;
    for (int row = 0; row < rows->childCount(); ++row) {
        if (rows->child(row)->state().selected)
            names.append(rows->child(row)->text(QAccessible::Name));
    }
    return names;
}

// These controls show no caption, so the spoken name is the only way a screen reader user learns
// what each one is for. Each case pairs a control with its exact expected Name.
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
        // toStdString gives UTF-8, so the trace shows the expected name readably when a case
        // fails.
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(NameOf(*c.control), c.name);
    }
}

TEST_F(AccessibilityTest, EveryOwnerDrawnControlOfTheWindowHasAName)
{
    rg_my_main_window& window = Start();
    // Only rows of kind Button, CheckMark or List are checked, and each must have a non-empty
    // name; the exact text is not compared here.
    for (const ControlDef& def : kControls) {
        if (def.kind != ControlKind::Button && def.kind != ControlKind::CheckMark && def.kind != ControlKind::List)
            continue;
        SCOPED_TRACE(def.id);
        EXPECT_FALSE(NameOf(*window.Control(def.id)).isEmpty());
    }
}

// Each kind of control is what it is to a screen reader, named as the user
// reads it on screen.
TEST_F(AccessibilityTest, EveryKindOfControlHasItsNameAndRole)
{
    rg_my_main_window& window = Start();
    rg_TavenorPinPaiHengFuLei1& banner = BannerOf(window);
    const struct {
        const CWinControl* control;
        QString name;
        QAccessible::Role role;
    } cases[] = {
        { window.Control(ControlId::StartAggregate), QStringLiteral("开始聚合"), QAccessible::Button },
        { window.Control(ControlId::DeleteOriginals), QStringLiteral("删除原文件"), QAccessible::CheckBox },
        { window.Control(ControlId::OutputEncoding), QStringLiteral("输出"), QAccessible::ComboBox },
        { window.Control(ControlId::SearchTitle), QStringLiteral("搜索标题"), QAccessible::CheckBox },
        { window.Control(ControlId::SplitByParts), QStringLiteral("按份数"), QAccessible::RadioButton },
        { window.Control(ControlId::FixedBatch), QStringLiteral("每 3 到 5 篇聚合"), QAccessible::RadioButton },
        { window.Control(ControlId::PartCount), QStringLiteral("份数"), QAccessible::EditableText },
        { window.Control(ControlId::FileFilter), QStringLiteral("文件过滤"), QAccessible::EditableText },
        { window.Control(ControlId::ExtractionSettings), QStringLiteral("每篇摘取段落 设置"), QAccessible::Button },
        { window.Control(ControlId::KeywordSettings), QStringLiteral("关键词聚合 设置"), QAccessible::Button },
        { &banner.HelpLink(), QStringLiteral("疑点说明"), QAccessible::Link },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(NameOf(*c.control), c.name);
        EXPECT_EQ(Of(*c.control)->role(), c.role);
    }
    // The state flags must match the default choice as well: SplitByParts starts checked and
    // SplitBySize starts unchecked.
    EXPECT_TRUE(Of(*window.Control(ControlId::SplitByParts))->state().checked);
    EXPECT_FALSE(Of(*window.Control(ControlId::SplitBySize))->state().checked);
    // A second pass covers every table row of two kinds. Each RadioBox must report the RadioButton
    // role, and each EditBox must be named by the accessibleName in its row's extra field.
    for (const ControlDef& def : kControls) {
        SCOPED_TRACE(def.id);
        if (def.kind == ControlKind::RadioBox) {
            EXPECT_EQ(Of(*window.Control(def.id))->role(), QAccessible::RadioButton);
        }
        if (def.kind == ControlKind::EditBox) {
            EXPECT_EQ(NameOf(*window.Control(def.id)), ToQString(CWString(def.extra.accessibleName)));
        }
    }
}

// Names follow live state. Typing 4 into BatchCount1 must rename the FixedBatch radio from 每 3 到 5
// 篇聚合 to 每 4 到 5 篇聚合, and toggling the extraction settings button must swap its spoken suffix
// between 设置 and 关闭.
TEST_F(AccessibilityTest, NamesFollowTheNumbersAndCaptionsTheyRead)
{
    rg_my_main_window& window = Start();
    auto* first = static_cast<QLineEdit*>(window.EditBox(ControlId::BatchCount1).Widget());
    // Selecting all first makes the typed key replace the field's whole text instead of being
    // inserted beside it.
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("4"));
    EXPECT_EQ(NameOf(*window.Control(ControlId::FixedBatch)), QStringLiteral("每 4 到 5 篇聚合"));

    // The check is set and then reported to the window's click handler, so the dependent settings
    // button is usable before it is clicked. No mouse events are sent.
    window.CheckButton(ControlId::ExtractParagraphs).SetChecked(true);
    window.OnCheckBoxClick(window.CheckButton(ControlId::ExtractParagraphs));
    rg_TavenorAnNiu1& settings = window.Button(ControlId::ExtractionSettings);
    // Each OnButtonClick toggles the panel, and the name follows the caption, so a second click
    // restores 设置.
    window.OnButtonClick(settings);
    EXPECT_EQ(NameOf(settings), QStringLiteral("每篇摘取段落 关闭"));
    window.OnButtonClick(settings);
    EXPECT_EQ(NameOf(settings), QStringLiteral("每篇摘取段落 设置"));
}

// Every stop of the Tab key is a control a screen reader can name: the
// focus is on the named object, never on a nameless surface inside it.
TEST_F(AccessibilityTest, EveryTabStopIsANamedControl)
{
    rg_my_main_window& window = Start();
    // The window must be shown and made active; otherwise Qt gives no widget focus and the Tab
    // presses go nowhere.
    window.Widget()->show();
    QApplication::setActiveWindow(window.Widget());
    const QList<QAccessible::Role> controls { QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::ComboBox, QAccessible::EditableText, QAccessible::Link };
    // Thirty presses walk the focus chain. Each press goes to the widget holding focus, or to the
    // window when nothing has focus yet.
    for (int press = 1; press <= 30; ++press) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.Widget(), Qt::Key_Tab);
        focus = QApplication::focusWidget();
        // The test ends as skipped, not failed, when the platform never hands out focus.
        if (focus == nullptr)
            GTEST_SKIP() << "the platform gives no focus here";
        SCOPED_TRACE(press);
        QAccessibleInterface* stop = QAccessible::queryAccessibleInterface(focus);
        EXPECT_FALSE(stop->text(QAccessible::Name).isEmpty());
        // The role must be one of the interactive roles listed above, so focus that lands on a
        // plain surface fails. The streamed role number shows which role was found.
        EXPECT_TRUE(controls.contains(stop->role())) << "role " << stop->role();
        EXPECT_TRUE(stop->state().focused);
    }
}

// Where the focus is: the window that has it and, in a link's label,
// whether it is at the link (its second stop) or at the label itself.
struct FocusStop {
    // Holds the focused widget itself, not necessarily a top-level window; it is nullptr when
    // nothing has focus.
    QWidget* window = nullptr;
    // True when the focused widget is a QLabel with selected text, which is how focus on a label's
    // link is detected here.
    bool atLink = false;

    // The defaulted comparison compares both fields. The same label with and without its link
    // selected therefore counts as two different stops.
    bool operator==(const FocusStop&) const = default;
};

FocusStop CurrentStop()
{
    QWidget* focus = QApplication::focusWidget();
    const auto* label = qobject_cast<QLabel*>(focus);
    return { focus, label != nullptr && label->hasSelectedText() };
}

// Shift+Tab goes the way of Tab backwards, stop by stop, and never keeps the
// focus where it is; a press that stays in a label is heard as its focus.
TEST_F(AccessibilityTest, ShiftTabVisitsTheStopsOfTabInTheReverseOrderEachOneAnnounced)
{
    rg_my_main_window& window = Start();
    window.Widget()->show();
    QApplication::setActiveWindow(window.Widget());
    // One Tab puts the focus somewhere first. That stop is where the forward walk begins and where
    // it must end.
    QTest::keyClick(window.Widget(), Qt::Key_Tab);
    const FocusStop start = CurrentStop();
    if (start.window == nullptr)
        GTEST_SKIP() << "the platform gives no focus here";
    std::vector<QWidget*> heard;
    // Records the object of every Focus event. press clears this list before each key, so only the
    // current press's announcements are compared.
    ScopedAccessibleListener listener([&](QAccessibleEvent& event) {
        if (event.type() == QAccessible::Focus)
            heard.push_back(qobject_cast<QWidget*>(event.object()));
    });
    // Sends Tab with the given modifiers to the focused widget, runs queued events and requires
    // the stop to change. When the widget stays the same, meaning focus moved between a label and
    // its link, exactly one Focus event naming that widget must have been heard.
    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        const FocusStop from = CurrentStop();
        heard.clear();
        QTest::keyClick(from.window, Qt::Key_Tab, modifiers);
        QCoreApplication::processEvents();
        const FocusStop to = CurrentStop();
        EXPECT_NE(to, from) << "the focus stayed where it was";
        if (to.window == from.window) {
            EXPECT_EQ(heard, std::vector<QWidget*>({ to.window })) << "a stop inside the label was not announced";
        }
        return to;
    };

    std::vector<FocusStop> forward;
    // Tab is pressed until focus returns to start. The cap of 200 presses ends a focus cycle that
    // never closes, and the last element recorded is start itself.
    do
        forward.push_back(press(Qt::NoModifier));
    while (forward.back() != start && forward.size() < 200);
    ASSERT_EQ(forward.back(), start) << "Tab never came back to where it began";
    // At least three stops must be at a link, because each of the banner's links counts as its own
    // stop.
    const auto links = std::count_if(forward.begin(), forward.end(), [](const FocusStop& stop) { return stop.atLink; });
    EXPECT_GE(links, 3) << "the banner's links are stops of their own";

    std::vector<FocusStop> backward;
    // Shift+Tab is pressed once for each forward stop, so it should go exactly once round the
    // cycle.
    for (size_t i = 0; i < forward.size(); ++i)
        backward.push_back(press(Qt::ShiftModifier));
    // The expected order is forward reversed without its last element (start), followed by start.
    // For example, forward A,B,C,S from S gives C,B,A,S backwards.
    std::vector<FocusStop> reversed(forward.rbegin() + 1, forward.rend());
    reversed.push_back(start);
    EXPECT_EQ(backward, reversed);
}

TEST_F(AccessibilityTest, EveryListReadsItsCurrentItemAndFollowsAChange)
{
    rg_my_main_window& window = Start();
    for (const ControlDef& def : kControls) {
        if (def.kind != ControlKind::List)
            continue;
        SCOPED_TRACE(def.id);
        const rg_TavenorZuGeKuang1& box = window.List(def.id);
        // GetCurrentText is the box's own view of its item. The accessible Value, the full
        // accessible text and the single selected row must all equal it.
        const QString current = ToQString(box.GetCurrentText());
        ASSERT_FALSE(current.isEmpty());
        EXPECT_EQ(Of(box)->text(QAccessible::Value), current);
        QAccessibleTextInterface* text = Of(box)->textInterface();
        ASSERT_NE(text, nullptr);
        // Reading from 0 to characterCount covers the whole accessible text, so extra or missing
        // characters fail the check.
        EXPECT_EQ(text->text(0, text->characterCount()), current);
        EXPECT_EQ(SelectedRowNames(box), QStringList({ current }));
    }
    rg_TavenorZuGeKuang1& units = window.List(ControlId::SizeUnit);
    // Only the index is set and no selection event is fired, so the accessible Value and the
    // selected row must follow the box's state directly.
    units.SetSelectedIndex(2);
    EXPECT_EQ(Of(units)->text(QAccessible::Value), QStringLiteral("MB"));
    EXPECT_EQ(SelectedRowNames(units), QStringList({ QStringLiteral("MB") }));
}

}
