#pragma once

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

// One application object for a whole test program, as windows need one.
// Windows are deleted from the event loop; whatever is still pending is
// deleted before the application goes.
class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_application.reset();
    }

private:
    int m_argc = 1;
    char m_name[16] = "lumaset-tests";
    char* m_argv[2] = { m_name, nullptr };
    std::unique_ptr<QApplication> m_application;
};

// Deletes the windows that were closed so far, as the event loop would.
inline void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
