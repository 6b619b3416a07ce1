/*
 * Test fixture that starts the real main window through the startup class inside a temporary
 * program folder. Its constructor installs, through scope objects, a manual timer backend, the
 * headless host, an image cache file in the temp folder and an input box callback that records
 * each request and answers from inputAnswers. Tests call Start and then drive the window with
 * Window, ClickControl or the window's own handlers. Stop, which the destructor also runs, closes
 * and deletes the window, so a test may call Start again after Stop.
 */
#pragma once

#include "app/StartupClass.h"
#include "app/TextInput.h"
#include "platform/ProgramFolder.h"
#include "gui/SvgImageCache.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ManualTimerBackend.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>
#include <vector>

// The real main window, started as the program starts it, in a temporary
// program folder, with a host that scripts only dialogs and message boxes
// and an input box that answers from a script.
class MainWindowFixture : public testing::Test {
protected:
    // One input box request as recorded: the text as passed in, before any answer replaced it, and
    // the request itself.
    struct InputBoxCall {
        CWString text;
        TextInputRequest request;
    };

    MainWindowFixture()
        : m_timers(clock)
        , m_host(host)
        , m_cache(std::make_unique<SvgImageCache>(temp.Path(u"tavenor.svgs"), 1.0))
        , m_input([this](CWString& text, const TextInputRequest& request) {
            // Records the call with the text as given, then takes the first scripted answer. When
            // no answers remain it returns false and leaves text unchanged, as a cancelled box
            // does.
            inputCalls.push_back({ text, request });
            if (inputAnswers.empty())
                return false;
            text = inputAnswers.front();
            inputAnswers.erase(inputAnswers.begin());
            return true;
        })
    {
        // The program folder is the temp folder with a trailing separator; the destructor resets
        // it after Stop.
        SetProgramFolder(temp.Path() + u"/");
    }

    ~MainWindowFixture() override
    {
        Stop();
        SetProgramFolder(CWString());
    }

    rg_my_main_window& Start()
    {
        // Each Start builds a fresh startup object, replacing any earlier one. RunGuarded must
        // return 1, and the pending events are processed so the window is fully set up before the
        // test inspects it.
        m_startup = std::make_unique<rg_startup_class>();
        EXPECT_EQ(m_startup->RunGuarded(), 1);
        QApplication::processEvents();
        return m_startup->MainWindow();
    }

    // Closes the window as the user does and ends the program's objects.
    void Stop()
    {
        // Returns at once when nothing was started or Stop has already run, because m_startup is
        // then null.
        if (!m_startup)
            return;
        // Close is called only if the window still exists, since a test may have closed it
        // already.
        if (m_startup->MainWindow().HasWindow())
            m_startup->MainWindow().Close();
        m_startup.reset();
        DeleteClosedWindows();
    }

    rg_my_main_window& Window() { return m_startup->MainWindow(); }

    CWString SettingsPath() const { return temp.Path(u"软件配置.ini"); }

    static void Click(QWidget* widget, QPoint position)
    {
        // Sends a press and then a release of the left button straight to the widget, without
        // going through the window system. The release reports no held buttons.
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    }

    // Clicks the centre of a check or radio box's indicator, or the middle
    // of any other control, as a user does.
    void ClickControl(int32_t id)
    {
        // A widget that is a button, or that contains one, is clicked at the centre of the
        // indicator rectangle its style computes. Any other control is clicked at its centre, on
        // whatever child lies there.
        QWidget* widget = Window().Control(id)->Widget();
        auto* box = qobject_cast<QAbstractButton*>(widget);
        if (!box)
            box = widget->findChild<QAbstractButton*>();
        if (box) {
            QStyleOptionButton option;
            option.initFrom(box);
            const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
            const QRect indicator = box->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
            Click(box, indicator.center());
            return;
        }
        QWidget* target = widget->childAt(widget->rect().center());
        if (!target)
            target = widget;
        Click(target, target->mapFrom(widget, widget->rect().center()));
    }

    // These are declared before the private members, so they are built first: m_timers takes
    // clock, m_host takes host and m_cache uses temp.
    TempFolder temp;
    ManualTimerBackend clock;
    HeadlessHost host;
    std::vector<InputBoxCall> inputCalls;
    std::vector<CWString> inputAnswers;

private:
    ScopedTimerBackend m_timers;
    ScopedHost m_host;
    ScopedSvgImageCache m_cache;
    ScopedTextInput m_input;
    // Null until Start and again after Stop; Window dereferences it without a check, so Window may
    // be used only between the two.
    std::unique_ptr<rg_startup_class> m_startup;
};
