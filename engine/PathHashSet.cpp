#include "engine/PathHashSet.h"

#include <algorithm>

bool PathHashSet::contains(const CWString& path) const
{
    return std::binary_search(m_hashes.begin(), m_hashes.end(), HashOf(path));
}

// FNV-1a over the code units: the same on every platform and run.
uint64_t PathHashSet::HashOf(const CWString& path)
{
    uint64_t hash = 14695981039346656037u;
    for (char16_t unit : path.Units()) {
        hash = (hash ^ (unit & 0xFF)) * 1099511628211u;
        hash = (hash ^ (unit >> 8)) * 1099511628211u;
    }
    return hash;
}

void PathHashSet::Merge(size_t before)
{
    const auto middle = m_hashes.begin() + static_cast<std::ptrdiff_t>(before);
    std::sort(middle, m_hashes.end());
    std::inplace_merge(m_hashes.begin(), middle, m_hashes.end());
    m_hashes.erase(std::unique(m_hashes.begin(), m_hashes.end()), m_hashes.end());
}
