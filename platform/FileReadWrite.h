#pragma once

#include "platform/BaseObject.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

// How a file object opens its file. Every open file stays open to other
// readers and writers, as POSIX files always are.
enum class FileOpenMode : int32_t {
    ReadOnly = 1, // an existing file, read only: read-only files open too
    ReadWrite = 3, // an existing file, read and write
    ReadWriteOpenOrCreate = 6, // read and write, created when missing, never truncated
};

// One open file (or none), shared by every copy of a file object and closed
// when the last of them goes.
class FileHandleHolder {
public:
    FileHandleHolder() = default;
    // Takes over an open descriptor (-1: none).
    explicit FileHandleHolder(int fd) : m_fd(fd) { }
    ~FileHandleHolder() { Close(); }
    FileHandleHolder(const FileHandleHolder&) = delete;
    FileHandleHolder& operator=(const FileHandleHolder&) = delete;

    // Only regular files open: a FIFO or a device must never block a run.
    // False with errno telling why (NotRegularFileError for anything else).
    bool Open(const CWString& path, FileOpenMode mode);
    // Closes the file held so far and takes over an open descriptor.
    void Adopt(int fd)
    {
        Close();
        m_fd = fd;
    }
    // False when the system reports an error while closing (data not written).
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

// The platform's file read/write class. Copies share one file: what one copy
// opens, reads, writes or closes, every copy sees.
class rg_WenJianDouXieLei : public Object<rg_WenJianDouXieLei> {
public:
    static constexpr std::string_view kClassName = "rg_WenJianDouXieLei";

    rg_WenJianDouXieLei() = default;
    rg_WenJianDouXieLei(const rg_WenJianDouXieLei&) = default;
    rg_WenJianDouXieLei& operator=(const rg_WenJianDouXieLei&) = default;

    // Closes the file held so far, then opens the path.
    bool Open(const CWString& path, FileOpenMode mode);
    // Closes the file held so far, then creates a new, empty file of a fresh
    // hidden name in the folder and opens it for reading and writing; `path`
    // receives its path. A file that is complete only when it is renamed is
    // written so: a crash before leaves no visible half of it.
    [[nodiscard]] bool OpenNewHidden(const CWString& folder, CWString& path);
    // Closes the file held so far, then opens a new file without a name in
    // the folder, for reading and writing: it goes when it is closed and
    // leaves nothing behind after a crash.
    [[nodiscard]] bool OpenScratch(const CWString& folder);
    // False when the system reports that written data did not reach the file.
    bool Close() { return m_holder->Close(); }
    bool IsOpen() const { return m_holder->IsOpen(); }

    // Size in bytes; -1 when no file is open.
    int64_t GetSize() const;
    // Moves the position to a byte offset from the start.
    bool SeekTo(int64_t offset);
    // Up to `count` bytes from the position, which advances past them; fewer
    // at the end of the file, none for a count of 0 or less. A read that
    // fails gives none at all, with errno telling why: a caller that needs
    // a number of bytes checks that it got them. One call reads at most
    // INT32_MAX bytes, the most a buffer holds.
    CByteBuffer Read(int64_t count);
    // Writes at the position, which advances; false unless every byte was written.
    [[nodiscard]] bool Write(std::span<const uint8_t> bytes);

    FRAME_FIELDS(m_holder)

private:
    std::shared_ptr<FileHandleHolder> m_holder = std::make_shared<FileHandleHolder>();
};

// A file object's value is which file it shares: copies share the holder,
// equal objects hold the same one, and nothing of it is streamed.
template <>
struct FrameField<std::shared_ptr<FileHandleHolder>> {
    using Holder = std::shared_ptr<FileHandleHolder>;
    static bool Equal(const Holder& a, const Holder& b) { return a == b; }
    static void Copy(Holder& to, const Holder& from) { to = from; }
    static void Save(CObjectStream&, const Holder&) { }
    static void Load(CObjectStream&, Holder&) { }
};

// Replaces the file's content with `bytes` through a temporary file in the
// same folder that is renamed over it, so that a failed or interrupted write
// leaves the previous content whole. The temporary file is removed on failure.
[[nodiscard]] bool ReplaceFileContent(const CWString& path, std::span<const uint8_t> bytes);
// The same, for a file of the program's own that nobody means to share: a
// link at the path is replaced by the new file, never written through, so
// the file it points to stays as it was.
[[nodiscard]] bool ReplaceFileAtName(const CWString& path, std::span<const uint8_t> bytes);
// ReplaceFileContent for a link at the path that leads to no file yet, for a
// file the user may keep elsewhere: the links are followed as the system
// follows them, so the file is made where they end and the link stays. A
// missing folder there is the write's error, never made; a path that is no
// link fails.
[[nodiscard]] bool ReplaceFileAtLinkEnd(const CWString& path, std::span<const uint8_t> bytes);

// Creates a file holding `bytes` at a path where nothing exists yet: it
// appears whole or not at all, and never in the place of another file.
[[nodiscard]] MoveResult CreateFileWithContent(const CWString& path, std::span<const uint8_t> bytes);
