// Pictures of the main window and of each option panel opened, to be looked
// at: "<folder>/main_window.png" and "<folder>/panel_<id>.png". Fails when a
// picture is not the window's size or shows one colour only.
#include "app/StartupClass.h"
#include "app/TextInput.h"
#include "platform/ProgramFolder.h"
#include "gui/QtText.h"
#include "gui/QtTimerBackend.h"
#include "gui/SvgImageCache.h"
#include "tests/support/HeadlessHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <memory>

namespace {

bool ShowsSomething(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

bool Save(rg_my_main_window& window, const QString& file)
{
    // Lets pending paint and layout events run, so the grab shows what the calls just before it
    // set.
    QApplication::processEvents();
    const QImage image = window.Widget()->grab().toImage();
    // The size and blank checks come first, so a picture that fails either is never written to
    // disk.
    const bool ok = image.width() == window.GetClientWidth() && image.height() == window.GetClientHeight()
        && ShowsSomething(image) && image.save(file);
    // One line per picture, so a failed run names the file that failed.
    std::printf("%s %s\n", qPrintable(file), ok ? "ok" : "FAILED");
    return ok;
}

struct PanelShot {
    int32_t checkBox;
    int32_t button;
};

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder + QStringLiteral("/program"));
    // The trailing slash matters because ProgramFolder() is joined directly to the svg file name
    // below.
    SetProgramFolder(FromQString(folder + QStringLiteral("/program/")));
    // Removes a settings file an earlier run may have left, so each run starts without saved
    // settings.
    QFile::remove(folder + QStringLiteral("/program/软件配置.ini"));
    HeadlessHost host;
    ScopedHost hostScope(host);
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    ScopedSvgImageCache cache(std::make_unique<SvgImageCache>(ProgramFolder() + u"tavenor.svgs", 1.0));
    bool ok = true;
    {
        // Inside its own block, so the startup object and window are destroyed before the cache,
        // timer and host scopes end.
        rg_startup_class startup;
        startup.RunGuarded();
        rg_my_main_window& window = startup.MainWindow();
        // ok goes on the right so every picture is still taken after a failure, while any failure
        // still leads to exit code 1.
        ok = Save(window, folder + QStringLiteral("/main_window.png")) && ok;
        const PanelShot shots[] = { { 181, 180 }, { 191, 177 }, { 194, 183 }, { 188, 179 }, { 190, 178 } };
        for (const PanelShot& shot : shots) {
            // Checks the box and reports the click, as a user's click would, before its button is
            // pressed.
            window.CheckButton(shot.checkBox).SetChecked(true);
            window.OnCheckBoxClick(window.CheckButton(shot.checkBox));
            window.OnButtonClick(window.Button(shot.button));
            ok = Save(window, folder + QStringLiteral("/panel_%1.png").arg(shot.button)) && ok;
            window.OnButtonClick(window.Button(shot.button));
        }
        window.Close();
    }
    return ok ? 0 : 1;
}
