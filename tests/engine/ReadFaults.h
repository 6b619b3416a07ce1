#pragma once

#include "platform/CWString.h"

#include <cerrno>
#include <cstdint>

// How reading one file fails while a ScopedReadFault lives.
enum class ReadFault {
    // As a failing disk does: every read from the offset on fails, and a
    // read that crosses the offset stops at it.
    FromOffset,
    // As for a user who may not read the file: opening it fails with
    // EACCES (the tests may run as root, who may read everything).
    Open,
};

// Makes reading one existing file fail, through every way the program reads
// (read, pread, copy_file_range, open), without a seam in the program: the
// test program itself stands in for those calls and hands every other file
// on to the system. One fault at a time; the file is known by its identity
// on disk, so a rename does not lose it.
class ScopedReadFault {
public:
    ScopedReadFault(const CWString& path, ReadFault fault, uint64_t offset = 0, int error = EIO);
    ~ScopedReadFault();
    ScopedReadFault(const ScopedReadFault&) = delete;
    ScopedReadFault& operator=(const ScopedReadFault&) = delete;

    // How many reads or opens failed so far.
    static int Failures();
};
