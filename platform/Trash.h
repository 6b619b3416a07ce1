#pragma once

#include "platform/CWString.h"

// Moves a file or folder into the user's trash (the freedesktop trash:
// $XDG_DATA_HOME/Trash, or on another file system that mount's
// ".Trash-<uid>"), with its ".trashinfo" written first under a name no other
// entry holds. Only ever by rename: never a copy, never a permanent delete. A
// link goes as the link. False, with the item where it was, when no trash
// takes it.
[[nodiscard]] bool MoveToTrash(const CWString& path);
