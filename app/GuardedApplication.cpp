/*
 * Routes each event through QApplication::notify inside a catch-all that hands any escaping
 * exception to EndOnUnhandledException, unless a debugger was attached at construction; Qt's
 * translation is installed only if it loads.
 */
#include "app/GuardedApplication.h"

#include "app/AppException.h"
#include "platform/Debugger.h"

#include <QLibraryInfo>

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_guarded(!IsDebuggerAttached())
{
    if (m_qtTranslations.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTranslations);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    if (!m_guarded)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        EndOnUnhandledException(std::current_exception());
    }
}
