#pragma once

#include "platform/CWString.h"
#include "platform/FolderEntries.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A set of paths that keeps eight bytes a path: a 64-bit hash of each, in
// sorted order, so that the inputs of a run with a hundred thousand files
// are not held a second time beside their lists. Two paths that share a hash
// count as one, which can only give an output a numbered name it did not need.
class PathHashSet {
public:
    // Adds the full paths of a listing.
    void insert(const FolderEntries& files);
    bool contains(const CWString& path) const;
    void clear() { m_hashes.clear(); }

private:
    static constexpr uint64_t kEmptyHash = 14695981039346656037u;
    // The hash of `units` following what gave `hash`: a path's is the same
    // whole or in pieces.
    static uint64_t HashOf(std::u16string_view units, uint64_t hash = kEmptyHash);
    // Sorts what came after the first `before` hashes into the rest.
    void Merge(size_t before);

    std::vector<uint64_t> m_hashes;
};
