/*
 * Builds the drive list from a mount table: devices are keyed by mount point, labels are keyed by
 * the canonical device each by-label link resolves to, and each root from MountRootsFromTable
 * becomes a DriveEntry. ListDrives feeds this machine's /proc/self/mounts and /dev/disk/by-label
 * into DrivesFromMountTable, which stats each root for readiness and attaches a label only when
 * the device mounted there resolves to the same canonical path as a label link.
 */
#include "platform/Drives.h"

#include "platform/FileFinder.h"
#include "platform/FileSystem.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Mount point (ending in "/") to the device mounted there; a later mount over
// the same point hides the earlier one, as it does on the system.
std::map<std::string, std::string> DevicesByMountPoint(std::string_view table)
{
    std::map<std::string, std::string> devices;
    std::istringstream lines { std::string(table) };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint))
            continue;
        mountPoint = UnescapeMountField(mountPoint);
        // The key gets a trailing "/" (e.g. "/home" becomes "/home/") so it matches the native
        // form of the roots, which end in the separator; "/" alone stays as it is.
        devices[mountPoint == "/" ? mountPoint : mountPoint + "/"] = UnescapeMountField(device);
    }
    return devices;
}

std::string Canonical(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    // An empty string means the path could not be resolved (missing or dangling); it never equals
    // a real device path.
    return error ? std::string() : resolved.string();
}

// Labelled device (canonical path) to its label.
std::map<std::string, CWString> LabelsByDevice(const CWString& byLabelFolder)
{
    std::map<std::string, CWString> labels;
    std::error_code error;
    fs::directory_iterator it(NativePath(byLabelFolder), error);
    // An unreadable or missing label folder ends the loop at once and leaves no labels.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string device = Canonical(it->path());
        if (!device.empty())
            labels.emplace(device, UnescapeLabelLink(it->path().filename().string()));
    }
    return labels;
}

bool IsReady(const CWString& mountPoint)
{
    struct statvfs info {};
    return ::statvfs(NativePath(mountPoint).c_str(), &info) == 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}

CWString UnescapeLabelLink(std::string_view name)
{
    std::string plain;
    for (size_t i = 0; i < name.size(); ++i) {
        // Four characters are needed, so "\x" near the end is copied as is; e.g. "My\x20Disk"
        // gives "My Disk".
        bool escape = name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && HexDigit(name[i + 2]) >= 0
            && HexDigit(name[i + 3]) >= 0;
        if (escape) {
            plain += static_cast<char>(HexDigit(name[i + 2]) * 16 + HexDigit(name[i + 3]));
            i += 3;
        } else {
            plain += name[i];
        }
    }
    return PathFromNative(plain);
}

std::vector<DriveEntry> DrivesFromMountTable(std::string_view table, const CWString& byLabelFolder)
{
    std::map<std::string, std::string> devices = DevicesByMountPoint(table);
    std::map<std::string, CWString> labels = LabelsByDevice(byLabelFolder);
    std::vector<DriveEntry> drives;
    for (const CWString& root : MountRootsFromTable(table)) {
        DriveEntry drive { root, CWString(), IsReady(root) };
        auto device = devices.find(NativePath(root).string());
        // Only device fields that are paths are resolved; names such as "tmpfs" get no label.
        if (device != devices.end() && device->second.starts_with('/')) {
            auto label = labels.find(Canonical(device->second));
            if (label != labels.end())
                drive.label = label->second;
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<DriveEntry> ListDrives()
{
    std::vector<uint8_t> table;
    // Even an empty table yields the "/" root.
    ReadWholeFile(u"/proc/self/mounts", table);
    return DrivesFromMountTable(std::string_view(reinterpret_cast<const char*>(table.data()), table.size()),
        u"/dev/disk/by-label");
}
