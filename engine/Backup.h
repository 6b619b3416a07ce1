#pragma once

#include "platform/CWString.h"

// The backup step of both modes: an input leaves its place only for a
// backup that exists in full, and a backup never takes the place of another
// one, from this run or an earlier one: a taken name gets the next free
// numbered one ("a (2).txt"), as outputs within a run do. False when the
// input stays where it was.
[[nodiscard]] bool MoveToBackup(const CWString& file, const CWString& backupPath);
