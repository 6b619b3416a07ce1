#pragma once

#include "platform/CWString.h"

#include <functional>
#include <optional>

// The backup step of both modes: an input leaves its place only for a
// backup that exists in full, and a backup never takes the place of another
// file, from this run or an earlier one, nor a place `isTaken` says the run
// holds: such a name gets the next free numbered one ("a (2).txt"), as
// outputs within a run do. Where the input went, or nothing when it stayed
// where it was.
[[nodiscard]] std::optional<CWString> MoveToBackup(
    const CWString& file, const CWString& backupPath, const std::function<bool(const CWString&)>& isTaken);
