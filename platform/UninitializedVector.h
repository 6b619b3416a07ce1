#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// An allocator whose elements are left uninitialised where the standard one
// would clear them: growing a vector of plain units then costs nothing
// until the units are written, which the owner does right after.
template <class T, class Base = std::allocator<T>>
class DefaultInitAllocator : public Base {
public:
    static_assert(std::is_trivially_default_constructible_v<T>);

    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U, typename std::allocator_traits<Base>::template rebind_alloc<U>>;
    };

    using Base::Base;
    DefaultInitAllocator() = default;
    template <class U, class B>
    DefaultInitAllocator(const DefaultInitAllocator<U, B>&) noexcept { }

    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        std::allocator_traits<Base>::construct(static_cast<Base&>(*this), place, std::forward<Args>(args)...);
    }
};

// Growable arrays of bytes and of UTF-16 code units that are not cleared when they grow.
using UninitializedBytes = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;
using UninitializedUnits = std::vector<char16_t, DefaultInitAllocator<char16_t>>;

// Resizes a buffer that is emptied and filled again block after block, its
// room growing by half at least when it must grow: grown to the exact size,
// a block a little longer than the one before would move it to fresh memory,
// and pay that memory's page faults, every time.
template <class Vector>
void ResizeWithRoom(Vector& buffer, size_t size)
{
    if (size > buffer.capacity())
        buffer.reserve(std::max(size, buffer.capacity() + buffer.capacity() / 2));
    buffer.resize(size);
}
