#pragma once

#include "engine/LineEndScanner.h"
#include "engine/RunContext.h"
#include "platform/BlockReader.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FoldersMade.h"
#include "platform/PlacedTogether.h"
#include "platform/StagedFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class LineEndGuess;
class SplitDetection;
class SplitPart;
class Utf8PartBounds;
class Utf8Source;

// What a cut by lines knows of its line end before it starts: a guess it
// checks as it reads, the line end itself, or neither (it searches).
struct CutLineEnds {
    LineEndGuess* guess = nullptr;
    std::optional<LineEnds> known;
};

// The split of a run: cuts each of its files into parts by the split options.
// Sources are read in blocks and every part is written as it fills, so
// neither a whole source nor a whole part is ever held. A source's parts wait
// under hidden names and are put in place together once the whole source was
// read, unchanged, and every part written: all of them or none, so a failure
// never takes away what the result folder held. A source that gives no parts
// for a failure stays where it is, and the user learns why at the run's end;
// the others go to the backup when "删除原文件" is checked.
class FileSplitter {
public:
    explicit FileSplitter(RunContext& context)
        : m_context(context), m_progress(context.State().progress), m_encodings(context.State().encodings),
          m_titles(context.State().titles)
    {
    }
    FileSplitter(const FileSplitter&) = delete;
    FileSplitter& operator=(const FileSplitter&) = delete;

    // Cuts one file into parts.
    void SplitOneFile(const CWString& source, int32_t fileCount, int32_t fileIndex);

    // How many bytes of a source a split reads at a time.
    void SetBlockBytes(size_t bytes) { m_blockBytes = bytes; }

private:
    EngineOptions& Options() const { return m_context.Options(); }

    void SplitTextFile(const CWString& source, const CWString& outputPath, int32_t fileCount, int32_t fileIndex);
    // What is known of a text source before its cut: the length of its mark,
    // whether it is clean UTF-8, and, for a cut that starts before its
    // encoding is known, the detection that the cut settles as it reads.
    struct SplitSource {
        int32_t markLength = 0;
        bool clean = false;
        SplitDetection* detection = nullptr;
    };
    bool SplitDetecting(const CWString& source, BlockReader& reader, const CWString& outputPath, int32_t fileCount,
        int32_t fileIndex);
    [[nodiscard]] bool PartsMayWaitForPlacing() const;
    [[nodiscard]] bool PartNamingDrawsNumbers() const;
    void SplitText(const CWString& source, BlockReader& reader, const CWString& encoding, const SplitSource& known,
        const CWString& outputPath, int32_t fileCount, int32_t fileIndex);
    // One cut of the text.
    void CutOnce(BlockReader& reader, const CWString& encoding, const SplitSource& known, const CutLineEnds& lines,
        const CWString& outputPath, int32_t fileCount, int32_t fileIndex);
    // A UTF-8 text cut by number of parts: the length of its mark, the
    // encoding its parts are written in, and the detection its cut settles.
    struct Utf8Parts {
        size_t markLength = 0;
        CWString written;
        SplitDetection* detection = nullptr;
    };
    void CutUtf8IntoParts(const Utf8Source& source, BlockReader& reader, SplitPart& part, const Utf8Parts& text,
        const CWString& outputPath, int32_t fileCount, int32_t fileIndex);
    // How many parts, of how many units each but the last.
    struct EvenParts {
        uint64_t count = 0;
        uint64_t per = 0;
    };
    void CopyUtf8Parts(const BlockReader& reader, const Utf8PartBounds& bounds, EvenParts parts, const Utf8Parts& text,
        const CWString& outputPath, int32_t fileCount, int32_t fileIndex);
    [[nodiscard]] CWString WrittenEncoding(const CWString& encoding) const;
    [[nodiscard]] bool KeepsUtf8(const CWString& encoding) const;
    [[nodiscard]] bool GuessesLineEnds() const;
    void SplitRawFile(const CWString& source, const CWString& outputPath, int32_t fileCount, int32_t fileIndex);
    // Names a complete part and sets it to wait for the others; false when
    // the cut is to stop: its source could not be read, a part could not be
    // written, its folder cannot be made, or the run was stopped.
    [[nodiscard]] bool CommitPart(StagedFile& file, const CWString& text, int32_t partNumber, bool raw,
        const CWString& outputPath, int32_t fileCount, int32_t fileIndex);
    // The title of a part by the naming mode; `text` is null for raw bytes.
    CWString PartTitle(const CWString* text, int32_t partNumber, const CWString& outputPath);
    CWString CustomPartTitle();
    // The folder of a source's parts, and the path of a part with this title, taken for this run.
    CWString PartFolder(const CWString& outputPath) const;
    CWString ClaimPartPath(const CWString& title, const CWString& outputPath);
    // Counts a written part and shows the count; the window stays responsive.
    void FinishPart(bool written, int32_t fileCount, int32_t fileIndex);
    // Keeps the first part that could not be written, and why.
    void NotePartFailure(const CWString& path, int32_t error);
    // Tells why a complete part could not be set to wait (`path` is its
    // claimed path): its source, its folder, or its own writing failed.
    void NoteUnstagedPart(const StagedFile& file, const CWString& path, const CWString& outputPath);
    // Keeps the first reason why the source could not be read.
    void NoteReadFailure(std::optional<ReadFailure> failure);
    // Once the cut has read the source to its end: whether it is still what was read.
    void CheckSourceKept(const BlockReader& reader, const CWString& source);
    [[nodiscard]] bool RunStopped() const { return m_progress.StopRequested == 1; }
    // Puts the source's parts in place and backs it up, or, after a
    // failure or a stop, drops them all and tells why it stays.
    void FinishSource(const CWString& source);
    void DropStagedParts();


    RunContext& m_context;
    RunProgress& m_progress;
    RunEncodings& m_encodings;
    RunTitles& m_titles;
    size_t m_blockBytes = BlockReader::kDefaultBlockBytes;
    // The first part of the file being split that could not be written, and why.
    struct PartFailure {
        CWString path;
        int32_t error = 0;
    };
    std::optional<PartFailure> m_partFailure;
    // Why the file being split could not be read to its end, if it could not.
    std::optional<ReadFailure> m_readFailure;
    // Whether the folder of its parts could not be made.
    bool m_partFolderBlocked = false;
    // Whether the source's path named nothing once it was read: it was
    // read whole, but there is nothing left to back up.
    bool m_sourceGone = false;
    // Its complete parts, waiting to be put in place together, and the
    // folders they made, which go again with them.
    FilesPlacedTogether m_staged;
    FoldersMadeOnTheWay m_partFolders;
};
