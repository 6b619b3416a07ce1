#include "platform/BlockReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// What one read of a block gave.
struct BlockFill {
    size_t bytes = 0;
    bool ended = false;
    bool failed = false;
    // The system's error when it failed.
    int error = 0;
};

namespace {

// Reads at an offset, so a read ahead never moves a file position that
// another read relies on. A short read is not yet the end: only a read of
// nothing is.
BlockFill ReadBytesAt(int fd, uint8_t* buffer, size_t size, int64_t offset)
{
    BlockFill filled;
    while (filled.bytes < size && !filled.ended) {
        ssize_t n = ::pread(fd, buffer + filled.bytes, size - filled.bytes, offset + static_cast<int64_t>(filled.bytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            filled = { filled.bytes, true, n < 0, n < 0 ? errno : 0 };
        else
            filled.bytes += static_cast<size_t>(n);
    }
    return filled;
}

}

// One thread that reads one block at a time when asked, for as long as the
// reader lives.
class BlockReadAhead {
public:
    BlockReadAhead() : m_thread([this] { Run(); }) { }

    ~BlockReadAhead()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    BlockReadAhead(const BlockReadAhead&) = delete;
    BlockReadAhead& operator=(const BlockReadAhead&) = delete;

    bool Pending() const { return m_pending; }

    // A block asked for and not yet taken is taken and thrown away, so that
    // its buffer may be read into again.
    void Drop()
    {
        if (std::exchange(m_pending, false))
            Wait();
    }

    // Reads the block at the offset into the buffer, which stays untouched by
    // the caller until the block is taken or dropped.
    void Ask(int fd, uint8_t* buffer, size_t size, int64_t offset)
    {
        m_pending = true;
        Start(fd, buffer, size, offset);
    }

    BlockFill Take()
    {
        m_pending = false;
        return Wait();
    }

private:
    void Start(int fd, uint8_t* buffer, size_t size, int64_t offset)
    {
        {
            std::lock_guard lock(m_mutex);
            m_job = Job { fd, buffer, size, offset };
            m_done.reset();
        }
        m_wake.notify_all();
    }

    // The block asked for last; it must have been asked for.
    BlockFill Wait()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_done.has_value(); });
        BlockFill filled = *m_done;
        m_done.reset();
        return filled;
    }

    struct Job {
        int fd;
        uint8_t* buffer;
        size_t size;
        int64_t offset;
    };

    void Run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || m_job.has_value(); });
            if (m_stopping)
                return;
            const Job job = *std::exchange(m_job, std::nullopt);
            lock.unlock();
            BlockFill filled = ReadBytesAt(job.fd, job.buffer, job.size, job.offset);
            lock.lock();
            m_done = filled;
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_job;
    std::optional<BlockFill> m_done;
    bool m_stopping = false;
    // Touched only by the reader's own thread.
    bool m_pending = false;
    std::thread m_thread;
};

namespace {

FileVersion VersionOf(const struct stat& info)
{
    return { IdentityOf(info),
        { static_cast<int64_t>(info.st_mtim.tv_sec), static_cast<int64_t>(info.st_mtim.tv_nsec) },
        { static_cast<int64_t>(info.st_ctim.tv_sec), static_cast<int64_t>(info.st_ctim.tv_nsec) } };
}

}

BlockReader::BlockReader(size_t blockBytes)
    : m_single(new uint8_t[std::max<size_t>(blockBytes, 1)])
    , m_buffer(m_single.get())
    , m_blockBytes(std::max<size_t>(blockBytes, 1))
{
}

BlockReader::~BlockReader() = default;

bool BlockReader::Open(const CWString& path)
{
    m_ahead.reset();
    m_buffer = m_single.get();
    m_spare = nullptr;
    m_size = 0;
    m_failure.reset();
    errno = 0;
    if (!m_file.Open(path, FileOpenMode::ReadOnly)) {
        // A path that is no regular file opens as none, with no error of its own.
        m_failure = ReadFailure { errno != 0 ? errno : EINVAL };
        return false;
    }
    struct stat info {};
    if (::fstat(m_file.Descriptor(), &info) == 0) {
        m_size = info.st_size;
        m_version = VersionOf(info);
    }
    ::posix_fadvise(m_file.Descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // A file of one or two blocks is read at once: a thread would cost more
    // than it saves, and a run may split thousands of small files.
    if (m_size > 2 * static_cast<int64_t>(m_blockBytes)) {
        if (m_pair.Size() < 2 * m_blockBytes)
            m_pair = HugePageBlock(2 * m_blockBytes);
        m_buffer = m_pair.Data();
        m_spare = m_pair.Data() + m_blockBytes;
        m_ahead = std::make_unique<BlockReadAhead>();
    }
    return Rewind();
}

bool BlockReader::Rewind()
{
    if (m_ahead)
        m_ahead->Drop();
    m_position = 0;
    m_atEnd = !IsOpen();
    m_failed = false;
    return IsOpen();
}

// Never past the size the file had when it was opened: what another program
// appends meanwhile may end inside a character, and every pass over the
// file must see the same bytes.
size_t BlockReader::BytesToRead() const
{
    return static_cast<size_t>(std::clamp<int64_t>(m_size - m_position, 0, static_cast<int64_t>(m_blockBytes)));
}

BlockFill BlockReader::ReadBlock()
{
    if (m_ahead && m_ahead->Pending()) {
        std::swap(m_buffer, m_spare);
        return m_ahead->Take();
    }
    return ReadBytesAt(m_file.Descriptor(), m_buffer, BytesToRead(), m_position);
}

void BlockReader::ReadNextAhead()
{
    if (m_ahead && !m_atEnd)
        m_ahead->Ask(m_file.Descriptor(), m_spare, BytesToRead(), m_position);
}

BytesRead BlockReader::ReadAt(uint64_t offset, std::span<uint8_t> into) const
{
    const auto size = static_cast<uint64_t>(m_size);
    if (!IsOpen())
        return { 0, ReadFailure { EBADF } };
    if (offset >= size)
        return {};
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(into.size(), size - offset));
    const BlockFill filled = ReadBytesAt(m_file.Descriptor(), into.data(), wanted, static_cast<int64_t>(offset));
    if (filled.ended)
        return { filled.bytes, ReadFailure { filled.error } };
    return { filled.bytes, std::nullopt };
}

// An editor that saves by cutting the file and writing it anew may do so
// between two reads of equal size: nothing reads short, and only the times
// of change tell, the time its status changed even where a copy put back the
// time of its content. One that saves by renaming a new file over it leaves
// another file at the path. Removing the file moves its status time too, so
// a file gone from its path is judged by its size and content time alone.
FileSinceOpened BlockReader::SinceOpened(const CWString& path) const
{
    struct stat now {};
    if (!IsOpen() || ::fstat(m_file.Descriptor(), &now) != 0)
        return FileSinceOpened::Changed;
    const FileVersion held = VersionOf(now);
    if (now.st_size != m_size || held.modified != m_version.modified)
        return FileSinceOpened::Changed;
    struct stat atPath {};
    if (::stat(NativePath(path).c_str(), &atPath) != 0)
        return errno == ENOENT ? FileSinceOpened::Gone : FileSinceOpened::Changed;
    const bool same
        = VersionOf(atPath).file == m_version.file && held.statusChanged == m_version.statusChanged;
    return same ? FileSinceOpened::Same : FileSinceOpened::Changed;
}

std::span<const uint8_t> BlockReader::Next()
{
    if (!IsOpen() || m_atEnd)
        return {};
    const BlockFill filled = ReadBlock();
    m_atEnd = filled.ended;
    // Only a block asked for in full ends early: before the size the file
    // had, which a file cut short meanwhile no longer has.
    m_failed = filled.ended;
    if (filled.ended && !m_failure)
        m_failure = ReadFailure { filled.error };
    m_position += static_cast<int64_t>(filled.bytes);
    if (m_position >= m_size)
        m_atEnd = true;
    ReadNextAhead();
    return { m_buffer, filled.bytes };
}
