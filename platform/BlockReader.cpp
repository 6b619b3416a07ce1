#include "platform/BlockReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

BlockReader::BlockReader(size_t blockBytes)
    : m_buffer(new uint8_t[std::max<size_t>(blockBytes, 1)]), m_blockBytes(std::max<size_t>(blockBytes, 1))
{
}

bool BlockReader::Open(const CWString& path)
{
    m_size = 0;
    if (!m_file.Open(path, FileOpenMode::ReadOnly))
        return false;
    struct stat info {};
    if (::fstat(m_file.Descriptor(), &info) == 0)
        m_size = info.st_size;
    ::posix_fadvise(m_file.Descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return Rewind();
}

bool BlockReader::Rewind()
{
    m_position = 0;
    m_atEnd = !IsOpen();
    m_failed = false;
    return IsOpen() && ::lseek(m_file.Descriptor(), 0, SEEK_SET) == 0;
}

std::span<const uint8_t> BlockReader::Next()
{
    size_t filled = 0;
    // A short read is not yet the end: only a read of nothing is.
    while (IsOpen() && !m_atEnd && filled < m_blockBytes) {
        ssize_t n = ::read(m_file.Descriptor(), m_buffer.get() + filled, m_blockBytes - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_atEnd = true;
            m_failed = n < 0;
        }
        else
            filled += static_cast<size_t>(n);
    }
    m_position += static_cast<int64_t>(filled);
    if (m_position >= m_size)
        m_atEnd = true;
    return { m_buffer.get(), filled };
}
