#include "platform/StagedFile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Small parts never reach the disk before they are complete; large ones go
// out a buffer of this size at a time.
constexpr size_t kBufferBytes = size_t { 1 } << 20;
// A piece this large goes out as it is: copying it into the buffer would
// cost as much as writing it, and a split hands over pieces of nearly a
// whole block of the source.
constexpr size_t kDirectBytes = size_t { 256 } << 10;

// The first folder of `folder` and those above it that is no folder: the one
// that could not be made.
fs::path FirstFolderNotMade(const fs::path& folder)
{
    fs::path made;
    for (const fs::path& component : folder) {
        made /= component;
        std::error_code error;
        if (!fs::is_directory(made, error))
            return made;
    }
    return folder;
}

}

StagedFile::StagedFile() : m_file(std::make_unique<FileHandleHolder>()) { }

void StagedFile::Begin(const CWString& folder)
{
    Abandon();
    if (!m_buffer)
        m_buffer.reset(new uint8_t[kBufferBytes]);
    m_folder = NativePath(folder);
    m_started = true;
    m_healthy = true;
    m_error = 0;
    m_fault.reset();
    m_blockedFolder.clear();
}

CWString StagedFile::BlockedFolder() const
{
    return PathFromNative(m_blockedFolder);
}

void StagedFile::Write(std::span<const uint8_t> bytes)
{
    if (!m_started || m_sealed || !m_healthy)
        return;
    // A large piece goes out as it is rather than through the buffer.
    if (bytes.size() >= kDirectBytes) {
        if (!Flush() || !WriteWhole(m_file->Descriptor(), bytes)) {
            Fail();
            return;
        }
        m_flushed += bytes.size();
        return;
    }
    while (!bytes.empty()) {
        if (m_pending == kBufferBytes && !Flush())
            return;
        size_t room = std::min(bytes.size(), kBufferBytes - m_pending);
        std::memcpy(m_buffer.get() + m_pending, bytes.data(), room);
        m_pending += room;
        bytes = bytes.subspan(room);
    }
}

void StagedFile::CopyFrom(const FileHandleHolder& from, uint64_t offset, uint64_t length)
{
    if (!m_started || m_sealed || !m_healthy || length == 0)
        return;
    if (!Flush())
        return;
    const int out = m_file->Descriptor();
    auto at = static_cast<off_t>(offset);
    // The system copies within its cache, without the bytes passing through
    // this process; where it cannot (another file system, an older
    // kernel), they are read and written here. So are they where its copy
    // fails: its error may be the source's or the part's, and the user must
    // be told which, a source that cannot be read or a disk that is full.
    bool copying = true;
    while (length > 0) {
        const uint64_t most = copying ? uint64_t { 1 } << 30 : kBufferBytes;
        const auto piece = static_cast<size_t>(std::min(length, most));
        ssize_t n = copying ? ::copy_file_range(from.Descriptor(), &at, out, nullptr, piece, 0)
                            : ::pread(from.Descriptor(), m_buffer.get(), piece, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && copying) {
            copying = false;
            continue;
        }
        // A part cut short must not pass for a whole one. A source that ends
        // before the range does was cut short while it was being read.
        if (n <= 0) {
            FailSource(n == 0 ? 0 : errno);
            return;
        }
        if (!copying && !WriteWhole(out, std::span(m_buffer.get(), static_cast<size_t>(n)))) {
            Fail();
            return;
        }
        if (!copying)
            at += n;
        length -= static_cast<uint64_t>(n);
        m_flushed += static_cast<uint64_t>(n);
    }
}

void StagedFile::TruncateTo(uint64_t size)
{
    if (!m_started || m_sealed || size >= Size())
        return;
    if (size >= m_flushed) {
        m_pending = static_cast<size_t>(size - m_flushed);
        return;
    }
    m_pending = 0;
    m_flushed = size;
    if (m_healthy && (::ftruncate(m_file->Descriptor(), static_cast<off_t>(size)) != 0
            || ::lseek(m_file->Descriptor(), static_cast<off_t>(size), SEEK_SET) < 0))
        Fail();
}

bool StagedFile::Seal()
{
    const bool whole = Close();
    m_buffer.reset();
    return whole;
}

bool StagedFile::Close()
{
    if (!m_started || m_sealed)
        return m_sealed && m_healthy;
    // Some file systems report a write that did not fit only when the file is closed.
    if (Flush() && !m_file->Close())
        Fail();
    m_sealed = true;
    return m_healthy;
}

std::optional<uint32_t> StagedFile::Release()
{
    if (!m_started || !Close()) {
        Abandon();
        return std::nullopt;
    }
    m_temporary.clear();
    Abandon();
    return m_number;
}

fs::path StagedFile::TemporaryPath(const fs::path& folder, uint32_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, ".lumaset-%08x.tmp", static_cast<unsigned>(number));
    return folder / name;
}

void StagedFile::Fail(StagedFault fault)
{
    if (m_healthy) {
        m_error = errno;
        m_fault = fault;
    }
    m_healthy = false;
}

void StagedFile::FailSource(int error)
{
    errno = error;
    Fail(StagedFault::Source);
}

void StagedFile::Abandon()
{
    m_file->Close();
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_pending = 0;
    m_flushed = 0;
    m_started = false;
    m_sealed = false;
}

bool StagedFile::Flush()
{
    if (!m_healthy)
        return false;
    // A file not yet started records why on its own.
    if (!m_file->IsOpen() && !CreateTemporary())
        return false;
    if (!WriteWhole(m_file->Descriptor(), std::span(m_buffer.get(), m_pending))) {
        Fail();
        return false;
    }
    m_flushed += m_pending;
    m_pending = 0;
    return true;
}

// Hidden, so that no folder listing takes a leftover for an input; the name
// is random, as other writers may share the folder.
bool StagedFile::CreateTemporary()
{
    std::error_code error;
    fs::create_directories(m_folder, error);
    // Another part may have made it meanwhile.
    std::error_code made;
    if (error && !fs::is_directory(m_folder, made)) {
        m_blockedFolder = FirstFolderNotMade(m_folder);
        // A file in its place says more than the error of a path through
        // it; a link there that leads nowhere, or round, is no file of the
        // name.
        std::error_code missing;
        if (const int32_t why = WhyLinkFindsNoFile(PathFromNative(m_blockedFolder)); why != 0)
            errno = why;
        else
            errno = fs::exists(m_blockedFolder, missing) ? EEXIST : error.value();
        Fail(StagedFault::Folder);
        return false;
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto number = static_cast<uint32_t>(random());
        fs::path candidate = TemporaryPath(m_folder, number);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            m_file = std::make_unique<FileHandleHolder>(fd);
            m_temporary = candidate;
            m_number = number;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    Fail(StagedFault::Place);
    return false;
}
