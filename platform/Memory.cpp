#include "platform/Memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr uintptr_t kHugePage = uintptr_t { 2 } << 20;
constexpr size_t kWorthHugePages = size_t { 4 } << 20;
// Below this many bytes per thread, starting a thread costs more than it spares.
constexpr size_t kBytesPerThread = size_t { 32 } << 20;
constexpr unsigned kMostThreads = 8;

// Makes the pages of [begin, end) ready for writing, a share of them on each
// thread. Where the system cannot, they are made ready at their first touch
// as always.
void PopulateOnThreads(uintptr_t begin, uintptr_t end)
{
#ifdef MADV_POPULATE_WRITE
    size_t size = end - begin;
    size_t threads = std::min<size_t>({ std::max(1U, std::thread::hardware_concurrency()), kMostThreads, size / kBytesPerThread });
    if (threads < 2)
        return;
    size_t share = (size / threads + kHugePage - 1) & ~(kHugePage - 1);
    std::vector<std::jthread> workers;
    try {
        for (uintptr_t from = begin; from < end; from += share) {
            workers.emplace_back([from, to = std::min<uintptr_t>(end, from + share)] {
                ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
            });
        }
    } catch (const std::system_error&) {
        // Without more threads the rest of the pages are made ready when first touched.
    }
#else
    (void)begin;
    (void)end;
#endif
}

}

void PrepareWholeBlock(void* data, size_t size)
{
#ifdef MADV_HUGEPAGE
    if (!data || size < kWorthHugePages)
        return;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end <= begin)
        return;
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    PopulateOnThreads(begin, end);
#else
    (void)data;
    (void)size;
#endif
}
