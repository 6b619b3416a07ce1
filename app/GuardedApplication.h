#pragma once

#include <QApplication>

// The application object whose event loop reports an exception that escapes
// a handler, as the start does, and ends the program; under a debugger it
// lets the exception through.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool m_guarded;
};
