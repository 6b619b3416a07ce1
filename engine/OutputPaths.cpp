#include "engine/OutputPaths.h"

#include "platform/FileSystem.h"
#include "text/FileNameText.h"
#include "text/PathFunctions.h"

#include <ranges>
#include <string>
#include <string_view>

namespace {

CWString WithoutTrailingSeparators(CWString folder)
{
    while (folder.Length() > 1 && folder.EndsWith(std::u16string_view(&kPathSeparator, 1)))
        folder.Remove(folder.Length() - 1, 1);
    return folder;
}

// Whether the path lies below the folder, compared as whole path components.
bool IsBelowFolder(const CWString& folder, const CWString& path)
{
    CWString base = WithoutTrailingSeparators(folder);
    if (base.IsEmpty() || !path.StartsWith(base))
        return false;
    if (base == CWString(u"/"))
        return path.Length() > 1;
    return path.Length() > base.Length() + 1 && path[base.Length()] == kPathSeparator;
}

// The part of the path below the folder, without a leading separator.
CWString RelativePart(const CWString& folder, const CWString& path)
{
    CWString base = WithoutTrailingSeparators(folder);
    if (base == CWString(u"/"))
        return path.Mid(1);
    return path.Mid(base.Length() + 1);
}

// The mirrored path, none of whose names is hidden: an input dropped from a
// hidden folder must not put its results and backup where the user does not
// look.
CWString WithVisibleNames(const CWString& relative)
{
    CWString visible;
    for (const auto range : std::views::split(relative.Units(), kPathSeparator)) {
        if (!visible.IsEmpty())
            visible += kPathSeparator;
        visible += VisibleName(CWString(std::u16string(range.begin(), range.end())));
    }
    return visible;
}

}

CWString MirroredPath(const CWString& baseFolder, const CWString& path, std::u16string_view resultFolder)
{
    CWString root = AddTrailingBackslash(WithoutTrailingSeparators(baseFolder)) + resultFolder;
    CWString relative = IsBelowFolder(baseFolder, path) ? RelativePart(baseFolder, path) : path;
    while (relative.StartsWith(std::u16string_view(&kPathSeparator, 1)))
        relative.Remove(0, 1);
    return root + u"/" + WithVisibleNames(relative);
}

CWString SafePathComponent(const CWString& text)
{
    CWString safe = ToSafeFileName(text);
    return safe.IsEmpty() ? CWString(u"_") : safe;
}

CWString VisibleName(const CWString& name)
{
    std::u16string visible = name.Units();
    DropLeadingDots(visible);
    return visible.empty() ? CWString(u"_") : CWString(std::move(visible));
}
