#include "platform/Memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr uintptr_t kHugePage = uintptr_t { 2 } << 20;
constexpr size_t kWorthHugePages = size_t { 4 } << 20;
// Below this many bytes per thread, starting a thread costs more than it spares.
constexpr size_t kBytesPerThread = size_t { 32 } << 20;
constexpr unsigned kMostThreads = 8;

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
#ifdef MADV_POPULATE_WRITE
    // Where the system cannot, pages are made ready at their first touch as always.
    WorkInShares(end - begin, kHugePage, [begin](size_t from, size_t to) {
        ::madvise(reinterpret_cast<void*>(begin + from), to - from, MADV_POPULATE_WRITE);
    });
#endif
#else
    (void)data;
    (void)size;
#endif
}

HugePageBlock::HugePageBlock(size_t size)
{
    if (size == 0)
        return;
    // A small block would cost a whole huge page cleared for a few pages
    // used, and a run may read thousands of small files.
    if (size < kHugePage / 2) {
        m_size = size;
        m_data = static_cast<uint8_t*>(std::malloc(size));
        if (!m_data)
            throw std::bad_alloc();
        return;
    }
    m_size = (size + kHugePage - 1) & ~(kHugePage - 1);
    m_data = static_cast<uint8_t*>(std::aligned_alloc(kHugePage, m_size));
    if (!m_data)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(m_data, m_size, MADV_HUGEPAGE);
#endif
}

HugePageBlock::~HugePageBlock()
{
    std::free(m_data);
}

HugePageBlock::HugePageBlock(HugePageBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

HugePageBlock& HugePageBlock::operator=(HugePageBlock&& other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void WorkInShares(size_t size, size_t grain, const std::function<void(size_t from, size_t to)>& work)
{
    size_t threads = std::min<size_t>(kMostThreads, size / kBytesPerThread);
    // The number of processors is asked for only when threads would pay: the system reads it from a file.
    if (threads >= 2)
        threads = std::min<size_t>(threads, std::thread::hardware_concurrency());
    if (threads < 2) {
        work(0, size);
        return;
    }
    size_t share = (size / threads + grain - 1) / grain * grain;
    std::vector<std::jthread> workers;
    for (size_t from = 0; from < size; from += share) {
        size_t to = std::min(size, from + share);
        try {
            workers.emplace_back([&work, from, to] { work(from, to); });
        } catch (const std::system_error&) {
            // No thread to spare: this one does the share.
            work(from, to);
        }
    }
}
