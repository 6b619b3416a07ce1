#include "engine/PathHashSet.h"

#include <algorithm>

void PathHashSet::insert(const FolderEntries& files)
{
    const size_t before = m_hashes.size();
    const size_t needed = before + static_cast<size_t>(files.Count());
    // The first listing of a run is held with no room to spare; later ones
    // grow the set as a vector would, so that a run of many folders copies
    // it a few times only.
    if (needed > m_hashes.capacity())
        m_hashes.reserve(std::max(needed, m_hashes.capacity() * 2));
    const uint64_t base = HashOf(files.Base().Units());
    for (int32_t i = 0; i < files.Count(); ++i)
        m_hashes.push_back(HashOf(files.Name(i).Units(), base));
    Merge(before);
}

bool PathHashSet::contains(const CWString& path) const
{
    return std::binary_search(m_hashes.begin(), m_hashes.end(), HashOf(path.Units()));
}

// FNV-1a over the code units: the same on every platform and run.
uint64_t PathHashSet::HashOf(std::u16string_view units, uint64_t hash)
{
    for (char16_t unit : units) {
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
