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

bool MoveToBackup(const CWString& file, const CWString& backupPath)
{
    if (!CreateDirectoryPath(GetPathDirectory(backupPath)))
        return false;
    return ClaimFirstFreePath(backupPath, PathNumbering::BeforeExtension, kMaxBackupNumber,
        [&file](const CWString& target) { return ClaimOfMove(MoveFileTo(file, target)); })
        .has_value();
}

void RunContext::BackUpInput(const CWString& file)
{
    if (!Options().IsChecked(Option::DeleteOriginals))
        return;
    const CWString backup = MirroredPath(m_state.progress.BaseFolder, file, kBackupFolder);
    // A backup folder that a link leads back to the inputs would only rename
    // the input beside itself, for the next run to take again: it stays as
    // it is, and the user learns why.
    const CWString backupFolder = GetPathDirectory(backup);
    if (IsInputFolder(backupFolder)) {
        const bool ownFolder = RealFolderPath(backupFolder) == RealFolderPath(GetPathDirectory(file));
        m_inputsNotBackedUp.Note(file, ownFolder ? u"备份位置就是它所在的文件夹" : u"备份位置是本次运行的输入文件夹");
        return;
    }
    // A backup that fails leaves the input in its place, where the user finds it.
    if (!MoveToBackup(file, backup))
        m_inputsNotBackedUp.Note(file, SystemErrorText(LastSystemError()));
}
