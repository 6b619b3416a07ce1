#pragma once

#include "platform/CWString.h"

#include <filesystem>
#include <vector>

// The folders that an output about to be written will make on its way: those
// missing now. Should it give nothing after all, those of them still empty go
// again, so that a failed output leaves the folders as it found them.
class FoldersMadeOnTheWay {
public:
    // Notes which of `folder` and the folders above it, below `base`, do not
    // exist now; forgets what was noted before.
    void Note(const CWString& folder, const CWString& base);
    // Removes the noted folders that are empty now, deepest first; one that
    // holds anything stays, and so do those above it.
    void RemoveEmpty();

private:
    // Deepest first.
    std::vector<std::filesystem::path> m_missing;
};
