/*
 * Turns a file status, or a path's status with links followed, into the device and inode pair that
 * names the file.
 */
#include "platform/FileIdentity.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>

FileIdentity IdentityOf(const struct stat& info)
{
    return { static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino) };
}

std::optional<FileIdentity> IdentityOf(const CWString& path)
{
    struct stat info {};
    // stat follows links, so a missing file or a dangling link fails here and gives nothing.
    if (::stat(NativePath(path).c_str(), &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}
