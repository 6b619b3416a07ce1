/*
 * Splits paths at their last kPathSeparator, and file names at their last dot.
 */
#include "text/PathFunctions.h"

#include "platform/FileSystem.h"

namespace {

bool EndsWithSeparator(const CWString& path)
{
    return !path.IsEmpty() && path[path.Length() - 1] == kPathSeparator;
}

int32_t LastSeparator(const CWString& path)
{
    return path.FindLast(std::u16string_view(&kPathSeparator, 1));
}

}

CWString RemoveTrailingBackslash(CWString path)
{
    if (EndsWithSeparator(path))
        path.Remove(path.Length() - 1, 1);
    return path;
}

CWString AddTrailingBackslash(CWString path)
{
    if (!EndsWithSeparator(path))
        path.Append(kPathSeparator);
    return path;
}

CWString GetPathDirectory(const CWString& path)
{
    int32_t separator = LastSeparator(path);
    return separator < 0 ? CWString() : path.Left(separator);
}

CWString GetPathFileName(const CWString& path)
{
    // With no separator LastSeparator gives -1, so Mid starts at 0.
    return path.Mid(LastSeparator(path) + 1);
}

CWString GetParentFolderName(const CWString& path)
{
    // For dir1, dir2 and file joined by separators this gives dir2; with no separator, an empty
    // text.
    return GetPathFileName(GetPathDirectory(path));
}

CWString GetPathBaseName(const CWString& path)
{
    CWString name = GetPathFileName(path);
    int32_t dot = name.FindLast(u".");
    return dot < 0 ? name : name.Left(dot);
}

CWString GetPathExtension(const CWString& path)
{
    CWString name = GetPathFileName(path);
    int32_t dot = name.FindLast(u".");
    return dot < 0 ? CWString() : name.Mid(dot + 1);
}
