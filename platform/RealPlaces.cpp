#include "platform/RealPlaces.h"

#include "platform/FileSystem.h"

#include <string>
#include <utility>

namespace {

// A real path's folder, as RealFolders writes it (the root is "/"), and its name.
std::pair<CWString, CWString> FolderAndName(const CWString& realPath)
{
    const std::u16string& units = realPath.Units();
    const size_t last = units.find_last_of(kPathSeparator);
    if (last == std::u16string::npos)
        return { CWString(), realPath };
    return { CWString(last == 0 ? std::u16string(1, kPathSeparator) : units.substr(0, last)),
        CWString(units.substr(last + 1)) };
}

}

void RealPlaces::Add(const CWString& realFolder, const CWString& name)
{
    m_folders[realFolder].insert(name);
}

void RealPlaces::Add(const CWString& realPath)
{
    auto [folder, name] = FolderAndName(realPath);
    m_folders[std::move(folder)].insert(std::move(name));
}

void RealPlaces::Remove(const CWString& realFolder, const CWString& name)
{
    const auto folder = m_folders.find(realFolder);
    if (folder == m_folders.end())
        return;
    folder->second.erase(name);
    // A folder with no name left would make every listing of it look at its entries.
    if (folder->second.empty())
        m_folders.erase(folder);
}

bool RealPlaces::Contains(const CWString& realFolder, const CWString& name) const
{
    // Most runs hold no link target at all: no folder is hashed for them.
    if (IsEmpty())
        return false;
    const Names* names = NamesIn(realFolder);
    return names != nullptr && names->contains(name);
}

bool RealPlaces::Contains(const CWString& realPath) const
{
    if (IsEmpty())
        return false;
    const auto [folder, name] = FolderAndName(realPath);
    return Contains(folder, name);
}

const RealPlaces::Names* RealPlaces::NamesIn(const CWString& realFolder) const
{
    const auto folder = m_folders.find(realFolder);
    return folder == m_folders.end() ? nullptr : &folder->second;
}
