/*
 * Moves an item into a trash folder by rename. The trash is the home one when the item is on the
 * same device as the data folder; otherwise it is a per-user folder at the item's mount top. A
 * ".trashinfo" file is claimed exclusively under a free name and written to disk before the item
 * is renamed into "files" under that same name. The info file is removed again if the rename
 * fails.
 */
#include "platform/Trash.h"

#include "platform/FileSystem.h"
#include "platform/SafeRename.h"
#include "platform/SystemFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct TrashPlace {
    fs::path folder;
    // The folder that "Path=" is relative to; empty for absolute paths.
    fs::path top;
};

dev_t DeviceOf(const fs::path& path)
{
    struct stat info {};
    // A path that cannot be read gives -1 as its device.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_dev : static_cast<dev_t>(-1);
}

// The highest folder above the path on the same file system: its mount point.
fs::path MountTopOf(const fs::path& path)
{
    dev_t device = DeviceOf(path);
    fs::path top = path.parent_path();
    // Climbs while the parent is on the same device. For /mnt/usb/a/b on the drive mounted at
    // /mnt/usb, it stops at /mnt/usb because /mnt lies on another device.
    while (top.has_parent_path() && top != top.parent_path() && DeviceOf(top.parent_path()) == device)
        top = top.parent_path();
    return top;
}

bool MakePrivateFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<TrashPlace> TrashFor(const fs::path& item)
{
    fs::path home = NativePath(DataHomeFolder()) / "Trash";
    // The data folder is created first so that its device can be read. A missing folder would give
    // -1.
    MakePrivateFolder(NativePath(DataHomeFolder()));
    if (DeviceOf(item) == DeviceOf(NativePath(DataHomeFolder())))
        return TrashPlace { home, fs::path() };
    fs::path top = MountTopOf(item);
    return TrashPlace { top / (".Trash-" + std::to_string(::getuid())), top };
}

std::string PercentEncoded(const std::string& path)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // Every other byte, including each byte of a multibyte character, becomes %XX. A space
        // gives "%20".
        bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string DeletionDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::string InfoText(const fs::path& item, const TrashPlace& place)
{
    // The mount trash records the path relative to its top. The home trash records it as given.
    std::string shown = place.top.empty() ? item.string() : item.lexically_relative(place.top).string();
    return "[Trash Info]\nPath=" + PercentEncoded(shown) + "\nDeletionDate=" + DeletionDate() + "\n";
}

bool WriteAll(int fd, const std::string& text)
{
    // A single write must take the whole text. fsync makes the entry reach the disk before the
    // item is moved.
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
}

// Claims a free entry name by creating its info file exclusively; the name,
// or empty when none could be claimed.
std::string ClaimEntry(const TrashPlace& place, const fs::path& item, const std::string& info)
{
    std::string base = item.filename().string();
    for (int attempt = 1; attempt < 100000; ++attempt) {
        // Tries the plain name, then "name.2", "name.3" and so on. O_EXCL makes the claim fail on
        // a name another entry already holds.
        std::string name = attempt == 1 ? base : base + "." + std::to_string(attempt);
        fs::path infoPath = place.folder / "info" / (name + ".trashinfo");
        int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return std::string();
        bool written = WriteAll(fd, info);
        ::close(fd);
        struct stat taken {};
        // A leftover item in "files" under the same name also blocks the name. Its info file is
        // then removed and the next suffix is tried.
        if (written && ::lstat((place.folder / "files" / name).c_str(), &taken) != 0)
            return name;
        ::unlink(infoPath.c_str());
        if (!written)
            return std::string();
    }
    return std::string();
}

bool MoveInto(const TrashPlace& place, const fs::path& item)
{
    if (!MakePrivateFolder(place.folder / "files") || !MakePrivateFolder(place.folder / "info"))
        return false;
    ::chmod(place.folder.c_str(), 0700);
    std::string name = ClaimEntry(place, item, InfoText(item, place));
    if (name.empty())
        return false;
    // RenameNoReplace leaves the target untouched if it exists. On failure the claimed info file
    // is removed, so no entry describes an item that never arrived.
    if (RenameNoReplace(item, place.folder / "files" / name))
        return true;
    ::unlink((place.folder / "info" / (name + ".trashinfo")).c_str());
    return false;
}

}

bool MoveToTrash(const CWString& path)
{
    CWString plain = path;
    // Trailing slashes are stripped so that the file name is not empty: "/a/b/" becomes "/a/b".
    while (plain.Length() > 1 && plain.EndsWith(u"/"))
        plain = plain.Left(plain.Length() - 1);
    if (plain.IsEmpty() || plain[0] != u'/' || plain == u"/")
        return false;
    fs::path item = fs::path(NativePath(plain)).lexically_normal();
    struct stat info {};
    // lstat tests the link itself, so a dangling link can still be trashed.
    if (::lstat(item.c_str(), &info) != 0 || DataHomeFolder().IsEmpty())
        return false;
    std::optional<TrashPlace> place = TrashFor(item);
    return place && MoveInto(*place, item);
}
