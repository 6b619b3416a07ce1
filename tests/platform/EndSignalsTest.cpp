#include "platform/EndSignals.h"

#include <gtest/gtest.h>

#include <signal.h>

namespace {

sighandler_t HandlerOf(int signal)
{
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(EndSignals, EachEndSignalWaitsInThePipeInsteadOfKillingAndOneAfterTheEndIsDropped)
{
    for (const int signal : { SIGTERM, SIGHUP, SIGINT }) {
        SCOPED_TRACE(strsignal(signal));
        ::signal(signal, SIG_DFL);
        {
            ScopedEndSignals ends;
            ASSERT_GE(ends.Descriptor(), 0);
            EXPECT_FALSE(ends.TakeArrived());
            // Two before the loop looks: one ending is enough.
            raise(signal);
            raise(signal);
            EXPECT_TRUE(ends.TakeArrived());
            EXPECT_FALSE(ends.TakeArrived());
        }
        // The program is ending by then: the signal's default would kill it
        // before its exit status. Caught, not ignored, so that a program it
        // starts meanwhile is not started with the signal ignored.
        raise(signal);
        EXPECT_NE(HandlerOf(signal), SIG_DFL);
        EXPECT_NE(HandlerOf(signal), SIG_IGN);
        {
            ScopedEndSignals again;
            raise(signal);
            EXPECT_TRUE(again.TakeArrived()) << "caught again by the next";
        }
        ::signal(signal, SIG_DFL);
    }
}

// What the program must still tell as it ends goes to the error stream once
// a signal has asked for the end: nobody reads a box then.
TEST(EndSignals, ASignalThatArrivedIsKnownUntilTheSignalsAreCaughtAgain)
{
    ::signal(SIGTERM, SIG_DFL);
    {
        ScopedEndSignals ends;
        EXPECT_FALSE(EndSignalArrived());
        raise(SIGTERM);
        EXPECT_TRUE(EndSignalArrived());
        EXPECT_TRUE(ends.TakeArrived());
        EXPECT_TRUE(EndSignalArrived()) << "taking the signal from the pipe does not undo it";
    }
    {
        ScopedEndSignals again;
        EXPECT_FALSE(EndSignalArrived());
    }
    ::signal(SIGTERM, SIG_DFL);
}

TEST(EndSignals, ASignalIgnoredAtTheStartStaysIgnored)
{
    // As under nohup, which starts a program with SIGHUP ignored.
    ::signal(SIGHUP, SIG_IGN);
    {
        ScopedEndSignals ends;
        raise(SIGHUP);
        EXPECT_FALSE(ends.TakeArrived());
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    ::signal(SIGHUP, SIG_DFL);
}

}
