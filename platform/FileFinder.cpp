#include "platform/FileFinder.h"

#include "platform/FileSystem.h"
#include "platform/ListingSorter.h"
#include "platform/SystemFolders.h"
#include "platform/Utf8.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace {

bool SameIgnoringAsciiCase(char16_t a, char16_t b)
{
    return AsciiLower(a) == AsciiLower(b);
}

// Greedy matching that backtracks to the last "*" only: linear for the
// patterns users type, never exponential.
bool MatchesWildcard(std::u16string_view name, std::u16string_view pattern)
{
    constexpr size_t kNoStar = std::u16string_view::npos;
    size_t n = 0;
    size_t p = 0;
    size_t star = kNoStar;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || SameIgnoringAsciiCase(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (star != kNoStar) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

struct CloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using FolderStream = std::unique_ptr<DIR, CloseFolder>;

// What a listing tells of one entry, with one look where it does not say
// enough itself.
struct EntryLook {
    mode_t type = 0;
    // A link, or an entry of a file system that does not name kinds.
    bool maybeLink = false;
};

// The listing names the kind of most entries itself; a link, and an entry of
// a file system that does not say, are asked for, so that a link counts as
// what it points to and a dangling one as nothing.
EntryLook LookAtEntry(DIR* folder, const dirent& entry)
{
    EntryLook look;
    look.maybeLink = entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN;
    if (!look.maybeLink) {
        look.type = DTTOIF(entry.d_type);
        return look;
    }
    struct stat info {};
    if (::fstatat(::dirfd(folder), entry.d_name, &info, 0) == 0)
        look.type = info.st_mode & S_IFMT;
    return look;
}

mode_t TypeOf(FindKind kind)
{
    return kind == FindKind::Folders ? S_IFDIR : S_IFREG;
}

// The places of a listing's entries, made in one text whose folder part
// stays: a listing of a hundred thousand names makes no text for each.
class EntryPlace {
public:
    explicit EntryPlace(const CWString& realFolder)
        : m_place(RealPlaces::PlaceOf(realFolder, {})), m_folderPart(m_place.Units().size())
    {
    }
    const CWString& Of(const CWString& name)
    {
        m_place.Units().resize(m_folderPart);
        m_place.Units() += name.Units();
        return m_place;
    }

private:
    CWString m_place;
    size_t m_folderPart;
};

// Whether the entry is one of the files to leave out: it lies at one of
// their places, or it may be a link that leads to one. Only a link can lead
// elsewhere than its folder, so only a link costs a look.
bool IsLeftOut(const CWString& folder, const CWString& name, const EntryLook& look, EntryPlace& place,
    const RealPlaces& leftOut)
{
    if (leftOut.Contains(place.Of(name)))
        return true;
    if (!look.maybeLink)
        return false;
    const bool separated = !folder.IsEmpty() && folder[folder.Length() - 1] == kPathSeparator;
    return leftOut.Contains(RealFolderPath(separated ? folder + name : folder + u"/" + name));
}

// Calls `take` with each visible name that matches one of the patterns, the
// first pattern it matches and whether it may be a link, until it returns
// false. False when the folder cannot be read. Read straight from the
// system: a folder expanded in a tree tests each of its thousands of
// sub-folders.
template <class Take>
bool ScanFolder(const CWString& folder, std::span<const CWString> patterns, FindKind kind,
    const ListingLeavesOut* leftOut, Take take)
{
    FolderStream stream(::opendir(NativePath(folder).c_str()));
    if (!stream)
        return false;
    if (leftOut != nullptr && leftOut->places.IsEmpty())
        leftOut = nullptr;
    std::optional<EntryPlace> place;
    if (leftOut != nullptr)
        place.emplace(leftOut->realFolder);
    while (const dirent* entry = ::readdir(stream.get())) {
        if (entry->d_name[0] == '.')
            continue;
        CWString name(DecodeUtf8(entry->d_name, Utf8Errors::EscapeBytes));
        const auto first = std::find_if(patterns.begin(), patterns.end(),
            [&name](const CWString& pattern) { return MatchesFilePattern(name, pattern); });
        if (first == patterns.end())
            continue;
        const EntryLook look = LookAtEntry(stream.get(), *entry);
        if (look.type != TypeOf(kind) || (leftOut != nullptr && IsLeftOut(folder, name, look, *place, leftOut->places)))
            continue;
        if (!take(static_cast<size_t>(first - patterns.begin()), std::move(name), look.maybeLink))
            break;
    }
    return true;
}

bool IsPseudoFileSystem(std::string_view type)
{
    static constexpr std::array<std::string_view, 21> kPseudo {
        "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "debugfs",
        "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs",
        "proc", "pstore", "rpc_pipefs", "securityfs", "selinuxfs", "squashfs", "sysfs",
    };
    return std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end();
}

// Mount points of the system itself (kernel interfaces, boot, packages,
// runtime state) are no place a user keeps articles; removable media under
// /run/media are.
bool IsUserPlace(const std::string& mountPoint)
{
    static constexpr std::array<std::string_view, 17> kSystemFolders {
        "bin", "boot", "dev", "etc", "lib", "lib32", "lib64", "libx32", "opt",
        "proc", "run", "sbin", "snap", "sys", "tmp", "usr", "var",
    };
    if (mountPoint.size() < 2 || mountPoint[0] != '/' || mountPoint.find("/.") != std::string::npos)
        return false;
    if (mountPoint.starts_with("/run/media/"))
        return true;
    std::string_view top = std::string_view(mountPoint).substr(1, mountPoint.find('/', 1) - 1);
    return std::find(kSystemFolders.begin(), kSystemFolders.end(), top) == kSystemFolders.end();
}

bool IsOctalEscape(const std::string& field, size_t at)
{
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    return field[at] == '\\' && at + 3 < field.size() && octal(field[at + 1]) && octal(field[at + 2]) && octal(field[at + 3]);
}

}

std::string UnescapeMountField(const std::string& field)
{
    std::string plain;
    for (size_t i = 0; i < field.size(); ++i) {
        if (IsOctalEscape(field, i)) {
            plain += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            plain += field[i];
        }
    }
    return plain;
}

bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern)
{
    if (pattern.empty() || pattern.find(kPathSeparator) != pattern.npos || pattern.find(u"..") != pattern.npos)
        return false;
    if (MatchesWildcard(name, pattern))
        return true;
    return pattern.ends_with(u".*") && MatchesWildcard(name, pattern.substr(0, pattern.size() - 2));
}

bool rg_WenJianChaZhaoLei::Start(const CWString& folder, const CWString& pattern, FindKind kind)
{
    return Start(folder, std::span(&pattern, 1), kind);
}

bool rg_WenJianChaZhaoLei::Start(const CWString& folder, std::span<const CWString> patterns, FindKind kind)
{
    return Start(folder, patterns, kind, nullptr);
}

bool rg_WenJianChaZhaoLei::Start(
    const CWString& folder, std::span<const CWString> patterns, FindKind kind, const ListingLeavesOut* leftOut)
{
    // The listing of a search before is gone before this one grows, and
    // this one is sorted as it is read: a folder is never held twice, and a
    // long one is held in the scratch folder rather than in memory.
    m_names = FolderEntries();
    m_next = 0;
    ListingSorter sorter(patterns.size(), GetSystemFolderPath(SystemFolder::Temporary));
    std::vector<CWString> linked;
    bool readable = ScanFolder(folder, patterns, kind, leftOut, [&](size_t pattern, CWString name, bool maybeLink) {
        sorter.Add(pattern, name.Units());
        if (maybeLink)
            linked.push_back(std::move(name));
        return true;
    });
    m_names = sorter.Finish();
    m_names.SetLinkedNames(std::move(linked));
    return readable;
}

CWString rg_WenJianChaZhaoLei::FindNext()
{
    return m_next < m_names.Count() ? CWString(m_names.Name(m_next++)) : CWString();
}

std::vector<CWString> rg_WenJianChaZhaoLei::TakeRest()
{
    std::vector<CWString> rest;
    rest.reserve(static_cast<size_t>(m_names.Count() - m_next));
    for (int32_t i = m_next; i < m_names.Count(); ++i)
        rest.emplace_back(m_names.Name(i));
    m_names = FolderEntries();
    m_next = 0;
    return rest;
}

FolderEntries rg_WenJianChaZhaoLei::TakeRestIn(const CWString& base)
{
    FolderEntries rest(base);
    if (m_next == 0) {
        // Handed over whole: only the folder is new.
        rest = FolderEntries::Rebased(std::move(m_names), base);
    } else {
        for (int32_t i = m_next; i < m_names.Count(); ++i)
            rest.Add(m_names.Name(i).Units());
        rest.SetLinkedNames(m_names.LinkedNames());
    }
    m_names = FolderEntries();
    m_next = 0;
    return rest;
}

bool rg_WenJianChaZhaoLei::HasAny(const CWString& folder, const CWString& pattern, FindKind kind)
{
    bool found = false;
    ScanFolder(folder, std::span(&pattern, 1), kind, nullptr, [&found](size_t, CWString, bool) {
        found = true;
        return false;
    });
    return found;
}

std::vector<CWString> MountRootsFromTable(std::string_view table)
{
    std::set<std::string> mountPoints;
    std::istringstream lines { std::string(table) };
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type) || IsPseudoFileSystem(type))
            continue;
        mountPoint = UnescapeMountField(mountPoint);
        if (IsUserPlace(mountPoint))
            mountPoints.insert(mountPoint);
    }
    std::vector<CWString> roots { CWString(u"/") };
    for (const std::string& mountPoint : mountPoints)
        roots.push_back(PathFromNative(mountPoint) + u"/");
    return roots;
}

std::vector<CWString> ListMountRoots()
{
    std::vector<uint8_t> table;
    ReadWholeFile(u"/proc/self/mounts", table);
    return MountRootsFromTable(std::string_view(reinterpret_cast<const char*>(table.data()), table.size()));
}
