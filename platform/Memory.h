#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Whole files and whole texts of many megabytes are filled front to back right
// after they are allocated, and their fresh pages cost more than the filling
// itself: the system clears each page at its first touch. Such a block is
// backed with huge pages, which spares most of its page faults, and a very
// large one has its pages made ready on several threads at once, which
// spreads the clearing over the processor's cores. Blocks below a few
// megabytes, and systems without huge pages, are left alone.
void PrepareWholeBlock(void* data, size_t size);

// Memory for buffers that are read into and written from again and again,
// such as the blocks of a file read front to back: held in huge pages where
// the system has them, which spares the hundreds of page faults of their
// first touch and keeps them in few entries of the address cache. The size
// of a block of a megabyte or more is rounded up to whole huge pages; a
// smaller one is plain memory. It is not cleared.
class HugePageBlock {
public:
    HugePageBlock() = default;
    explicit HugePageBlock(size_t size);
    ~HugePageBlock();
    HugePageBlock(HugePageBlock&& other) noexcept;
    HugePageBlock& operator=(HugePageBlock&& other) noexcept;
    HugePageBlock(const HugePageBlock&) = delete;
    HugePageBlock& operator=(const HugePageBlock&) = delete;

    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// Reserves room for `count` elements (nothing is constructed) and prepares
// the reserved block for being filled whole.
template <class Container>
void ReserveWholeBlock(Container& container, size_t count)
{
    container.reserve(count);
    PrepareWholeBlock(container.data(), container.capacity() * sizeof(typename Container::value_type));
}

// Runs `work(from, to)` over consecutive shares of the bytes [0, size), one
// share per thread when there are enough bytes for threads to pay, else
// once over all of them on this thread; returns when every share is done.
// Shares are multiples of `grain` bytes but the last. `work` must not throw.
void WorkInShares(size_t size, size_t grain, const std::function<void(size_t from, size_t to)>& work);
