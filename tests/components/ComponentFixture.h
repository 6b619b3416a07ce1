/*
 * A base fixture for component tests. It builds an 800 x 400 top-level form, parks the cursor at a
 * known point and swaps in a manual timer backend, a headless host and an SVG image cache kept in
 * a temporary folder. Its renderer counts each render in renders. The swaps are held by private
 * scoped members declared after every public member, so they are built last and destroyed first.
 * SendMouse and SendFocus deliver synthetic events straight to a widget, without the event loop.
 */
#pragma once

#include "gui/Container.h"
#include "gui/InputSeam.h"
#include "gui/SvgImageCache.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ManualTimerBackend.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

#include <memory>

// What every component test needs: a window to live in, a manual clock, the
// cursor where the test puts it, a headless host and an SVG cache of its own
// in a temporary folder that counts what it renders.
class ComponentFixture : public testing::Test {
protected:
    // The scoped overrides are built from clock, host and temp, which are declared earlier and so
    // already exist. The constructor body creates the form only after all three overrides are in
    // place.
    ComponentFixture()
        : m_timers(clock)
        , m_host(host)
        , m_cache(std::make_unique<SvgImageCache>(temp.Path(u"tavenor.svgs"), 1.0, CountingRenderer()))
    {
        form.Create(nullptr, 0, 0, 800, 400);
        // At (1000, 1000) the cursor lies outside the 800 x 400 form, so no component starts out
        // hovered.
        input.SetCursor({ 1000, 1000 });
    }

    // The form is destroyed here, while the scoped overrides are still installed; they are torn
    // down only after this body returns.
    ~ComponentFixture() override
    {
        form.Destroy();
        DeleteClosedWindows();
    }

    SvgRenderer CountingRenderer()
    {
        return [this](const CByteBuffer& svg, int32_t width, int32_t height, uint32_t background,
                   SvgImageFormat format) {
            ++renders;
            return rg_SVGHuiZhiLei::RenderToImageData(svg, width, height, background, format);
        };
    }

    static void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint position)
    {
        // Release and move events report no held buttons; a press or double click reports the
        // button it carries as held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton
                                                                                                        : button;
        QMouseEvent event(type, position, widget->mapToGlobal(position), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    static void SendFocus(QWidget* widget, bool in)
    {
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    }

    TempFolder temp;
    ManualTimerBackend clock;
    HeadlessHost host;
    ScopedInputOverride input;
    int renders = 0;
    rg_ZuJianBuJuQi form;

private:
    ScopedTimerBackend m_timers;
    ScopedHost m_host;
    ScopedSvgImageCache m_cache;
};
