#pragma once

#include "platform/CWString.h"
#include "platform/FileReadWrite.h"
#include "platform/FolderEntries.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Sorts the names of a folder as it is read, in groups (the pattern each
// name matched first), in memory that does not grow with the folder: past
// a run of names, the run is sorted and kept in a scratch file, and the runs
// are merged at the end into a listing kept in another. A folder of a
// hundred thousand files so costs the memory of one run. Where the scratch
// folder cannot take a run (a full disk), the names stay in memory, as those
// of a smaller folder do: nothing is lost and nothing fails for it.
class ListingSorter {
public:
    // Names held before a run goes to the scratch file: a few hundred
    // kilobytes, so that a folder of fewer names never touches the disk.
    static constexpr size_t kRunNames = 16384;

    ListingSorter(size_t groups, CWString scratchFolder, size_t runNames = kRunNames);
    ListingSorter(const ListingSorter&) = delete;
    ListingSorter& operator=(const ListingSorter&) = delete;

    void Add(size_t group, std::u16string_view name);
    // All names, those of the first group first, each group in the order of
    // FolderEntries::SortNames. Throws when a run kept in the scratch file
    // cannot be read back: its names are nowhere else.
    FolderEntries Finish();

private:
    struct Run {
        uint64_t begin;
        uint64_t end;
    };
    class Source;
    class RunSource;
    class HeldSource;
    class PageSink;
    class HeldSink;

    void SortHeld();
    // Sorts the names held and writes them to the scratch file as one run;
    // false, and the names still held, when that failed.
    bool SpillRun();
    // Writes the names held, sorted, after the runs before: where the run
    // ends in the scratch file, or nothing when it could not be written.
    std::optional<uint64_t> WriteRun();
    template <class Sink>
    bool Merge(Sink& sink);

    CWString m_scratchFolder;
    size_t m_runNames;
    std::vector<FolderEntries> m_groups;
    size_t m_held = 0;
    rg_WenJianDouXieLei m_runFile;
    uint64_t m_runBytes = 0;
    std::vector<Run> m_runs;
    // A run that could not be written leaves every later name in memory.
    bool m_spillFailed = false;
};
