#include "platform/FileSystem.h"

#include "platform/Memory.h"
#include "platform/ScopeExit.h"
#include "platform/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // False when the system reports that written data did not reach the file.
    bool Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads the bytes of the file from `offset` on into `bytes` until they are
// full or the file ends; `done` counts them. False when a read fails.
bool ReadFrom(int fd, size_t offset, std::span<uint8_t> bytes, size_t& done)
{
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads the file's first bytes into `bytes`, a share per thread for a large
// file: copying from the system's cache is what takes the time, and it
// spreads over the cores. `done` stops where the first share came back
// short, as a file that shrank meanwhile ends there. A failed read leaves its
// error in errno of the calling thread, where the caller looks for it, not
// only in that of the thread that met it.
bool ReadStart(int fd, std::span<uint8_t> bytes, size_t& done)
{
    constexpr size_t kGrain = size_t { 1 } << 20;
    std::mutex lock;
    int error = 0;
    done = bytes.size();
    WorkInShares(bytes.size(), kGrain, [&](size_t from, size_t to) {
        size_t got = 0;
        bool read = ReadFrom(fd, from, bytes.subspan(from, to - from), got);
        if (read && from + got == to)
            return;
        std::lock_guard guard(lock);
        if (!read && error == 0)
            error = errno;
        done = std::min(done, from + got);
    });
    if (error != 0)
        errno = error;
    return error == 0;
}

// Appends the rest of a file up to its end. The read that finds the end
// goes to a small buffer of its own, so that no room beyond the size is
// cleared for it in advance.
template <class Bytes>
bool AppendRest(int fd, Bytes& bytes)
{
    std::array<uint8_t, 16384> more;
    while (true) {
        size_t gained = 0;
        if (!ReadFrom(fd, bytes.size(), more, gained))
            return false;
        if (gained == 0)
            return true;
        bytes.insert(bytes.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(gained));
    }
}

bool CopyContent(int from, int to)
{
    std::vector<uint8_t> buffer(size_t { 1 } << 20);
    for (;;) {
        ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!WriteWhole(to, std::span(buffer).first(static_cast<size_t>(n))))
            return false;
    }
}

// Copies the file into a new file at the target, created here and so never
// replacing anything; a copy cut short is removed again.
MoveResult CopyToNewFile(const fs::path& from, const fs::path& to)
{
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (source.Get() < 0 || ::fstat(source.Get(), &info) != 0)
        return MoveResult::Failed;
    FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777));
    if (target.Get() < 0)
        return errno == EEXIST ? MoveResult::TargetExists : MoveResult::Failed;
    // The source goes only once its copy is on the disk, not just in the cache.
    if (CopyContent(source.Get(), target.Get()) && ::fsync(target.Get()) == 0 && target.Close())
        return MoveResult::Moved;
    // The caller learns why the copy failed, not how the clean-up went.
    ScopeExit keepError([error = errno] { errno = error; });
    ::unlink(to.c_str());
    return MoveResult::Failed;
}

// A rename that fails when the target exists. File systems without such a
// rename get a link and an unlink, which never replace anything either.
MoveResult RenameWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return MoveResult::Moved;
    if (errno == EEXIST)
        return MoveResult::TargetExists;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return MoveResult::Failed;
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno == EEXIST ? MoveResult::TargetExists : MoveResult::Failed;
    ::unlink(from.c_str());
    return MoveResult::Moved;
}

}

fs::path NativePath(const CWString& path)
{
    return fs::path(EncodeUtf8(path.Units(), Utf8Errors::EscapeBytes));
}

CWString PathFromNative(const fs::path& path)
{
    return CWString(DecodeUtf8(path.native(), Utf8Errors::EscapeBytes));
}

namespace {

// Reads into `read`, whose room is reused when it is large enough.
template <class Bytes>
bool ReadWholeFileInto(const CWString& path, Bytes& read)
{
    FileDescriptor file(::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        errno = NotRegularFileError(info.st_mode);
        return false;
    }
    if (read.capacity() < static_cast<size_t>(info.st_size))
        ReserveWholeBlock(read, static_cast<size_t>(info.st_size));
    read.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    if (!ReadStart(file.Get(), read, done))
        return false;
    read.resize(done);
    // Short of its size, the file has ended already; otherwise it may have grown since.
    return done != static_cast<size_t>(info.st_size) || AppendRest(file.Get(), read);
}

}

bool ReadWholeFile(const CWString& path, std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> read;
    if (!ReadWholeFileInto(path, read))
        return false;
    bytes = std::move(read);
    return true;
}

bool ReadWholeFile(const CWString& path, UninitializedBytes& bytes)
{
    if (ReadWholeFileInto(path, bytes))
        return true;
    bytes.clear();
    return false;
}

CWString RealFolderPath(const CWString& folder)
{
    std::error_code error;
    const fs::path native = NativePath(folder);
    fs::path real = fs::weakly_canonical(native, error);
    if (error)
        real = native.lexically_normal();
    // The root and a folder that exists give no trailing separator; a made-up
    // rest may keep one.
    std::string text = real.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return PathFromNative(text);
}

namespace {

int32_t WhyLinkFindsNoFileAt(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return 0;
    if (::stat(path.c_str(), &info) == 0)
        return 0;
    if (errno == ELOOP)
        return ELOOP;
    // A folder on the way that may not be searched could hide a file.
    return errno == ENOENT || errno == ENOTDIR ? kErrorDanglingLink : 0;
}

// Why the path, or a folder on the way to it, is a link that finds no file;
// 0 when none is.
int32_t WhyALinkOnTheWayFindsNoFile(const fs::path& path)
{
    for (fs::path at = path; at.has_relative_path(); at = at.parent_path()) {
        if (const int32_t why = WhyLinkFindsNoFileAt(at); why != 0)
            return why;
    }
    return 0;
}

}

bool FileExists(const CWString& path)
{
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return fs::exists(fs::symlink_status(NativePath(path), error));
}

bool IsDanglingLink(const CWString& path)
{
    return WhyLinkFindsNoFile(path) != 0;
}

int32_t WhyLinkFindsNoFile(const CWString& path)
{
    return path.IsEmpty() ? 0 : WhyLinkFindsNoFileAt(NativePath(path));
}

bool FolderExists(const CWString& path)
{
    std::error_code error;
    return fs::is_directory(NativePath(path), error);
}

bool CreateDirectoryPath(const CWString& folder)
{
    if (folder.IsEmpty()) {
        errno = ENOENT;
        return false;
    }
    fs::path native = NativePath(folder);
    // Most folders a run makes lie in one it made already: one call makes
    // them, where the walk from the top would look at every parent.
    if (::mkdir(native.c_str(), 0777) == 0)
        return true;
    std::error_code made;
    fs::create_directories(native, made);
    std::error_code checked;
    if (fs::is_directory(native, checked))
        return true;
    // The caller tells the user why; the check after the attempt has its
    // own error, which is not the reason.
    errno = made ? made.value() : (checked ? checked.value() : EEXIST);
    // A link that leads nowhere, or round, is no file of the same name, as
    // the system's refusal would have it.
    if (errno == EEXIST) {
        if (const int32_t why = WhyALinkOnTheWayFindsNoFile(native); why != 0)
            errno = why;
    }
    return false;
}

std::optional<CWString> LinkTarget(const CWString& path)
{
    struct stat info {};
    if (::lstat(NativePath(path).c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    return RealFolderPath(path);
}

namespace {

// Why the source is not moved, or 0 when it is a regular file.
int32_t RefusalToMove(const fs::path& from)
{
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0)
        return errno;
    if (S_ISLNK(info.st_mode))
        return kErrorLinkNotMoved;
    return S_ISREG(info.st_mode) ? 0 : NotRegularFileError(info.st_mode);
}

}

MoveResult MoveFileTo(const CWString& source, const CWString& target)
{
    fs::path from = NativePath(source);
    fs::path to = NativePath(target);
    if (const int32_t refusal = RefusalToMove(from); refusal != 0) {
        errno = refusal;
        return MoveResult::Failed;
    }
    MoveResult renamed = RenameWithoutReplacing(from, to);
    if (renamed != MoveResult::Failed || errno != EXDEV)
        return renamed;
    MoveResult copied = CopyToNewFile(from, to);
    if (copied == MoveResult::Moved)
        ::unlink(from.c_str());
    return copied;
}

bool RenameFileOver(const CWString& source, const CWString& target)
{
    return ::rename(NativePath(source).c_str(), NativePath(target).c_str()) == 0;
}

int32_t LastSystemError()
{
    return errno;
}

namespace {

struct ErrorText {
    int error;
    std::u16string_view text;
};

// The errors a user can meet reading, writing, moving and making files and
// folders, in the words of the interface: a reason in English would be the
// one line of a message the user cannot read.
constexpr std::array kErrorTexts {
    ErrorText { ENOSPC, u"磁盘空间不足" },
    ErrorText { EDQUOT, u"超出磁盘配额" },
    ErrorText { EFBIG, u"文件超出系统允许的大小" },
    ErrorText { EACCES, u"没有访问权限" },
    ErrorText { EPERM, u"没有访问权限" },
    ErrorText { EROFS, u"文件系统只读" },
    ErrorText { EIO, u"设备读写出错" },
    ErrorText { ENOENT, u"文件或文件夹不存在" },
    ErrorText { EISDIR, u"同名的文件夹已存在" },
    ErrorText { ENOTDIR, u"路径中有一项不是文件夹" },
    ErrorText { ENAMETOOLONG, u"文件名或路径太长" },
    ErrorText { EMFILE, u"同时打开的文件太多" },
    ErrorText { ENFILE, u"系统中打开的文件太多" },
    ErrorText { EBUSY, u"文件或设备正忙" },
    ErrorText { ETXTBSY, u"文件正被使用" },
    ErrorText { EEXIST, u"同名的文件已存在" },
    ErrorText { ELOOP, u"符号链接层次太多" },
    ErrorText { EXDEV, u"不能跨设备移动" },
    ErrorText { EINTR, u"操作被中断" },
    ErrorText { kErrorNotRegularFile, u"不是普通文件（管道、设备等不作为输入读取）" },
    ErrorText { kErrorLinkNotMoved, u"是符号链接，链接不会被移走" },
    ErrorText { kErrorDanglingLink, u"路径中有一个符号链接指向不存在的位置" },
};

}

int32_t NotRegularFileError(uint32_t mode)
{
    return S_ISDIR(mode) ? EISDIR : kErrorNotRegularFile;
}

CWString SystemErrorText(int32_t error)
{
    for (const ErrorText& known : kErrorTexts) {
        if (known.error == error)
            return CWString(known.text);
    }
    return u"系统错误（错误号 " + CWString::FromInt(error) + u"）";
}

bool WriteWhole(int fd, std::span<const uint8_t> bytes)
{
    constexpr size_t kMostAtOnce = size_t { 256 } << 10;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kMostAtOnce));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing would not take the rest either.
            errno = n == 0 ? EIO : errno;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}
