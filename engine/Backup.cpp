#include "engine/Backup.h"

#include "engine/RunContext.h"
#include "engine/OutputPaths.h"
#include "platform/FileSystem.h"
#include "text/PathFunctions.h"

namespace {

// Far more backups of one name than a folder ever holds; the search ends there.
constexpr int32_t kMaxBackupNumber = 100000;

}

bool MoveToBackup(const CWString& file, const CWString& backupPath)
{
    if (!CreateDirectoryPath(GetPathDirectory(backupPath)))
        return false;
    for (int32_t number = 1; number <= kMaxBackupNumber; ++number) {
        CWString target = number == 1 ? backupPath : NumberedPath(backupPath, number);
        switch (MoveFileTo(file, target)) {
        case MoveResult::Moved:
            return true;
        case MoveResult::TargetExists:
            continue;
        case MoveResult::Failed:
            return false;
        }
    }
    return false;
}

void RunContext::BackUpInput(const CWString& file)
{
    // A backup that fails leaves the input in its place, where the user finds it.
    if (Options().IsChecked(Option::DeleteOriginals))
        (void)MoveToBackup(file, MirroredPath(m_state.progress.BaseFolder, file, kBackupFolder));
}
