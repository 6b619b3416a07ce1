/*
 * Defines functions under the C library's symbol names rename, renameat and renameat2. Each call
 * checks shared armed state, then either fails with errno set or forwards to the system's function
 * found with dlsym(RTLD_NEXT). ScopedRenameFault fills the armed list, under a mutex, with
 * normalized paths and their spare counts. ScopedNoExchange raises a flag that makes
 * RENAME_EXCHANGE fail with EINVAL. The failure and refusal counters only grow.
 */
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
#include <vector>

extern "C" {
// The asm labels give these functions the libc symbol names, so the program's definitions are
// found before the system's.
int FaultRename(const char* from, const char* to) __asm__("rename");
int FaultRenameAt(int fromDir, const char* from, int toDir, const char* to) __asm__("renameat");
int FaultRenameAt2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) __asm__("renameat2");
}

namespace {

// Atomic because renames may come from any thread, and the flag is read without the lock.
std::atomic<bool> g_refusingExchange { false };
std::atomic<int> g_refused { 0 };

struct ArmedPath {
    std::filesystem::path path;
    int spared = 0;
};

struct Armed {
    std::mutex lock;
    std::vector<ArmedPath> paths;
    int error = EIO;
    // Atomic so that Failures can read the count without taking the lock.
    std::atomic<int> failures { 0 };
};

Armed& TheArmed()
{
    // A function-local static is built on first use, even if a rename happens before main.
    static Armed armed;
    return armed;
}

template <typename Function>
Function Next(const char* name)
{
    // RTLD_NEXT finds the next definition after this one, which is the system's.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Paths relative to a folder other than the current one are never armed:
// the program names whole paths.
ArmedPath* ArmedAt(int dir, const char* path)
{
    // Paths are compared after lexical normalization only, so "/a/./b" matches "/a/b" but a
    // symlink is not resolved.
    if (path == nullptr || (dir != AT_FDCWD && path[0] != '/'))
        return nullptr;
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    for (ArmedPath& armed : TheArmed().paths) {
        if (armed.path == normal)
            return &armed;
    }
    return nullptr;
}

// True, with errno set, when this rename is to fail. A rename between two
// armed paths is spared only where both still spare one, and then counts
// for both.
bool Fails(int fromDir, const char* from, int toDir, const char* to)
{
    Armed& armed = TheArmed();
    std::lock_guard hold(armed.lock);
    ArmedPath* const source = ArmedAt(fromDir, from);
    ArmedPath* target = ArmedAt(toDir, to);
    // A rename of a path onto itself counts once.
    if (target == source)
        target = nullptr;
    if (source == nullptr && target == nullptr)
        return false;
    // Example: a source with one spare and a target with none fails, and neither count drops. If
    // both have one spare, both drop to 0 and the rename goes through.
    if ((source == nullptr || source->spared > 0) && (target == nullptr || target->spared > 0)) {
        for (ArmedPath* end : { source, target }) {
            if (end != nullptr)
                --end->spared;
        }
        return false;
    }
    // A failure consumes no spare, so a path stays failing once its spares are used up.
    ++armed.failures;
    errno = armed.error;
    return true;
}

}

int FaultRename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    // Looked up once, on the first call.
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
    // A refused swap returns before the armed paths are checked, so it neither counts as a failure
    // nor uses a spare.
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
    : ScopedRenameFault(std::vector { RenameFaultAt { path, spared } }, error)
{
}

ScopedRenameFault::ScopedRenameFault(const std::vector<RenameFaultAt>& paths, int error)
{
    Armed& armed = TheArmed();
    std::lock_guard hold(armed.lock);
    // The earlier list is replaced and the destructor clears it, which is why only one fault can
    // be armed at a time.
    armed.paths.clear();
    for (const RenameFaultAt& at : paths)
        armed.paths.push_back({ NativePath(at.path).lexically_normal(), at.spared });
    armed.error = error;
}

ScopedRenameFault::~ScopedRenameFault()
{
    Armed& armed = TheArmed();
    std::lock_guard hold(armed.lock);
    armed.paths.clear();
}

int ScopedRenameFault::Failures() { return TheArmed().failures; }
