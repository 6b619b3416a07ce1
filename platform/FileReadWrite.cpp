#include "platform/FileReadWrite.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

int OpenFlags(FileOpenMode mode)
{
    switch (mode) {
    case FileOpenMode::ReadOnly:
        return O_RDONLY;
    case FileOpenMode::ReadWriteOpenOrCreate:
        return O_RDWR | O_CREAT;
    default:
        return O_RDWR;
    }
}

// Links followed in a row before the system gives up with ELOOP.
constexpr int kMostLinksInARow = 40;

// Writing through a link to a file replaces the file and keeps the link.
fs::path WriteTarget(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_symlink(path, error))
        return path;
    fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved;
}

// The name at the end of the links at `path`, as the system follows them: a
// relative target from its own link's folder. None, with errno set, when the
// links go round or one cannot be read.
std::optional<fs::path> LinkEnd(const fs::path& path)
{
    fs::path at = path;
    for (int links = 0; links < kMostLinksInARow; ++links) {
        std::error_code error;
        const fs::path target = fs::read_symlink(at, error);
        if (error) {
            errno = error.value();
            return std::nullopt;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
        if (!fs::is_symlink(at, error))
            return at;
    }
    errno = ELOOP;
    return std::nullopt;
}

// A new file in the folder, hidden so that no folder listing takes a leftover
// for an input. The name is random, as concurrent writers may share the folder.
int CreateHiddenFile(const fs::path& folder, int access, fs::path& temp)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".lumaset-%08x.tmp", static_cast<unsigned>(random()));
        temp = folder / name;
        int fd = ::open(temp.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int CreateTemporarySibling(const fs::path& target, fs::path& temp)
{
    return CreateHiddenFile(target.has_parent_path() ? target.parent_path() : fs::path("."), O_WRONLY, temp);
}

bool WriteAndRename(FileHandleHolder& file, const fs::path& temp, const fs::path& target, std::span<const uint8_t> bytes)
{
    if (!WriteWhole(file.Descriptor(), bytes))
        return false;
    // Only a file at the name itself hands on its mode: one behind a link
    // that is being replaced is not the file written.
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(file.Descriptor(), old.st_mode & 07777);
    if (!file.Close())
        return false;
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

bool ReplaceFileAt(const fs::path& target, std::span<const uint8_t> bytes)
{
    fs::path temp;
    FileHandleHolder file(CreateTemporarySibling(target, temp));
    if (!file.IsOpen())
        return false;
    if (WriteAndRename(file, temp, target, bytes))
        return true;
    // The caller tells the user why the write failed, not why the clean-up did.
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

}

bool FileHandleHolder::Open(const CWString& path, FileOpenMode mode)
{
    Close();
    if (path.IsEmpty()) {
        errno = ENOENT;
        return false;
    }
    int fd = ::open(NativePath(path).c_str(), OpenFlags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0)
        return false;
    m_fd = fd;
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : NotRegularFileError(info.st_mode);
    if (error != 0) {
        // The caller learns why the file was refused, not how the close went.
        Close();
        errno = error;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool FileHandleHolder::Close()
{
    if (m_fd < 0)
        return true;
    int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

bool rg_WenJianDouXieLei::Open(const CWString& path, FileOpenMode mode)
{
    return m_holder->Open(path, mode);
}

bool rg_WenJianDouXieLei::OpenNewHidden(const CWString& folder, CWString& path)
{
    m_holder->Close();
    fs::path created;
    int fd = CreateHiddenFile(NativePath(folder), O_RDWR, created);
    if (fd < 0)
        return false;
    m_holder->Adopt(fd);
    path = PathFromNative(created);
    return true;
}

bool rg_WenJianDouXieLei::OpenScratch(const CWString& folder)
{
    m_holder->Close();
    const fs::path native = NativePath(folder);
    int fd = ::open(native.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files gets a named one that loses its name at once.
        fs::path created;
        fd = CreateHiddenFile(native, O_RDWR, created);
        if (fd >= 0)
            ::unlink(created.c_str());
    }
    if (fd < 0)
        return false;
    m_holder->Adopt(fd);
    return true;
}

int64_t rg_WenJianDouXieLei::GetSize() const
{
    struct stat info {};
    if (!IsOpen() || ::fstat(m_holder->Descriptor(), &info) != 0)
        return -1;
    return info.st_size;
}

bool rg_WenJianDouXieLei::SeekTo(int64_t offset)
{
    return IsOpen() && offset >= 0 && ::lseek(m_holder->Descriptor(), offset, SEEK_SET) == offset;
}

CByteBuffer rg_WenJianDouXieLei::Read(int64_t count)
{
    if (!IsOpen()) {
        errno = EBADF;
        return {};
    }
    int64_t size = GetSize();
    off_t position = ::lseek(m_holder->Descriptor(), 0, SEEK_CUR);
    if (count <= 0 || size < 0 || position < 0)
        return {};
    int64_t wanted = std::min({ count, size - position, int64_t { std::numeric_limits<int32_t>::max() } });
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(wanted, 0)));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(m_holder->Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // What came before a failed read would pass for the whole rest of the file.
        if (n < 0)
            return {};
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return CByteBuffer(std::move(bytes));
}

bool rg_WenJianDouXieLei::Write(std::span<const uint8_t> bytes)
{
    return IsOpen() && WriteWhole(m_holder->Descriptor(), bytes);
}

bool ReplaceFileContent(const CWString& path, std::span<const uint8_t> bytes)
{
    return !path.IsEmpty() && ReplaceFileAt(WriteTarget(NativePath(path)), bytes);
}

bool ReplaceFileAtLinkEnd(const CWString& path, std::span<const uint8_t> bytes)
{
    const std::optional<fs::path> end = LinkEnd(NativePath(path));
    return end && ReplaceFileAt(*end, bytes);
}

bool ReplaceFileAtName(const CWString& path, std::span<const uint8_t> bytes)
{
    return !path.IsEmpty() && ReplaceFileAt(NativePath(path), bytes);
}

MoveResult CreateFileWithContent(const CWString& path, std::span<const uint8_t> bytes)
{
    fs::path temp;
    FileHandleHolder file(CreateTemporarySibling(NativePath(path), temp));
    if (!file.IsOpen())
        return MoveResult::Failed;
    MoveResult result = WriteWhole(file.Descriptor(), bytes) && file.Close() ? MoveFileTo(PathFromNative(temp), path)
                                                                            : MoveResult::Failed;
    if (result != MoveResult::Moved) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
    }
    return result;
}
