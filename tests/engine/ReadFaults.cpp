#include "tests/engine/ReadFaults.h"

// No unistd.h or fcntl.h here: this file defines the system's own read and
// open calls under their symbol names, which those headers declare.
#include "platform/FileSystem.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cstdarg>
#include <stdexcept>

extern "C" {
ssize_t FaultRead(int fd, void* buffer, size_t count) __asm__("read");
ssize_t FaultPread(int fd, void* buffer, size_t count, off_t offset) __asm__("pread");
ssize_t FaultPread64(int fd, void* buffer, size_t count, off_t offset) __asm__("pread64");
ssize_t FaultCopyFileRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t count, unsigned flags)
    __asm__("copy_file_range");
int FaultOpen(const char* path, int flags, ...) __asm__("open");
int FaultOpen64(const char* path, int flags, ...) __asm__("open64");
int FaultOpenAt(int dir, const char* path, int flags, ...) __asm__("openat");
int FaultOpenAt64(int dir, const char* path, int flags, ...) __asm__("openat64");
}

namespace {

struct Armed {
    std::atomic<bool> on { false };
    std::atomic<dev_t> device { 0 };
    std::atomic<ino_t> inode { 0 };
    std::atomic<ReadFault> fault { ReadFault::FromOffset };
    std::atomic<uint64_t> offset { 0 };
    std::atomic<int> error { EIO };
    std::atomic<int> failures { 0 };
};

Armed g_armed;

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool IsArmedFile(const struct stat& info)
{
    return g_armed.on && info.st_dev == g_armed.device && info.st_ino == g_armed.inode;
}

bool IsArmedDescriptor(int fd)
{
    if (!g_armed.on)
        return false;
    struct stat info {};
    return ::fstat(fd, &info) == 0 && IsArmedFile(info);
}

off_t CurrentOffset(int fd)
{
    using Seek = off_t (*)(int, off_t, int);
    static const Seek seek = Next<Seek>("lseek");
    return seek(fd, 0, 1 /* SEEK_CUR */);
}

// How much of a read at `offset` may go through: all of it before the
// fault, up to the fault when it crosses it, -1 when it starts past it.
ssize_t Allowed(int fd, off_t offset, size_t count)
{
    if (!IsArmedDescriptor(fd) || g_armed.fault != ReadFault::FromOffset)
        return static_cast<ssize_t>(count);
    const uint64_t from = g_armed.offset;
    if (offset < 0 || static_cast<uint64_t>(offset) >= from) {
        ++g_armed.failures;
        errno = g_armed.error;
        return -1;
    }
    const uint64_t left = from - static_cast<uint64_t>(offset);
    return static_cast<ssize_t>(left < count ? left : count);
}

bool RefusesOpen(int dir, const char* path)
{
    if (!g_armed.on || g_armed.fault != ReadFault::Open)
        return false;
    struct stat info {};
    if (::fstatat(dir, path, &info, 0) != 0 || !IsArmedFile(info))
        return false;
    ++g_armed.failures;
    errno = EACCES;
    return true;
}

mode_t ModeArgument(int flags, va_list arguments)
{
    // O_CREAT and O_TMPFILE carry a mode; nothing else does.
    constexpr int kTakesMode = 0100 | 020000000;
    return (flags & kTakesMode) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

constexpr int kCurrentFolder = -100; // AT_FDCWD

}

extern "C" {

ssize_t FaultRead(int fd, void* buffer, size_t count)
{
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read next = Next<Read>("read");
    const ssize_t allowed = g_armed.on ? Allowed(fd, CurrentOffset(fd), count) : static_cast<ssize_t>(count);
    return allowed < 0 ? -1 : next(fd, buffer, static_cast<size_t>(allowed));
}

ssize_t FaultPread(int fd, void* buffer, size_t count, off_t offset)
{
    using Pread = ssize_t (*)(int, void*, size_t, off_t);
    static const Pread next = Next<Pread>("pread");
    const ssize_t allowed = Allowed(fd, offset, count);
    return allowed < 0 ? -1 : next(fd, buffer, static_cast<size_t>(allowed), offset);
}

ssize_t FaultPread64(int fd, void* buffer, size_t count, off_t offset)
{
    return FaultPread(fd, buffer, count, offset);
}

ssize_t FaultCopyFileRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t count, unsigned flags)
{
    using Copy = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
    static const Copy next = Next<Copy>("copy_file_range");
    ssize_t allowed = static_cast<ssize_t>(count);
    if (g_armed.on)
        allowed = Allowed(in, inOffset != nullptr ? *inOffset : CurrentOffset(in), count);
    return allowed < 0 ? -1 : next(in, inOffset, out, outOffset, static_cast<size_t>(allowed), flags);
}

int FaultOpenAt(int dir, const char* path, int flags, ...)
{
    using OpenAt = int (*)(int, const char*, int, ...);
    static const OpenAt next = Next<OpenAt>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return RefusesOpen(dir, path) ? -1 : next(dir, path, flags, mode);
}

int FaultOpenAt64(int dir, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return FaultOpenAt(dir, path, flags, mode);
}

int FaultOpen(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return FaultOpenAt(kCurrentFolder, path, flags, mode);
}

int FaultOpen64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return FaultOpenAt(kCurrentFolder, path, flags, mode);
}

}

ScopedReadFault::ScopedReadFault(const CWString& path, ReadFault fault, uint64_t offset, int error)
{
    struct stat info {};
    if (::stat(NativePath(path).c_str(), &info) != 0)
        throw std::runtime_error("a read fault needs an existing file");
    g_armed.device = info.st_dev;
    g_armed.inode = info.st_ino;
    g_armed.fault = fault;
    g_armed.offset = offset;
    g_armed.error = error;
    g_armed.failures = 0;
    g_armed.on = true;
}

ScopedReadFault::~ScopedReadFault()
{
    g_armed.on = false;
}

int ScopedReadFault::Failures()
{
    return g_armed.failures;
}
