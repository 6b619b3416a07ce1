#pragma once

#include "platform/CWString.h"
#include "platform/FileIdentity.h"
#include "platform/FileReadWrite.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class BlockReadAhead;
struct BlockFill;

// Why a file could not be read to the size it had when it was opened.
struct ReadFailure {
    // The system's error; 0 when the file ended sooner: someone cut it short
    // while it was being read.
    int error = 0;
    // Someone wrote it anew while it was being read (with `error` 0): what
    // was read may join parts of two versions.
    bool changed = false;
};

// Which file a path named, and when it was last changed. A copy that keeps
// times puts back the time its content changed, but no program can set the
// time its status changed: a file written anew always moves that one.
struct FileTime {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};
struct FileVersion {
    FileIdentity file;
    FileTime modified;
    FileTime statusChanged;
};

// What a file read to its end has become since it was opened.
enum class FileSinceOpened {
    // The same file at the same path, of the same size and time of change:
    // what was read is what it holds.
    Same,
    // Written anew, or another file in its place.
    Changed,
    // Its path names nothing now, and it was not changed before it went:
    // what was read is what it held.
    Gone,
};

// What a read at an offset gave: how many bytes came, or why they did not all come.
struct BytesRead {
    size_t count = 0;
    std::optional<ReadFailure> failure;
};

// Reads one file front to back in blocks of a fixed size, so that a file of
// any size is read in the memory of two blocks: while the caller works on
// one block, the next is read on another thread (for files of more than two
// blocks), so the system's copying overlaps the caller's work. A file that
// grows meanwhile is read as it was when it was opened.
class BlockReader {
public:
    // Small enough that a block is still in the processor's caches when it
    // is written out again, large enough that handing blocks between the
    // threads costs next to nothing: measured faster than 4 MiB or 256 KiB.
    static constexpr size_t kDefaultBlockBytes = size_t { 1 } << 20;

    explicit BlockReader(size_t blockBytes = kDefaultBlockBytes);
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // Only regular files open; false when the file cannot be read (Failure
    // then tells why).
    bool Open(const CWString& path);
    bool IsOpen() const { return m_file.IsOpen(); }
    // The file's size when it was opened; 0 when none is open.
    int64_t Size() const { return m_size; }
    // Back to the first byte, for another pass.
    bool Rewind();
    // The next block: empty at the end of the file or when reading fails.
    // The bytes stay valid until the next call.
    [[nodiscard]] std::span<const uint8_t> Next();
    // Whether the last block handed out ended the file.
    bool AtEnd() const { return m_atEnd; }
    // Whether this pass stopped before the size the file had when it was
    // opened, at an error or because the file ended sooner: what came so
    // far is not the whole file.
    bool Failed() const { return m_failed; }
    // The first failure since the file was opened, its opening included,
    // kept across passes: a pass cut short leaves the file unread, whatever
    // the passes after it read.
    std::optional<ReadFailure> Failure() const { return m_failure; }

    // Reads the bytes from `offset` on, as far as the size the file had when
    // it was opened, into `into`, leaving the blocks alone. Fewer bytes than
    // that only with a failure: a file that ended sooner was cut short.
    [[nodiscard]] BytesRead ReadAt(uint64_t offset, std::span<uint8_t> into) const;
    // Whether the file opened from `path` is still what was read.
    [[nodiscard]] FileSinceOpened SinceOpened(const CWString& path) const;
    // The open file, for copying from it.
    const FileHandleHolder& File() const { return m_file; }

private:
    size_t BytesToRead() const;
    BlockFill ReadBlock();
    void ReadNextAhead();

    FileHandleHolder m_file;
    // Not initialised: every block is read over them before it is looked at.
    // A small file is read into the one block; a large one into two blocks
    // of huge pages, where the first is handed out and the second read into
    // ahead.
    std::unique_ptr<uint8_t[]> m_single;
    HugePageBlock m_pair;
    uint8_t* m_buffer = nullptr;
    uint8_t* m_spare = nullptr;
    std::unique_ptr<BlockReadAhead> m_ahead;
    size_t m_blockBytes;
    int64_t m_size = 0;
    // Which file was opened, and when it was last changed then.
    FileVersion m_version;
    int64_t m_position = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    std::optional<ReadFailure> m_failure;
};
