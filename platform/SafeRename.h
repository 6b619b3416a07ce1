#pragma once

#include "platform/CWString.h"

#include <filesystem>

// Renames without ever replacing what exists at the target (an empty folder,
// or a file for a link): RENAME_NOREPLACE, or where the file system lacks it
// a check of the target just before a plain rename. False when nothing moved.
[[nodiscard]] bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// A name a folder may be given in place: not empty, not "." or "..", without
// a separator or a control character, so the folder stays in its parent.
bool IsPlainEntryName(const CWString& name);

// Renames the folder (a trailing separator ignored) to `newName` within the
// same parent; false, with nothing changed, for a name that is not plain or
// a target that exists.
[[nodiscard]] bool RenameEntryInPlace(const CWString& path, const CWString& newName);
