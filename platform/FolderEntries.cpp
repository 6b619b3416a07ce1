#include "platform/FolderEntries.h"

#include <limits>
#include <stdexcept>

FolderEntries FolderEntries::FromPaths(const std::vector<CWString>& paths)
{
    FolderEntries listing;
    size_t units = 0;
    for (const CWString& path : paths)
        units += path.Units().size();
    listing.Reserve(paths.size(), units);
    for (const CWString& path : paths)
        listing.Add(path.Units());
    return listing;
}

std::u16string_view FolderEntries::Name(int32_t index) const
{
    const size_t at = static_cast<size_t>(index);
    const size_t start = at == 0 ? 0 : m_ends[at - 1];
    return std::u16string_view(m_units).substr(start, m_ends[at] - start);
}

CWString FolderEntries::Path(int32_t index) const
{
    const std::u16string_view name = Name(index);
    std::u16string path;
    path.reserve(m_base.Units().size() + name.size());
    path.append(m_base.Units()).append(name);
    return CWString(std::move(path));
}

rg_WenBenShuZuLei FolderEntries::Paths() const
{
    std::vector<CWString> paths;
    paths.reserve(m_ends.size());
    for (CWString path : *this)
        paths.push_back(std::move(path));
    return rg_WenBenShuZuLei(std::move(paths));
}

void FolderEntries::Add(std::u16string_view name)
{
    // Offsets are four bytes to keep a name's cost down; no folder comes near.
    if (m_units.size() + name.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("folder listing too long");
    m_units.append(name);
    m_ends.push_back(static_cast<uint32_t>(m_units.size()));
}

void FolderEntries::RemoveLast()
{
    if (m_ends.empty())
        return;
    m_ends.pop_back();
    m_units.resize(m_ends.empty() ? 0 : m_ends.back());
}

void FolderEntries::Reserve(size_t names, size_t units)
{
    m_ends.reserve(names);
    m_units.reserve(units);
}
