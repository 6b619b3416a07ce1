#pragma once

#include "platform/CWString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_set>

// A file as the file system knows it, whatever path or link leads to it:
// two paths give one identity exactly when they reach the same file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Files known by identity. A folder's listing names each file's inode but
// not its device, so a listing is checked by inode first and looks closer
// only at an inode that is held.
class FileIdentities {
public:
    void Add(const FileIdentity& identity)
    {
        m_identities.insert(identity);
        m_inodes.insert(identity.inode);
    }
    bool Contains(const FileIdentity& identity) const { return m_identities.contains(identity); }
    bool HoldsInode(uint64_t inode) const { return m_inodes.contains(inode); }
    bool IsEmpty() const { return m_identities.empty(); }
    void Clear()
    {
        m_identities.clear();
        m_inodes.clear();
    }

private:
    struct Hash {
        size_t operator()(const FileIdentity& identity) const noexcept
        {
            return std::hash<uint64_t>()(identity.inode ^ (identity.device * 0x9E3779B97F4A7C15ULL));
        }
    };
    std::unordered_set<FileIdentity, Hash> m_identities;
    std::unordered_set<uint64_t> m_inodes;
};

struct stat;
// The file a status the system gave names.
FileIdentity IdentityOf(const struct stat& info);
// The file the path leads to, links followed; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const CWString& path);
