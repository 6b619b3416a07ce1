#pragma once

// The signals by which the desktop, a terminal or a user asks a program to
// end: SIGTERM (a logout, a session manager, kill), SIGHUP (a closed
// terminal), SIGINT (Ctrl+C). Left to the system they kill the program with
// its unsaved settings and a run cut in the middle of a file; caught, they
// end it as its close box does.
//
// Nothing is done in the signal handler but writing one byte to a pipe: the
// event loop watches the pipe's other end and does the ending, at a moment
// when the program may do anything.
class ScopedEndSignals {
public:
    // Catches the signals from now on. A signal the program was started
    // with ignored (nohup ignores SIGHUP) stays ignored: the starter chose so.
    ScopedEndSignals();
    // The pipe is closed, and a signal that comes later is dropped: never
    // given back to the system, whose default would kill a program that is
    // ending already (a second SIGTERM while the settings are saved) with
    // a status of its own.
    ~ScopedEndSignals();
    ScopedEndSignals(const ScopedEndSignals&) = delete;
    ScopedEndSignals& operator=(const ScopedEndSignals&) = delete;

    // The end of the pipe that becomes readable when a signal arrived; -1
    // when no pipe could be made (the signals are then left to the system).
    int Descriptor() const { return m_read; }
    // Empties the pipe; true when at least one signal had arrived.
    bool TakeArrived() const;

private:
    int m_read = -1;
    int m_write = -1;
};

// Whether an end signal has arrived since the signals were last caught: the
// program is then ending with nobody at its window, and what it must still
// tell goes to the error stream, not into a box that would be answered unread.
bool EndSignalArrived();
