#pragma once

#include <cstddef>

// Whole files and whole texts of many megabytes are filled front to back right
// after they are allocated. Backing such a block with huge pages spares most
// of its page faults, which otherwise cost more than the conversion itself.
// Blocks below a few megabytes, and systems without huge pages, are left alone.
void PreferHugePages(void* data, size_t size);

// Reserves room for `count` elements (nothing is constructed) and asks for
// huge pages for the reserved block.
template <class Container>
void ReserveWholeBlock(Container& container, size_t count)
{
    container.reserve(count);
    PreferHugePages(container.data(), container.capacity() * sizeof(typename Container::value_type));
}
