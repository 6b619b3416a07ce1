#include "platform/FileSystem.h"

#include "platform/Memory.h"
#include "platform/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <span>
#include <system_error>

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
// short, as a file that shrank meanwhile ends there.
bool ReadStart(int fd, std::span<uint8_t> bytes, size_t& done)
{
    constexpr size_t kGrain = size_t { 1 } << 20;
    std::mutex lock;
    bool failed = false;
    done = bytes.size();
    WorkInShares(bytes.size(), kGrain, [&](size_t from, size_t to) {
        size_t got = 0;
        bool read = ReadFrom(fd, from, bytes.subspan(from, to - from), got);
        if (read && from + got == to)
            return;
        std::lock_guard guard(lock);
        failed = failed || !read;
        done = std::min(done, from + got);
    });
    return !failed;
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

// A sibling of the target that no other writer uses.
fs::path TemporarySibling(const fs::path& target)
{
    fs::path temp = target;
    temp += ".part-" + std::to_string(::getpid());
    return temp;
}

bool CopyThenRename(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::path temp = TemporarySibling(to);
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error) || error) {
        fs::remove(temp, error);
        return false;
    }
    fs::rename(temp, to, error);
    if (error) {
        fs::remove(temp, error);
        return false;
    }
    return true;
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
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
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

bool FileExists(const CWString& path)
{
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return fs::exists(fs::symlink_status(NativePath(path), error));
}

bool CreateDirectoryPath(const CWString& folder)
{
    if (folder.IsEmpty())
        return false;
    std::error_code error;
    fs::path native = NativePath(folder);
    fs::create_directories(native, error);
    return fs::is_directory(native, error);
}

bool MoveFileTo(const CWString& source, const CWString& target)
{
    fs::path from = NativePath(source);
    fs::path to = NativePath(target);
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        return false;
    if (fs::equivalent(from, to, error))
        return true;
    fs::rename(from, to, error);
    if (!error)
        return true;
    if (!CopyThenRename(from, to))
        return false;
    fs::remove(from, error);
    return true;
}
