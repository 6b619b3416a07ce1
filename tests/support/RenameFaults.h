#pragma once

#include "platform/CWString.h"

#include <cerrno>
#include <vector>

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

// A path whose renames fail once the first `spared` of them went through.
struct RenameFaultAt {
    CWString path;
    int spared = 0;
};

// While one lives, renames that move something from or to an armed path
// (swaps too) fail with `error` once the first renames of that path were
// spared, as on a disk that starts failing part-way through a run. Each path
// counts its own renames. One at a time.
class ScopedRenameFault {
public:
    explicit ScopedRenameFault(const CWString& path, int spared = 0, int error = EIO);
    explicit ScopedRenameFault(const std::vector<RenameFaultAt>& paths, int error = EIO);
    ~ScopedRenameFault();
    ScopedRenameFault(const ScopedRenameFault&) = delete;
    ScopedRenameFault& operator=(const ScopedRenameFault&) = delete;

    // How many renames failed so far.
    static int Failures();
};
