#pragma once

#include "platform/CWString.h"

#include <cerrno>

// Faults of renames, without a seam in the program: the test program stands
// in for the system's rename, renameat and renameat2, and hands every call
// it does not fail on to the system.

// While one lives, the file system refuses to swap two names
// (RENAME_EXCHANGE fails with EINVAL), as some do.
class ScopedNoExchange {
public:
    ScopedNoExchange();
    ~ScopedNoExchange();
    ScopedNoExchange(const ScopedNoExchange&) = delete;
    ScopedNoExchange& operator=(const ScopedNoExchange&) = delete;

    // How many swaps were refused so far.
    static int Refused();
};

// While one lives, renames that move something from or to one path (swaps
// too) fail with `error` once the first `spared` of them went through, as
// on a disk that starts failing part-way through a run. One at a time.
class ScopedRenameFault {
public:
    explicit ScopedRenameFault(const CWString& path, int spared = 0, int error = EIO);
    ~ScopedRenameFault();
    ScopedRenameFault(const ScopedRenameFault&) = delete;
    ScopedRenameFault& operator=(const ScopedRenameFault&) = delete;

    // How many renames failed so far.
    static int Failures();
};
