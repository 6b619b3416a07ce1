#pragma once

#include <QApplication>
#include <QTranslator>

// The application object whose event loop reports an exception that escapes
// a handler, as the start does, and ends the program; under a debugger it
// lets the exception through. Qt's own dialogs and boxes speak Chinese, as
// the rest of the program does, whatever the system's language.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool m_guarded;
    // Without the file Qt's dialogs speak English; nothing else changes.
    QTranslator m_qtTranslations;
};
