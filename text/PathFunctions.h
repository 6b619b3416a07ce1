#pragma once

#include "platform/CWString.h"

// The parts of a path. The separator is kPathSeparator, and only it: these
// functions never fail, an empty path gives an empty text.

// Without its last character when that is a separator; one separator of two stays.
CWString RemoveTrailingBackslash(CWString path);
// With a separator appended unless it ends in one already (an empty path gives one).
CWString AddTrailingBackslash(CWString path);
// Everything before the last separator; empty when there is none.
CWString GetPathDirectory(const CWString& path);
// Everything after the last separator; the whole path when there is none.
CWString GetPathFileName(const CWString& path);
// The name of the folder that holds the file.
CWString GetParentFolderName(const CWString& path);
// The file name up to its last "."; the whole file name when it has none.
CWString GetPathBaseName(const CWString& path);
// The file name after its last ".", without the dot; empty when it has none.
CWString GetPathExtension(const CWString& path);
