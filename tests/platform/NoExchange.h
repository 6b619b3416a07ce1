#pragma once

// While one lives, the file system refuses to swap two names
// (RENAME_EXCHANGE fails with EINVAL), as some do: the program's own
// renameat2 is stood in for by the test program, and every other rename
// goes on to the system.
class ScopedNoExchange {
public:
    ScopedNoExchange();
    ~ScopedNoExchange();
    ScopedNoExchange(const ScopedNoExchange&) = delete;
    ScopedNoExchange& operator=(const ScopedNoExchange&) = delete;

    // How many swaps were refused so far.
    static int Refused();
};
