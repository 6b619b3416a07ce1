/*
 * Finds a free target path by trying the path and then numbered variants through a caller-supplied
 * claim callback. The search stops at the first candidate claimed, at the first failed attempt, or
 * at the last number. NumberedPath builds each candidate: number 1 leaves the path unchanged, and
 * higher numbers go either at the end or before the extension. ClaimOfMove maps a non-replacing
 * move result to the claim outcome the search expects.
 */
#include "services/NumberedPaths.h"

#include "text/PathFunctions.h"

namespace {

CWString NumberedBeforeExtension(const CWString& path, int32_t number)
{
    CWString folder = GetPathDirectory(path);
    CWString name = GetPathFileName(path);
    // Requiring dot > 0 keeps a leading dot from counting as an extension: ".cfg" numbered 2
    // becomes ".cfg (2)", while "a/b.txt" becomes "a/b (2).txt".
    int32_t dot = name.FindLast(u".");
    CWString suffix = u" (" + CWString::FromInt(number) + u")";
    CWString numbered = dot > 0 ? name.Left(dot) + suffix + name.Mid(dot) : name + suffix;
    // A bare file name has no folder, so no separator is put in front of it.
    return folder.IsEmpty() ? numbered : folder + u"/" + numbered;
}

CWString NumberedPath(const CWString& path, int32_t number, PathNumbering numbering)
{
    if (number == 1)
        return path;
    // AtEnd appends the digits directly: "a/b.bak" with 3 gives "a/b.bak3".
    if (numbering == PathNumbering::AtEnd)
        return path + CWString::FromInt(number);
    return NumberedBeforeExtension(path, number);
}

}

PathClaim ClaimOfMove(MoveResult result)
{
    switch (result) {
    case MoveResult::Moved:
        return PathClaim::Claimed;
    case MoveResult::TargetExists:
        return PathClaim::Taken;
    case MoveResult::Failed:
        break;
    }
    // Failed, and any value outside the named cases, end the search.
    return PathClaim::Failed;
}

std::optional<CWString> ClaimFirstFreePath(const CWString& path, PathNumbering numbering, int32_t lastNumber,
    const std::function<PathClaim(const CWString&)>& claim)
{
    for (int32_t number = 1;; ++number) {
        CWString candidate = NumberedPath(path, number, numbering);
        const PathClaim result = claim(candidate);
        if (result == PathClaim::Claimed)
            return candidate;
        // The last number ends the search before the count could run over.
        if (result == PathClaim::Failed || number >= lastNumber)
            return std::nullopt;
    }
}
