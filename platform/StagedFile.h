#pragma once

#include "platform/CWString.h"
#include "platform/FileReadWrite.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

// Why a staged file could not be put in place: each asks the user for
// something else, or for nothing.
enum class StagedFault {
    // Writing it failed part-way (a full disk): what was written is dropped.
    Write,
    // It could not be started in its folder: nothing of it was left anywhere.
    Place,
    // Its folder could not be made: a file holds the name of a folder on the
    // way, or the folder above may not be written.
    Folder,
    // The file it copies from could not be read to the end of the range.
    Source,
};

// A file written piece by piece under a hidden temporary name in its folder
// and handed over (Release) only once it is complete, to be put in place
// under its final name with the files that belong with it
// (FilesPlacedTogether), so that no reader ever finds it half written under
// that name. What was written
// can be taken back to an earlier size while the file is open. A file that
// is never put in place leaves nothing behind; its folder is made only when
// the first bytes must reach the disk.
class StagedFile {
public:
    StagedFile();
    ~StagedFile() { Abandon(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Starts a new, empty file that will be placed in `folder`.
    void Begin(const CWString& folder);
    bool IsStarted() const { return m_started; }
    // Bytes written so far.
    uint64_t Size() const { return m_flushed + m_pending; }
    // False once any write failed; the file then cannot be put in place.
    bool Healthy() const { return m_healthy; }
    // Why it failed, and the system's error (0 for a source that ended
    // before the range did); kept until the next Begin.
    std::optional<StagedFault> Fault() const { return m_fault; }
    int Error() const { return m_error; }
    // For a fault of its folder: the first folder on the way that could not be made.
    CWString BlockedFolder() const;

    void Write(std::span<const uint8_t> bytes);
    // Writes `length` bytes of another file from `offset` on, copied by the
    // system where it can; a file shorter than that, or one that cannot be
    // read, fails the copy as a fault of the source.
    void CopyFrom(const FileHandleHolder& from, uint64_t offset, uint64_t length);
    // Takes back everything written after the first `size` bytes.
    void TruncateTo(uint64_t size);
    // Closes the complete file and hands it over: it stays in its folder at
    // TemporaryPath(Folder(), number), the caller's to put in place or
    // remove. Nothing, with the file dropped, when it could not be written
    // whole (Fault tells why). A number is all that is kept of each of a
    // million waiting parts.
    [[nodiscard]] std::optional<uint32_t> Release();
    const std::filesystem::path& Folder() const { return m_folder; }
    static std::filesystem::path TemporaryPath(const std::filesystem::path& folder, uint32_t number);
    // Writes out what is buffered and lets go of the buffer and the open
    // file: a complete file that waits to be put in place holds nothing but
    // its name. False when it could not be written whole.
    bool Seal();
    // Drops the file.
    void Abandon();

private:
    bool Flush();
    // Writes out the rest and closes the file, which keeps its buffer for the next one.
    bool Close();
    bool CreateTemporary();
    // Keeps the reason of the first failure, for the caller to report.
    void Fail(StagedFault fault = StagedFault::Write);
    void FailSource(int error);

    std::filesystem::path m_folder;
    std::filesystem::path m_temporary;
    // The number in its hidden name.
    uint32_t m_number = 0;
    std::unique_ptr<FileHandleHolder> m_file;
    // Bytes not yet written to the file; only their room is ever allocated.
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_pending = 0;
    uint64_t m_flushed = 0;
    bool m_started = false;
    bool m_sealed = false;
    bool m_healthy = true;
    int m_error = 0;
    std::optional<StagedFault> m_fault;
    std::filesystem::path m_blockedFolder;
};
