#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/Event.h"
#include "platform/FolderEntries.h"
#include "platform/RealPlaces.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

// Collects the input files of a run folder by folder: depth first, each
// folder's matching files reported through FolderFilesFound before any of its
// sub-folders is entered, so that the receiver can treat a folder's files as
// one list. Runs on the UI thread and pumps pending messages after each
// folder; setting StopFlag (from a handler or a pumped message) ends the walk
// before the next folder.
class rg_TavenorBianLiZiMuLuLei : public Object<rg_TavenorBianLiZiMuLuLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorBianLiZiMuLuLei";

    // Arguments: the folder's matching files (a listing under the folder, or
    // the loose files' full paths under none), and the folder without a
    // trailing separator (empty for loose files). The result is ignored.
    using FolderFilesEvent = EventSlot<rg_TavenorBianLiZiMuLuLei, const FolderEntries&, const CWString&>;

    // Walks the folder (its whole tree when recurse is nonzero) with the
    // "|"-separated file patterns of filter. Sub-folders whose name contains
    // one of the "|"-separated fragments of excluded (ASCII case ignored) are
    // left out; the folder itself is walked whatever its name. Linked folders
    // are followed, but never into a folder that holds the one being walked
    // or one already walked.
    // 1 when walked completely, 0 when the stop flag cut it short.
    int32_t WalkFolder(const CWString& folder, const CWString& filter, int32_t recurse, const CWString& excluded);
    // Reports the loose files as they are (no filter, no stop test), then walks
    // each folder in order. 1 when every folder was walked, 0 when stopped.
    int32_t WalkInputs(const rg_WenBenShuZuLei& files, const rg_WenBenShuZuLei& folders, const CWString& filter,
        int32_t recurse, const CWString& excluded);
    // The handler's result; 0 when nothing is bound.
    int32_t FireFolderFilesFound(const FolderEntries& files, const CWString& folder);

    // Nonzero: the walk enters no further folder. Its owner sets and clears it.
    int32_t StopFlag = 0;
    // Folders, each as RealFolderPath gives it, that the walk never enters
    // from above, nor any folder below them, whatever a link to them is
    // called: where a run puts what it writes, which must not come back to it
    // as input. One that holds a given folder is no bar to walking that one.
    // Its owner sets and clears them.
    std::vector<CWString> ClosedFolders;
    // The places of the files its owner placed itself: the walk never
    // reports a file there, nor a link that leads to one. Its owner sets
    // and clears it.
    const RealPlaces* OwnPlaces = nullptr;
    FolderFilesEvent FolderFilesFound;

    // While a folder's files are reported: where that folder really lies
    // (every link on the way followed), which the walk knows already.
    // Empty for loose files.
    const CWString& RealFolderOfListing() const { return m_listedRealFolder; }

    FRAME_FIELDS(StopFlag)

private:
    // Folders already entered in this walk, by their resolved path.
    using VisitedFolders = std::unordered_set<CWString>;

    int32_t WalkGivenFolder(const CWString& folder, const CWString& filter, int32_t recurse, const CWString& excluded,
        VisitedFolders& visited);
    int32_t WalkTree(const CWString& folder, const CWString& resolvedFolder, const CWString& filter, int32_t recurse,
        const CWString& excluded, VisitedFolders& visited);
    // Whether a sub-folder leads somewhere new; it is then recorded as entered.
    bool EnterOnce(const CWString& resolvedSubFolder, const CWString& resolvedFolder, VisitedFolders& visited) const;

    // The closed folders that bar the walk of the given folder being walked.
    std::vector<CWString> m_barring;
    CWString m_listedRealFolder;
};
