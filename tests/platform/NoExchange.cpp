/*
 * Makes the file system look unable to swap names: while a ScopedNoExchange lives, renameat2 with
 * RENAME_EXCHANGE fails with EINVAL and is counted, and other calls go on to the system's
 * renameat2.
 */
#include "tests/platform/NoExchange.h"

// No stdio.h here: this file defines the system's own renameat2 under its
// symbol name, which that header declares.
#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>

extern "C" int NoExchangeRenameAt2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
    __asm__("renameat2");

namespace {

std::atomic<bool> g_refusing { false };
std::atomic<int> g_refused { 0 };

}

int NoExchangeRenameAt2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned);
    // Looked up once; RTLD_NEXT skips this definition, so the call below reaches the library's
    // renameat2 and does not come back here.
    static const auto next = reinterpret_cast<RenameAt2>(::dlsym(RTLD_NEXT, "renameat2"));
    if (g_refusing && (flags & RENAME_EXCHANGE) != 0) {
        ++g_refused;
        errno = EINVAL;
        return -1;
    }
    return next(fromDir, from, toDir, to, flags);
}

ScopedNoExchange::ScopedNoExchange() { g_refusing = true; }

ScopedNoExchange::~ScopedNoExchange() { g_refusing = false; }

int ScopedNoExchange::Refused() { return g_refused; }
