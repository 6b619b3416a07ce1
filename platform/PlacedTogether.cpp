#include "platform/PlacedTogether.h"

#include "platform/FileSystem.h"
#include "platform/SafeRename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

namespace fs = std::filesystem;

namespace {

fs::path SetAsidePath(const fs::path& target, uint32_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, ".lumaset-%08x.old", static_cast<unsigned>(number));
    return target.parent_path() / name;
}

// Moves the file at `target` to a fresh hidden name beside it; false, with
// errno set, when it could not be moved.
bool SetAside(const fs::path& target, uint32_t& number)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        number = static_cast<uint32_t>(random());
        if (RenameNoReplace(target, SetAsidePath(target, number)))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

}

bool FilesPlacedTogether::Add(StagedFile& file, const CWString& target)
{
    const fs::path folder = file.Folder();
    const std::optional<uint32_t> number = file.Release();
    if (!number)
        return false;
    const fs::path native = NativePath(target);
    // A whole path joined to the folder gives that path.
    std::string kept = native.parent_path() == folder ? native.filename().string() : native.string();
    m_waiting.push_back({ std::move(kept), FolderIndex(folder), *number });
    return true;
}

uint32_t FilesPlacedTogether::FolderIndex(const fs::path& folder)
{
    for (size_t i = m_folders.size(); i > 0; --i) {
        if (m_folders[i - 1] == folder)
            return static_cast<uint32_t>(i - 1);
    }
    m_folders.push_back(folder);
    return static_cast<uint32_t>(m_folders.size() - 1);
}

fs::path FilesPlacedTogether::TargetPath(const Waiting& waiting) const
{
    return m_folders[waiting.folder] / waiting.target;
}

fs::path FilesPlacedTogether::TemporaryPath(const Waiting& waiting) const
{
    return StagedFile::TemporaryPath(m_folders[waiting.folder], waiting.temporary);
}

bool FilesPlacedTogether::PlaceAll()
{
    m_failedTarget.Clear();
    m_error = 0;
    m_notPutBack.clear();
    for (size_t i = 0; i < m_waiting.size(); ++i) {
        if (!PlaceOne(m_waiting[i])) {
            m_error = errno;
            m_failedTarget = Target(i);
            Undo(i);
            return false;
        }
    }
    // Only now is what the targets held no longer needed.
    for (const Waiting& waiting : m_waiting) {
        if (waiting.held == Held::Exchanged)
            ::unlink(TemporaryPath(waiting).c_str());
        else if (waiting.held == Held::SetAside)
            ::unlink(SetAsidePath(TargetPath(waiting), waiting.setAside).c_str());
    }
    m_waiting.clear();
    m_folders.clear();
    return true;
}

// A file that takes the place of another swaps names with it, so that the
// target is never without a file, and what it held waits under the hidden
// name. A file system that cannot swap has it set aside first. The target
// is the name itself, never what a link there leads to: a link a user put
// at a part's name may lead to the very source being split, or to a file
// of theirs elsewhere, and neither may be written over.
bool FilesPlacedTogether::PlaceOne(Waiting& waiting)
{
    const fs::path target = TargetPath(waiting);
    const fs::path temporary = TemporaryPath(waiting);
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && !S_ISDIR(old.st_mode)) {
        // The new file takes the permissions of the one it replaces.
        if (S_ISREG(old.st_mode))
            (void)::chmod(temporary.c_str(), old.st_mode & 07777);
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            waiting.held = Held::Exchanged;
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
        if (!SetAside(target, waiting.setAside))
            return false;
        waiting.held = Held::SetAside;
    }
    if (::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    const int error = errno;
    if (std::exchange(waiting.held, Held::Nothing) == Held::SetAside)
        (void)PutBack(SetAsidePath(target, waiting.setAside), target);
    errno = error;
    return false;
}

// Latest first, so that a target met twice gets back what it first held;
// each placed file goes back to its hidden name, to wait or be dropped.
void FilesPlacedTogether::Undo(size_t placed)
{
    for (size_t i = placed; i > 0; --i)
        UndoOne(m_waiting[i - 1]);
}

// Where a target cannot get back what it held, that stays where it waits,
// and a file of the failed placing that cannot leave the target is removed
// from it: a part that stayed would pass for one of a whole set.
void FilesPlacedTogether::UndoOne(Waiting& waiting)
{
    const fs::path target = TargetPath(waiting);
    const fs::path temporary = TemporaryPath(waiting);
    switch (std::exchange(waiting.held, Held::Nothing)) {
    case Held::Exchanged:
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
            break;
        // What the target held may still replace the file there.
        if (!PutBack(temporary, target)) {
            waiting.held = Held::Kept;
            ::unlink(target.c_str());
        }
        break;
    case Held::SetAside: {
        const bool fileBack = ::rename(target.c_str(), temporary.c_str()) == 0;
        if (!PutBack(SetAsidePath(target, waiting.setAside), target) && !fileBack)
            ::unlink(target.c_str());
        break;
    }
    case Held::Nothing:
        if (::rename(target.c_str(), temporary.c_str()) != 0)
            ::unlink(target.c_str());
        break;
    case Held::Kept:
        waiting.held = Held::Kept;
        break;
    }
}

bool FilesPlacedTogether::PutBack(const fs::path& holder, const fs::path& target)
{
    if (::rename(holder.c_str(), target.c_str()) == 0)
        return true;
    const int error = errno;
    m_notPutBack.push_back({ PathFromNative(target), PathFromNative(holder), error });
    return false;
}

void FilesPlacedTogether::Drop()
{
    for (const Waiting& waiting : m_waiting) {
        if (waiting.held != Held::Kept)
            ::unlink(TemporaryPath(waiting).c_str());
    }
    m_waiting.clear();
    m_folders.clear();
}
