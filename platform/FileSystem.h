#pragma once

#include "platform/CWString.h"
#include "platform/UninitializedVector.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

inline constexpr char16_t kPathSeparator = u'/';

// File names are bytes on Linux. Bytes that are not UTF-8 map to lone
// surrogates and back, so every existing file can be named and opened again.
std::filesystem::path NativePath(const CWString& path);
CWString PathFromNative(const std::filesystem::path& path);

// Replaces `bytes` by the whole content of a regular file. False (and nothing
// read) for anything else: a FIFO or a device must never block a run. A file
// that cannot be opened or read to its end gives false too, with errno
// telling why.
bool ReadWholeFile(const CWString& path, std::vector<uint8_t>& bytes);
// The same into bytes whose room is reused and not cleared before it is read
// over; they are left empty when the file cannot be read.
bool ReadWholeFile(const CWString& path, UninitializedBytes& bytes);

// Where a folder really lies, told by the file system rather than by the
// text of its path: every link on the way followed for the part that exists,
// the names below it as they are. Two paths that lead to one folder give one
// text, also before the folder is made. The path made plain when the file
// system cannot tell (a folder that may not be searched).
CWString RealFolderPath(const CWString& folder);

// Where the link at the path leads, every link on the way followed; nothing
// when the path is no link.
std::optional<CWString> LinkTarget(const CWString& path);

// Whether anything exists at the path (a dangling link counts).
bool FileExists(const CWString& path);
// Whether the path is a link that leads to no file: following its links ends
// at a name where nothing is, behind a file in place of a folder, or goes
// round. Nothing is there to read, and nothing to lose by writing.
bool IsDanglingLink(const CWString& path);
// Why following the links at the path finds no file: kErrorDanglingLink
// where they end at a name where nothing is or behind a file in place of a
// folder, ELOOP where they go round; 0 where they find a file or the path
// is no link. A folder cannot be made at either, but the user mends each
// in another way.
[[nodiscard]] int32_t WhyLinkFindsNoFile(const CWString& path);
// Whether the path names a folder, or a link to one.
bool FolderExists(const CWString& path);
// Creates the folder and every missing parent; an existing folder is success.
// False with errno telling why, for the user's message.
[[nodiscard]] bool CreateDirectoryPath(const CWString& folder);

enum class MoveResult {
    Moved,
    // Something exists at the target already; nothing was changed.
    TargetExists,
    Failed,
};
// Moves a file; never replaces anything at the target, since that may be the
// only copy of an earlier original. When a rename is impossible (another
// file system), copies into a target it creates itself and deletes the source
// only once the copy is complete: whatever fails, the source is never lost.
// Only a regular file moves: a link fails with kErrorLinkNotMoved.
[[nodiscard]] MoveResult MoveFileTo(const CWString& source, const CWString& target);
// Renames a file within its folder, replacing an older file of the new name.
[[nodiscard]] bool RenameFileOver(const CWString& source, const CWString& target);

// Writes every byte to an open file, in writes of at most 256 KB. The
// system's cache takes a larger write in larger blocks of memory, which cost
// far more to fill when little memory is free (and, in a virtual machine,
// must first be handed back by its host): a split of 1 GB by lines took
// 0.76-0.87 s of CPU time in writes of 1 MB there, 0.55-0.60 s in writes of
// 256 KB. Smaller writes cost more calls: with memory free, writes of 64 KB
// took 20-30 % more than those of 1 MB, writes of 256 KB 3-5 %. False, with
// errno set, when a write fails or takes nothing.
[[nodiscard]] bool WriteWhole(int fd, std::span<const uint8_t> bytes);

// The error the system reported for the last failed call of this thread, and
// what it means in words the user reads.
[[nodiscard]] int32_t LastSystemError();
CWString SystemErrorText(int32_t error);

// Reasons of our own, for refusals that the system does not make: errno
// carries them as it carries the system's, and they lie above every number
// the system uses, so that the user is never told a reason left by an
// earlier call.
// A pipe, socket or device: only regular files are read, since such a file
// may never end or may wait for a writer that never comes.
inline constexpr int32_t kErrorNotRegularFile = 0x10001;
// A symbolic link: moving it would move the link and leave its file.
inline constexpr int32_t kErrorLinkNotMoved = 0x10002;
// A folder to be made where a symbolic link leads to nothing: its name is
// taken, but by no file.
inline constexpr int32_t kErrorDanglingLink = 0x10003;
// Why a path that opened as no regular file is not read: EISDIR for a
// folder, kErrorNotRegularFile for anything else. `mode` is its st_mode.
[[nodiscard]] int32_t NotRegularFileError(uint32_t mode);
