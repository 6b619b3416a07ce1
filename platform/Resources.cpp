/*
 * A linear search of the embedded table finds the first entry matching both id and type; out is
 * cleared first, so a miss leaves it empty.
 */
#include "platform/Resources.h"

#include "resources/EmbeddedResources.h"

#include <algorithm>

int32_t LoadResourceData(int32_t id, CByteBuffer& out, int32_t type)
{
    out.Clear();
    std::span<const EmbeddedResource> all = EmbeddedResources();
    auto found = std::find_if(all.begin(), all.end(),
        [&](const EmbeddedResource& entry) { return entry.id == id && entry.type == type; });
    if (found == all.end())
        return 0;
    out.Append(found->data, found->size);
    return 1;
}
