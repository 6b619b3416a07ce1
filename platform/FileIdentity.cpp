#include "platform/FileIdentity.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>

std::optional<FileIdentity> IdentityOf(const CWString& path)
{
    struct stat info {};
    if (::stat(NativePath(path).c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity { static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino) };
}
