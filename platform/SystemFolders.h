#pragma once

#include "platform/CWString.h"

#include <cstdint>

// The folders the desktop names for the user, by the kinds the folder tree
// asks for. Every path ends in the separator; a kind this platform has no
// folder for gives the empty text.
enum class SystemFolder : int32_t {
    Documents = 1,
    Favourites = 2,
    Desktop = 3,
    Fonts = 4,
    StartMenu = 5,
    Programs = 6,
    Startup = 7,
    ApplicationData = 8,
    WindowsFolder = 9,
    SystemFolder = 10,
    Temporary = 11,
};

// Desktop and documents come from the user's "user-dirs.dirs" in
// $XDG_CONFIG_HOME (a missing entry gives $HOME/Desktop and $HOME/Documents);
// the rest follow the XDG base directories. Read afresh on every call.
CWString GetSystemFolderPath(SystemFolder kind);

// The user's home folder ending in the separator; empty when unknown.
CWString HomeFolder();
// $XDG_CONFIG_HOME or $HOME/.config, and $XDG_DATA_HOME or $HOME/.local/share,
// ending in the separator.
CWString ConfigHomeFolder();
CWString DataHomeFolder();
