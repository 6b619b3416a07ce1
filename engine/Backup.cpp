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
    // A backup that fails leaves the input in its place, where the user finds it.
    if (Options().IsChecked(Option::DeleteOriginals)
        && !MoveToBackup(file, MirroredPath(m_state.progress.BaseFolder, file, kBackupFolder)))
        m_inputsNotBackedUp.Note(file, SystemErrorText(LastSystemError()));
}
