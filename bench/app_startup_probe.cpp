// Start-up to first paint, in milliseconds from the start of main(): of the
// program's main window ("window"), or of a bare Qt window of the same size
// started the same way ("minimal"). Run under a display; bench/app_startup_compare.sh
// runs it repeatedly and reports the medians and their ratio.
//
//   app_startup_probe window|minimal PROGRAM_FOLDER
#include "app/StartupClass.h"
#include "platform/ProgramFolder.h"
#include "gui/QtText.h"
#include "gui/QtTimerBackend.h"
#include "gui/SvgImageCache.h"
#include "tests/support/HeadlessHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Prints the time of the first paint of the watched window and ends the event loop.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : m_clock(clock) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            std::printf("%.3f\n", static_cast<double>(m_clock.nsecsElapsed()) / 1e6);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_clock;
    bool m_seen = false;
};

}

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    if (argc < 3)
        return 2;
    QApplication application(argc, argv);
    FirstPaint probe(clock);
    if (std::strcmp(argv[1], "minimal") == 0) {
        QWidget window;
        window.setFixedSize(1094, 704);
        window.installEventFilter(&probe);
        window.show();
        return QApplication::exec();
    }
    SetProgramFolder(FromQString(QString::fromLocal8Bit(argv[2])) + u"/");
    HeadlessHost host;
    ScopedHost hostScope(host);
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    ScopedSvgImageCache cache(std::make_unique<SvgImageCache>(ProgramFolder() + u"tavenor.svgs", 1.0));
    rg_startup_class startup;
    if (startup.RunGuarded() == 0)
        return 1;
    startup.MainWindow().Widget()->installEventFilter(&probe);
    const int result = QApplication::exec();
    startup.MainWindow().Close();
    SaveSvgImageCache();
    return result;
}
