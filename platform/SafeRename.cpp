/*
 * Renames never overwrite what lies at the target. RenameNoReplace asks the kernel for that, and
 * only where the flag is unsupported does it check the target itself before a plain rename.
 * RenameEntryInPlace vets the new name, then renames within the same parent.
 */
#include "platform/SafeRename.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Any other error, EEXIST among them, is a refusal.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    struct stat existing {};
    // lstat, not stat, so a link at the target counts as existing even when it leads nowhere.
    return ::lstat(to.c_str(), &existing) != 0 && errno == ENOENT && std::rename(from.c_str(), to.c_str()) == 0;
}

bool IsPlainEntryName(const CWString& name)
{
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    for (char16_t unit : name.Units()) {
        if (unit == kPathSeparator || unit < 0x20 || unit == 0x7F)
            return false;
    }
    return true;
}

bool RenameEntryInPlace(const CWString& path, const CWString& newName)
{
    CWString plain = path;
    // Trailing separators go first, so "/a/b/" renames b; the root, or a path of separators only,
    // is refused.
    while (plain.Length() > 1 && plain.EndsWith(u"/"))
        plain = plain.Left(plain.Length() - 1);
    if (!IsPlainEntryName(newName) || plain.IsEmpty() || plain == u"/")
        return false;
    std::filesystem::path from = NativePath(plain);
    return RenameNoReplace(from, from.parent_path() / NativePath(newName));
}
