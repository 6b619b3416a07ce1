#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <optional>

// A file as the file system knows it, whatever path or link leads to it:
// two paths give one identity exactly when they reach the same file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct stat;
// The file a status the system gave names.
FileIdentity IdentityOf(const struct stat& info);
// The file the path leads to, links followed; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const CWString& path);
