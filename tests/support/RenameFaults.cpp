#include "tests/support/RenameFaults.h"

// No stdio.h here: this file defines the system's own rename calls under
// their symbol names, which that header declares.
#include "platform/FileSystem.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

extern "C" {
int FaultRename(const char* from, const char* to) __asm__("rename");
int FaultRenameAt(int fromDir, const char* from, int toDir, const char* to) __asm__("renameat");
int FaultRenameAt2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) __asm__("renameat2");
}

namespace {

std::atomic<bool> g_refusingExchange { false };
std::atomic<int> g_refused { 0 };

struct Armed {
    std::mutex lock;
    bool on = false;
    std::filesystem::path path;
    int spared = 0;
    int error = EIO;
    std::atomic<int> failures { 0 };
};

Armed& TheArmed()
{
    static Armed armed;
    return armed;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Paths relative to a folder other than the current one are never armed:
// the program names whole paths.
bool IsArmedPath(int dir, const char* path)
{
    const Armed& armed = TheArmed();
    return (dir == AT_FDCWD || (path != nullptr && path[0] == '/'))
        && std::filesystem::path(path).lexically_normal() == armed.path;
}

// True, with errno set, when this rename is to fail.
bool Fails(int fromDir, const char* from, int toDir, const char* to)
{
    Armed& armed = TheArmed();
    std::lock_guard hold(armed.lock);
    if (!armed.on || (!IsArmedPath(fromDir, from) && !IsArmedPath(toDir, to)))
        return false;
    if (armed.spared > 0) {
        --armed.spared;
        return false;
    }
    ++armed.failures;
    errno = armed.error;
    return true;
}

}

int FaultRename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto next = Next<Rename>("rename");
    return Fails(AT_FDCWD, from, AT_FDCWD, to) ? -1 : next(from, to);
}

int FaultRenameAt(int fromDir, const char* from, int toDir, const char* to)
{
    using RenameAt = int (*)(int, const char*, int, const char*);
    static const auto next = Next<RenameAt>("renameat");
    return Fails(fromDir, from, toDir, to) ? -1 : next(fromDir, from, toDir, to);
}

int FaultRenameAt2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned);
    static const auto next = Next<RenameAt2>("renameat2");
    if (g_refusingExchange && (flags & RENAME_EXCHANGE) != 0) {
        ++g_refused;
        errno = EINVAL;
        return -1;
    }
    return Fails(fromDir, from, toDir, to) ? -1 : next(fromDir, from, toDir, to, flags);
}

ScopedNoExchange::ScopedNoExchange() { g_refusingExchange = true; }

ScopedNoExchange::~ScopedNoExchange() { g_refusingExchange = false; }

int ScopedNoExchange::Refused() { return g_refused; }

ScopedRenameFault::ScopedRenameFault(const CWString& path, int spared, int error)
{
    Armed& armed = TheArmed();
    std::lock_guard hold(armed.lock);
    armed.path = NativePath(path).lexically_normal();
    armed.spared = spared;
    armed.error = error;
    armed.on = true;
}

ScopedRenameFault::~ScopedRenameFault()
{
    Armed& armed = TheArmed();
    std::lock_guard hold(armed.lock);
    armed.on = false;
}

int ScopedRenameFault::Failures() { return TheArmed().failures; }
