#include "platform/Memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr uintptr_t kHugePage = uintptr_t { 2 } << 20;
constexpr size_t kWorthIt = size_t { 4 } << 20;

}

void PreferHugePages(void* data, size_t size)
{
#ifdef MADV_HUGEPAGE
    if (!data || size < kWorthIt)
        return;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}
