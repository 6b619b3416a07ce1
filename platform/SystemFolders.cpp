/*
 * Answers the path of each folder kind from environment variables and the user-dirs.dirs file,
 * read again on every call. Each path comes out of WithSeparator, so it ends in "/" or is empty.
 * An unset variable counts the same as an empty one, and a relative value counts as unset. A kind
 * that depends on the home folder comes out empty when the home folder is unknown, never as a bare
 * relative path.
 */
#include "platform/SystemFolders.h"

#include "platform/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Empty input stays empty, so callers can keep testing IsEmpty on the result. For example,
// "/home/u" becomes "/home/u/".
CWString WithSeparator(const std::string& path)
{
    if (path.empty())
        return CWString();
    CWString text = PathFromNative(path);
    return text.EndsWith(u"/") ? text : text + u"/";
}

// The base directories are used only when absolute, as the XDG rules say.
CWString BaseFolder(const char* variable, const char* fallbackUnderHome)
{
    std::string value = Environment(variable);
    if (!value.empty() && value[0] == '/')
        return WithSeparator(value);
    CWString home = HomeFolder();
    return home.IsEmpty() ? CWString() : home + CWString::FromUtf8(fallbackUnderHome);
}

// A value of user-dirs.dirs: "$HOME/name" or an absolute path, in quotes.
std::string UserDirValue(const std::string& raw)
{
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
        return std::string();
    std::string value = raw.substr(1, raw.size() - 2);
    std::string home = HomeFolder().ToUtf8();
    if (value == "$HOME")
        return home;
    if (value.starts_with("$HOME/"))
        return home + value.substr(6);
    return !value.empty() && value[0] == '/' ? value : std::string();
}

std::string ReadUserDir(const std::string& key)
{
    std::vector<uint8_t> bytes;
    ReadWholeFile(ConfigHomeFolder() + u"user-dirs.dirs", bytes);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string found;
    // The line must start with "KEY=", so an indented or commented line never matches. The last
    // matching line wins, even when its value is malformed and clears an earlier good one.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key + "="))
            found = UserDirValue(line.substr(key.size() + 1));
    }
    return found;
}

CWString UserDir(const char* key, const char* fallback)
{
    std::string value = ReadUserDir(key);
    if (!value.empty())
        return WithSeparator(value);
    CWString home = HomeFolder();
    return home.IsEmpty() ? CWString() : home + CWString::FromUtf8(fallback);
}

CWString TemporaryFolder()
{
    // TMPDIR is taken only when it is absolute; otherwise "/tmp/".
    std::string value = Environment("TMPDIR");
    return WithSeparator(!value.empty() && value[0] == '/' ? value : std::string("/tmp"));
}

}

CWString HomeFolder()
{
    std::string home = Environment("HOME");
    // A relative HOME is treated as unknown, which empties every folder derived from it.
    return home.empty() || home[0] != '/' ? CWString() : WithSeparator(home);
}

CWString ConfigHomeFolder() { return BaseFolder("XDG_CONFIG_HOME", ".config/"); }

CWString DataHomeFolder() { return BaseFolder("XDG_DATA_HOME", ".local/share/"); }

CWString GetSystemFolderPath(SystemFolder kind)
{
    switch (kind) {
    case SystemFolder::Documents: return UserDir("XDG_DOCUMENTS_DIR", "Documents/");
    case SystemFolder::Desktop: return UserDir("XDG_DESKTOP_DIR", "Desktop/");
    case SystemFolder::Fonts: return u"/usr/share/fonts/";
    // The empty check keeps an unknown data folder from yielding a bare relative "applications/".
    // Startup does the same with the config folder.
    case SystemFolder::StartMenu: return DataHomeFolder().IsEmpty() ? CWString() : DataHomeFolder() + u"applications/";
    case SystemFolder::Programs: return u"/usr/share/applications/";
    case SystemFolder::Startup: return ConfigHomeFolder().IsEmpty() ? CWString() : ConfigHomeFolder() + u"autostart/";
    case SystemFolder::ApplicationData: return DataHomeFolder();
    case SystemFolder::Temporary: return TemporaryFolder();
    // Favourites, WindowsFolder, SystemFolder and any other value land here and give the empty
    // text.
    default: return CWString();
    }
}
