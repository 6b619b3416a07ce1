/*
 * Two process-wide texts, an override of the program folder and the product name, live in one
 * record built on first use and guarded by its own mutex, so each getter and setter takes the lock
 * for just one copy. ProgramFolder finds its fallback once per process, from the executable's link
 * in /proc when that folder is writable, else from the user's configuration folder, and on every
 * call returns the override instead whenever one is set.
 */
#include "platform/ProgramFolder.h"

#include "platform/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace {

struct ProcessIdentity {
    std::mutex lock;
    CWString folderOverride;
    CWString productName;
};

ProcessIdentity& Identity()
{
    static ProcessIdentity identity;
    return identity;
}

std::filesystem::path HomeFolder()
{
    // An empty HOME counts as unset, and the password database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    // Neither source known: the path is empty, so the configuration folder comes out relative, as
    // ".config/lumaset".
    return {};
}

std::filesystem::path UserConfigFolder()
{
    // Only an absolute XDG_CONFIG_HOME is taken; an empty or relative one falls back to the home
    // folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::filesystem::path(config) / "lumaset";
    return HomeFolder() / ".config" / "lumaset";
}

std::filesystem::path DetectProgramFolder()
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path folder = executable.parent_path();
    if (!error && !folder.empty() && ::access(folder.c_str(), W_OK) == 0)
        return folder;
    return UserConfigFolder();
}

CWString WithSeparator(CWString folder)
{
    if (!folder.EndsWith(std::u16string_view(&kPathSeparator, 1)))
        folder += kPathSeparator;
    return folder;
}

}

CWString ProgramFolder()
{
    // Found once, on the first call; a later change of HOME or of the folder's permissions is not
    // seen.
    static const CWString detected = WithSeparator(PathFromNative(DetectProgramFolder()));
    ProcessIdentity& identity = Identity();
    std::lock_guard guard(identity.lock);
    return identity.folderOverride.IsEmpty() ? detected : identity.folderOverride;
}

void SetProgramFolder(const CWString& folder)
{
    ProcessIdentity& identity = Identity();
    std::lock_guard guard(identity.lock);
    // An empty text clears the override rather than storing a lone separator.
    identity.folderOverride = folder.IsEmpty() ? CWString() : WithSeparator(folder);
}

CWString ProductNameText()
{
    ProcessIdentity& identity = Identity();
    std::lock_guard guard(identity.lock);
    return identity.productName;
}

void SetProductNameText(const CWString& name)
{
    ProcessIdentity& identity = Identity();
    std::lock_guard guard(identity.lock);
    identity.productName = name;
}
