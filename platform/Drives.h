#pragma once

#include "platform/CWString.h"

#include <string_view>
#include <vector>

// A root the user can browse, as the folder tree shows it under the computer.
struct DriveEntry {
    // Ends in the separator: "/" first, then the user-visible mount points.
    CWString mountPoint;
    // The file system's label, or empty when it has none or it is unknown.
    CWString label;
    // The file system answers (statvfs); a root that does not gets no node.
    bool ready = false;
};

// The roots of the mount table (format of /proc/self/mounts), in the order
// of ListMountRoots, each labelled when a link in `byLabelFolder` (as
// /dev/disk/by-label) leads to the device mounted there.
std::vector<DriveEntry> DrivesFromMountTable(std::string_view table, const CWString& byLabelFolder);
// The drives of this machine.
std::vector<DriveEntry> ListDrives();

// A label as udev names its link: "\xNN" stands for a byte.
CWString UnescapeLabelLink(std::string_view name);
