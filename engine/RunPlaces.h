#pragma once

#include "platform/CWString.h"
#include "platform/FolderEntries.h"
#include "platform/RealFolders.h"
#include "platform/RealPlaces.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

// The places a run takes and the places of its inputs. No output, backup or
// batch start of a run can land on another output of it or on one of its
// inputs, read or still to come, whatever links lie on the way: places are
// told apart by the folders they really lie in, not by the text of their
// paths, and the places of the inputs are known before anything is placed.
// What the run placed is never its input: a walk leaves out what lies at
// the run's own places, which the run keeps for its claims anyway, so that
// nothing more is kept for each file it placed.
class RunPlaces {
public:
    // Where the inputs of the run lie, told before anything is placed: the
    // folders it walks (with every folder below them when `withSubFolders`)
    // and the files it was given. Below `baseFolder` lie the run's result
    // and backup folders, which the walk never enters from above: what lies
    // in them is no input, unless a folder given lies there itself.
    void ClaimInputPlaces(const std::vector<CWString>& files, const std::vector<CWString>& folders,
        bool withSubFolders, const CWString& baseFolder);
    // The real result and backup folders of the run's base folder, closed to its walk.
    const std::vector<CWString>& ClosedFolders() const { return m_closedFolders; }
    // Inputs of the run, known before any output of them is placed; a link
    // among them holds the place of the file it leads to.
    void AddInputs(const FolderEntries& files);
    // The folder a walk lists really lies at `real`: no look is needed again.
    void NoteRealFolder(const CWString& folder, const CWString& real) { m_realFolders.Note(folder, real); }

    // A path that no output of this run has taken yet and that is none of
    // its inputs: the path itself, or a numbered variant of it. The path is
    // then taken. So no output, backup or batch start can touch an input.
    CWString ClaimOutputPath(const CWString& path);
    // A taken path that the run no longer uses is free again.
    void ReleaseOutputPath(const CWString& path);
    // A place the run filled by other means than a claim (a backup), taken
    // for the rest of the run.
    void TakePlace(const CWString& path);
    // Whether an output or a backup of this run holds the path.
    [[nodiscard]] bool IsOwn(const CWString& path);
    // Every place an output or a backup of this run holds, placed or still
    // to be placed: what lies there is the run's own, never its input.
    const RealPlaces& OwnPlaces() const { return m_ownPlaces; }

    // The folder as it really lies, looked up once a run: a split of a
    // million parts asks for one folder a million times.
    const CWString& RealFolder(const CWString& folder) { return m_realFolders.Of(folder); }
    // Whether the real folder is one where inputs of the run lie.
    [[nodiscard]] bool IsInputPlace(const CWString& realFolder);

private:
    // Where the path really lies, as the place sets hold it.
    CWString PlaceOf(const CWString& path);
    [[nodiscard]] bool LiesInInputTree(const CWString& realFolder);
    // A link among the inputs holds the place of the file it leads to.
    void ClaimLinkTarget(const CWString& path);
    [[nodiscard]] bool IsTaken(const CWString& path);

    // Where the outputs and backups of this run lie.
    RealPlaces m_ownPlaces;
    // The real folders that hold inputs of the run: every name in them may
    // be an input, read or still to come, and none is taken by an output.
    std::unordered_set<CWString> m_inputFolders;
    // The same with every folder below them, but for the closed folders.
    std::unordered_set<CWString> m_inputTrees;
    std::vector<CWString> m_closedFolders;
    // Whether a real folder lies in an input tree, found once.
    std::unordered_map<CWString, bool> m_inInputTree;
    // The files that links among the inputs lead to.
    RealPlaces m_linkTargets;
    RealFolders m_realFolders;
};
