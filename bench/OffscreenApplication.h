#pragma once

#include <QApplication>

#include <cstdlib>

// The one application object of a window benchmark: offscreen, at the DPI the
// layouts are written for, and kept to the end of the process, since windows
// closed by a scene are deleted late and must still find it.
inline QApplication& OffscreenApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = { const_cast<char*>(name), nullptr };
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QT_FONT_DPI", "96", 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}
