#pragma once

#include "platform/CWString.h"
#include "platform/StagedFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Complete files that wait under hidden names to be put in place together:
// all of them, or none. Until then their targets hold what they held; a
// target that held a file keeps it under a hidden name while the others are
// placed, and gets it back should one of them fail; where a failing disk
// refuses that too, the hidden name keeps it and is reported, never removed.
// So a run that fails part-way never takes away what an earlier one left,
// and placing costs renames only, never copies. A split may leave a million
// parts waiting: each costs a few dozen bytes here.
class FilesPlacedTogether {
public:
    FilesPlacedTogether() = default;
    ~FilesPlacedTogether() { Drop(); }
    FilesPlacedTogether(const FilesPlacedTogether&) = delete;
    FilesPlacedTogether& operator=(const FilesPlacedTogether&) = delete;

    // Takes over the complete file, to go to `target`. False, with the file
    // dropped and its fault kept by it, when it could not be written whole.
    [[nodiscard]] bool Add(StagedFile& file, const CWString& target);
    size_t Count() const { return m_waiting.size(); }
    CWString Target(size_t index) const { return PathFromNative(TargetPath(m_waiting[index])); }

    // Puts every file in place, each replacing what its target held (a link
    // at a target's own name goes like a file, and what it links to stays as
    // it is), and forgets them. False when one of them could not take its
    // place: every target then holds what it held before, save those that
    // TargetsNotPutBack names, and the files still wait, to be dropped.
    [[nodiscard]] bool PlaceAll();
    // After a failed PlaceAll: the target that refused its file, and why.
    const CWString& FailedTarget() const { return m_failedTarget; }
    int Error() const { return m_error; }
    // A target that could not be given back what it held: that stays under
    // a hidden name, which nothing here ever removes, and the target holds
    // nothing of the failed placing.
    struct NotPutBack {
        CWString target;
        CWString keptAt;
        int error = 0;
    };
    // After a failed PlaceAll: each target that could not be put back.
    const std::vector<NotPutBack>& TargetsNotPutBack() const { return m_notPutBack; }

    // Removes every waiting file; no target is touched, and nothing that
    // holds what a target held.
    void Drop();

private:
    // Where what a target held waits while the files are placed.
    enum class Held : uint8_t {
        // The target held nothing, or nothing is placed yet.
        Nothing,
        // Under the file's own hidden name: the two swapped names.
        Exchanged,
        // Under a hidden name of its own, on a file system that cannot swap.
        SetAside,
        // Under the file's own hidden name, for good: it could not be put
        // back, and that name is the only place it is left.
        Kept,
    };
    struct Waiting {
        // Relative to its folder where it lies there, as a rule; else whole.
        std::string target;
        uint32_t folder = 0;
        // The numbers of the hidden names of the file and, while placing,
        // of what its target held where it was set aside.
        uint32_t temporary = 0;
        uint32_t setAside = 0;
        Held held = Held::Nothing;
    };
    uint32_t FolderIndex(const std::filesystem::path& folder);
    std::filesystem::path TargetPath(const Waiting& waiting) const;
    std::filesystem::path TemporaryPath(const Waiting& waiting) const;
    [[nodiscard]] bool PlaceOne(Waiting& waiting);
    void Undo(size_t placed);
    void UndoOne(Waiting& waiting);
    // Moves what the target held from where it waits back to the target;
    // false, with it noted in m_notPutBack, when it cannot be moved.
    [[nodiscard]] bool PutBack(const std::filesystem::path& holder, const std::filesystem::path& target);

    // The folders the files wait in: one, as a rule.
    std::vector<std::filesystem::path> m_folders;
    std::vector<Waiting> m_waiting;
    CWString m_failedTarget;
    int m_error = 0;
    std::vector<NotPutBack> m_notPutBack;
};
