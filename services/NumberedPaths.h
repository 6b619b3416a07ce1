#pragma once

#include "platform/CWString.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

// Where a file goes when its own name is taken: the path itself first, then
// the same path numbered 2, 3 and on, never over something already there.

// Where the number goes; the numbering itself always starts at 2.
enum class PathNumbering {
    // " (n)" before the extension of the file name: "a/b.txt", "a/b (2).txt".
    BeforeExtension,
    // The bare number after the whole path: "a/b.bak", "a/b.bak2".
    AtEnd,
};

// What trying one path gave: it is now the caller's, something holds it
// already (the next number is tried), or the attempt failed for good.
enum class PathClaim { Claimed, Taken, Failed };

// A move or a creation that never replaces anything, read as a claim of its target.
[[nodiscard]] PathClaim ClaimOfMove(MoveResult result);

// For a search that only memory bounds.
inline constexpr int32_t kNoLastNumber = std::numeric_limits<int32_t>::max();

// Tries the path, then its numbered forms up to `lastNumber` (at least 1:
// the path itself is always tried), until `claim` claims one: that path;
// nothing when an attempt failed or every number up to the last was taken.
// Claiming as the test (creating or moving the file there, say) leaves no
// moment in which another writer could take the path.
[[nodiscard]] std::optional<CWString> ClaimFirstFreePath(const CWString& path, PathNumbering numbering,
    int32_t lastNumber, const std::function<PathClaim(const CWString&)>& claim);
