#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <vector>

// A set of paths that keeps eight bytes a path: a 64-bit hash of each, in
// sorted order, so that the inputs of a run with a hundred thousand files
// are not held a second time beside their lists. Two paths that share a hash
// count as one, which can only give an output a numbered name it did not need.
class PathHashSet {
public:
    template <class Iterator>
    void insert(Iterator first, Iterator last)
    {
        const size_t before = m_hashes.size();
        for (; first != last; ++first)
            m_hashes.push_back(HashOf(*first));
        Merge(before);
    }
    bool contains(const CWString& path) const;
    void clear() { m_hashes.clear(); }

private:
    static uint64_t HashOf(const CWString& path);
    // Sorts what came after the first `before` hashes into the rest.
    void Merge(size_t before);

    std::vector<uint64_t> m_hashes;
};
