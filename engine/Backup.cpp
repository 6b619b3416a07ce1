#include "engine/Backup.h"

#include "engine/RunContext.h"
#include "engine/OutputPaths.h"
#include "platform/FileSystem.h"
#include "services/NumberedPaths.h"
#include "text/PathFunctions.h"

namespace {

// Far more backups of one name than a folder ever holds; the search ends there.
constexpr int32_t kMaxBackupNumber = 100000;

}

std::optional<CWString> MoveToBackup(
    const CWString& file, const CWString& backupPath, const std::function<bool(const CWString&)>& isTaken)
{
    if (!CreateDirectoryPath(GetPathDirectory(backupPath)))
        return std::nullopt;
    return ClaimFirstFreePath(backupPath, PathNumbering::BeforeExtension, kMaxBackupNumber,
        [&](const CWString& target) {
            return isTaken(target) ? PathClaim::Taken : ClaimOfMove(MoveFileTo(file, target));
        });
}

void RunContext::BackUpInput(const CWString& file)
{
    if (!Options().IsChecked(Option::DeleteOriginals))
        return;
    const CWString backup = MirroredPath(m_state.progress.BaseFolder, file, kBackupFolder);
    // A backup folder that a link leads back to the inputs would only rename
    // the input beside itself, for the next run to take again: it stays as
    // it is, and the user learns why.
    const CWString& backupFolder = m_places.RealFolder(GetPathDirectory(backup));
    if (m_places.IsInputPlace(backupFolder)) {
        const bool ownFolder = backupFolder == m_places.RealFolder(GetPathDirectory(file));
        m_inputsNotBackedUp.Note(file, ownFolder ? u"备份位置就是它所在的文件夹" : u"备份位置是本次运行的输入文件夹");
        return;
    }
    // An output of this run that is still to be placed keeps its name too.
    const std::optional<CWString> placed
        = MoveToBackup(file, backup, [this](const CWString& target) { return m_places.IsOwn(target); });
    // A backup that fails leaves the input in its place, where the user finds it.
    if (!placed) {
        m_inputsNotBackedUp.Note(file, SystemErrorText(LastSystemError()));
        return;
    }
    // A later output of the run does not replace it, nor does its walk take it.
    m_places.TakePlace(*placed);
}
