#include "platform/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {

constexpr std::array kEndSignals { SIGTERM, SIGHUP, SIGINT };

// Read by the handler, which may touch nothing but these and write().
volatile sig_atomic_t g_writeEnd = -1;
volatile sig_atomic_t g_arrived = 0;

void OnEndSignal(int)
{
    const int savedErrno = errno;
    g_arrived = 1;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds an unread signal: nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// What a signal does once the pipe has gone: nothing. Caught rather than
// ignored, so that a program this process starts gets the default again.
void OnEndSignalAfterTheEnd(int) { }

bool IgnoredAtStart(int signal)
{
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}

ScopedEndSignals::ScopedEndSignals()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_read = ends[0];
    m_write = ends[1];
    g_writeEnd = m_write;
    g_arrived = 0;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    ::sigemptyset(&action.sa_mask);
    // A read or write the signal breaks into is resumed, not failed with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals) {
        if (!IgnoredAtStart(signal))
            ::sigaction(signal, &action, nullptr);
    }
}

ScopedEndSignals::~ScopedEndSignals()
{
    if (m_read < 0)
        return;
    struct sigaction dropped {};
    dropped.sa_handler = OnEndSignalAfterTheEnd;
    ::sigemptyset(&dropped.sa_mask);
    dropped.sa_flags = SA_RESTART;
    for (int signal : kEndSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnEndSignal)
            ::sigaction(signal, &dropped, nullptr);
    }
    g_writeEnd = -1;
    ::close(m_write);
    ::close(m_read);
}

bool ScopedEndSignals::TakeArrived() const
{
    bool arrived = false;
    std::array<char, 64> bytes {};
    while (m_read >= 0 && ::read(m_read, bytes.data(), bytes.size()) > 0)
        arrived = true;
    return arrived;
}

bool EndSignalArrived()
{
    return g_arrived != 0;
}
