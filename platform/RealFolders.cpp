/*
 * Folders resolve to where they really lie by walking up their text. Look finds the parent's real
 * place first, recursively and cached, then makes one lstat of the child, and calls RealFolderPath
 * only where that child is a link. A folder found missing marks everything below it missing, so
 * those places are joined on with no further look. Note seeds the cache with places a caller
 * already holds, while OfChild resolves one step with no cache at all.
 */
#include "platform/RealFolders.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

CWString Joined(const CWString& folder, std::u16string_view name)
{
    // The root already ends in the separator: "/" and "etc" give "/etc", not "//etc".
    if (folder.Length() == 1 && folder[0] == kPathSeparator)
        return CWString(u"/") + CWString(std::u16string(name));
    return folder + u"/" + CWString(std::u16string(name));
}

// The folder without separators at its end; the root stays "/".
CWString Trimmed(const CWString& folder)
{
    std::u16string units = folder.Units();
    // "/a/b//" becomes "/a/b", and "///" becomes "/".
    while (units.size() > 1 && units.back() == kPathSeparator)
        units.pop_back();
    return CWString(std::move(units));
}

CWString ParentOf(const CWString& real)
{
    const std::u16string& units = real.Units();
    const size_t last = units.find_last_of(kPathSeparator);
    // No separator, or only the leading one: the parent is the root, so "/a" and "/" both give
    // "/".
    if (last == std::u16string::npos || last == 0)
        return CWString(u"/");
    return CWString(units.substr(0, last));
}

enum class Found { Folder, Link, Missing };

Found LookAt(const CWString& path)
{
    struct stat info {};
    if (::lstat(NativePath(path).c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Found::Missing : Found::Folder;
    return S_ISLNK(info.st_mode) ? Found::Link : Found::Folder;
}

}

CWString RealFolders::OfChild(const CWString& realParent, std::u16string_view name, Kind kind)
{
    const CWString child = Joined(realParent, name);
    // A listed plain folder needs no look at all.
    if (kind == Kind::PlainFolder || LookAt(child) != Found::Link)
        return child;
    return RealFolderPath(child);
}

void RealFolders::Note(const CWString& folder, const CWString& real)
{
    m_known.insert_or_assign(Trimmed(folder), Known { real, false });
}

const CWString& RealFolders::Of(const CWString& folder)
{
    return Look(Trimmed(folder)).real;
}

const RealFolders::Known& RealFolders::Look(const CWString& folder)
{
    if (const auto known = m_known.find(folder); known != m_known.end())
        return known->second;
    Known found;
    const std::u16string& units = folder.Units();
    const size_t last = units.find_last_of(kPathSeparator);
    if (units.empty() || units[0] != kPathSeparator || last == std::u16string::npos) {
        // Only a whole path has parents to start from.
        found.real = RealFolderPath(folder);
    } else if (units.size() == 1) {
        // The root is its own real place.
        found.real = folder;
    } else {
        // One level of recursion per separator, each parent cached on the way, so a sibling asked
        // for later costs a single look.
        const Known parent = Look(last == 0 ? CWString(u"/") : CWString(units.substr(0, last)));
        const std::u16string_view name = std::u16string_view(units).substr(last + 1);
        // An empty name comes from a doubled separator: "/a//b" looks up "/a/", and that resolves
        // as "/a".
        if (name == u"." || name.empty()) {
            found = parent;
        } else if (name == u"..") {
            // ".." steps up from the parent's real place, not its text, so ".." after a link leads
            // to the parent of the link's target.
            found = Known { ParentOf(parent.real), parent.missing };
        } else if (parent.missing) {
            found = Known { Joined(parent.real, name), true };
        } else {
            const CWString child = Joined(parent.real, name);
            switch (LookAt(child)) {
            case Found::Folder: found.real = child; break;
            case Found::Link: found.real = RealFolderPath(child); break;
            case Found::Missing: found = Known { child, true }; break;
            }
        }
    }
    // Cached under the text as it was asked; the returned reference outlives later insertions,
    // since an unordered_map keeps its elements in place when it rehashes.
    return m_known.emplace(folder, std::move(found)).first->second;
}
