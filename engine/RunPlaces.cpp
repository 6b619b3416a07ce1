#include "engine/RunPlaces.h"

#include "engine/OutputPaths.h"
#include "platform/FileSystem.h"
#include "services/NumberedPaths.h"
#include "text/PathFunctions.h"

#include <algorithm>
#include <optional>
#include <string_view>

CWString RunPlaces::PlaceOf(const CWString& path)
{
    return RealPlaces::PlaceOf(RealFolder(GetPathDirectory(path)), GetPathFileName(path).Units());
}

void RunPlaces::ClaimInputPlaces(const std::vector<CWString>& files, const std::vector<CWString>& folders,
    bool withSubFolders, const CWString& baseFolder)
{
    if (!baseFolder.IsEmpty()) {
        const CWString base = AddTrailingBackslash(baseFolder);
        for (std::u16string_view folder : { kAggregateResultFolder, kSplitResultFolder, kBackupFolder })
            m_closedFolders.push_back(RealFolder(base + folder));
    }
    for (const CWString& folder : folders) {
        const CWString& real = RealFolder(RemoveTrailingBackslash(folder));
        (withSubFolders ? m_inputTrees : m_inputFolders).insert(real);
    }
    for (const CWString& file : files) {
        m_inputFolders.insert(RealFolder(GetPathDirectory(file)));
        ClaimLinkTarget(file);
    }
}

void RunPlaces::ClaimLinkTarget(const CWString& path)
{
    if (std::optional<CWString> target = LinkTarget(path))
        m_linkTargets.Add(*target);
}

void RunPlaces::AddInputs(const FolderEntries& files)
{
    // A folder at a time: a hundred thousand inputs in one folder cost one
    // look at the file system, and nothing of their names is kept here.
    if (!files.Base().IsEmpty()) {
        m_inputFolders.insert(RealFolder(RemoveTrailingBackslash(files.Base())));
        for (const CWString& name : files.LinkedNames())
            ClaimLinkTarget(files.Base() + name);
        return;
    }
    CWString lastFolder;
    for (int32_t i = 0; i < files.Count(); ++i) {
        CWString folder = GetPathDirectory(files.Path(i));
        if (i > 0 && folder == lastFolder)
            continue;
        m_inputFolders.insert(RealFolder(folder));
        lastFolder = std::move(folder);
    }
}

bool RunPlaces::IsInputPlace(const CWString& realFolder)
{
    return m_inputFolders.contains(realFolder) || LiesInInputTree(realFolder);
}

// A folder lies in an input tree when the nearest of its real ancestors (or
// itself) that is a tree given or a closed folder is a tree given: the walk
// of a tree never enters a closed folder below it.
bool RunPlaces::LiesInInputTree(const CWString& realFolder)
{
    if (m_inputTrees.empty())
        return false;
    if (const auto known = m_inInputTree.find(realFolder); known != m_inInputTree.end())
        return known->second;
    bool inTree = false;
    std::u16string_view at = realFolder.Units();
    while (!at.empty()) {
        const CWString folder { std::u16string(at) };
        if (m_inputTrees.contains(folder)) {
            inTree = true;
            break;
        }
        if (std::find(m_closedFolders.begin(), m_closedFolders.end(), folder) != m_closedFolders.end())
            break;
        const size_t separator = at.find_last_of(kPathSeparator);
        if (separator == std::u16string_view::npos || at.size() == 1)
            break;
        at = at.substr(0, separator == 0 ? 1 : separator);
    }
    m_inInputTree.emplace(realFolder, inTree);
    return inTree;
}

// A place in a folder of inputs is taken by whatever is there: an input read
// or still to come, or a file that is no input but the user's all the same.
// So is the file a link among the inputs leads to. Elsewhere an earlier
// output of the name is replaced, as a new run's result.
bool RunPlaces::IsTaken(const CWString& path)
{
    // Its folder looked up once: every part of a split is claimed here.
    const CWString& folder = RealFolder(GetPathDirectory(path));
    const CWString place = RealPlaces::PlaceOf(folder, GetPathFileName(path).Units());
    if (m_ownPlaces.Contains(place) || m_linkTargets.Contains(place))
        return true;
    return IsInputPlace(folder) && FileExists(path);
}

CWString RunPlaces::ClaimOutputPath(const CWString& path)
{
    CWString claimed = ClaimFirstFreePath(path, PathNumbering::BeforeExtension, kNoLastNumber,
        [this](const CWString& candidate) { return IsTaken(candidate) ? PathClaim::Taken : PathClaim::Claimed; })
                           .value();
    TakePlace(claimed);
    return claimed;
}

void RunPlaces::ReleaseOutputPath(const CWString& path)
{
    m_ownPlaces.Remove(PlaceOf(path));
}

void RunPlaces::TakePlace(const CWString& path)
{
    m_ownPlaces.Add(PlaceOf(path));
}

bool RunPlaces::IsOwn(const CWString& path)
{
    return m_ownPlaces.Contains(PlaceOf(path));
}
