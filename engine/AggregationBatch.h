#pragma once

#include "engine/RunContext.h"
#include "engine/SpooledText.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FoldersMade.h"
#include "platform/UninitializedVector.h"

#include <cstdint>
#include <optional>
#include <span>

// The aggregation of a run: joins its articles into batches, each written
// under a hidden name and given its visible name (its title) only once it is
// whole, with its titles, navigation block and middle content. A batch that
// could not be written whole is removed and keeps its inputs; the inputs of a
// whole one go to the backup when "删除原文件" is checked. An input that cannot
// be read to its end gives a batch nothing and stays where it is.
class AggregationBatch {
public:
    explicit AggregationBatch(RunContext& context)
        : m_context(context), m_progress(context.State().progress), m_encodings(context.State().encodings),
          m_batch(context.State().batch), m_titles(context.State().titles),
          m_navigation(context.State().navigation)
    {
    }
    AggregationBatch(const AggregationBatch&) = delete;
    AggregationBatch& operator=(const AggregationBatch&) = delete;

    // A new run: no batch is under way, and no failure was reported.
    void BeginRun();
    // Checked as an aggregation run starts, before its first batch: a middle
    // file that cannot be read stops the run with one message, before
    // anything is written.
    void CheckMiddleFile();
    // Adds one article to the current batch, starting one when none is under
    // way. An input that cannot be read takes its place in the batch's drawn
    // size but adds nothing to it, so later batches stay as they would be.
    void AggregateOneFile(const CWString& file, int32_t count, int32_t index, const CWString& keyword);
    // Ends the open batch, if any, with the articles it has: the batch end of
    // a full batch, so that nothing of a later run is appended to it.
    void FinishOpenBatch();
    // Drops the open batch, if any, as a stopped run ends: it is cut short of
    // the articles it was drawn to hold, so it replaces nothing, is not
    // counted, and its inputs stay where they are, named at the run's end
    // only when a write of the batch had failed.
    void DropOpenBatch();

private:
    EngineOptions& Options() const { return m_context.Options(); }

    // Title and navigation steps of an aggregation batch.
    void ApplyTitleStep(const CWString& file, const CWString& keyword, const CWString& sentence);
    void InsertArticleHeadings(CWString& text, const CWString& file);
    void WriteNavigationBlock(const CWString& outputName);
    void InsertNavigationBlock(const CWString& front, const CWString& outputName);

    // Titles: the checked title mode, a main and a sub title joined by the
    // title format, the first title of a batch and its later completion, and
    // the label of an article in the navigation block and its first line.
    std::optional<Option> CheckedTitleMode() const;
    CWString CombineTitle(const CWString& main, const CWString& sub) const;
    void StartTitle(Option mode, const CWString& name, const CWString& folder, const CWString& sentence);
    void TitleFromLastArticleRead();
    void CompleteTitle(Option mode, const CWString& name);
    CWString ArticleLabel(const CWString& file) const;
    // Aggregation batches: starting one (its size and title article drawn),
    // opening its file with its first article that was read, writing one
    // article, the batch end.
    void StartBatch(int32_t count, int32_t index);
    bool OpenBatch(const CWString& file, const CWString& keyword);
    void ReportOpenFailure(const CWString& path, int32_t error);
    void AddArticle(const CWString& file, const CWString& keyword);
    bool IsLastInputOfBatch() const;
    void EndBatch();
    CWString ProvisionalPath(const CWString& file, const CWString& keyword) const;
    int32_t DrawBatchSize(int32_t count, int32_t index) const;
    CWString DecodeArticle(CWString& name, bool& markFound, CWString& sentence);
    bool ArticlePassesThrough() const;
    // The article's bytes after their mark, when they pass unchanged; they
    // lie in a buffer of the batch until the next article is read.
    std::span<const uint8_t> ArticleBytes() const;
    bool PassesUnchangedUtf8(CWString& name, bool& markFound, std::span<const uint8_t>& bytes) const;
    void TransformArticle(CWString& text);
    void WriteArticleText(CWString& text, const CWString& file, CWString& outputName, bool markFound);
    void WriteArticleUnchanged(std::span<const uint8_t> bytes, bool markFound);
    void ReleaseLargeArticleRoom();
    void WriteArticleBytes();
    // The middle content after an article that is not the batch's last one
    // waits until the next article comes, so that a batch closed early never
    // ends with it.
    void KeepMiddleFileUnlessLast();
    // Stops the run, once, for a middle file that cannot be read.
    void StopForMiddleFile(const CWString& path, int32_t error);
    void WritePendingMiddle();
    void WriteToBatch(std::span<const uint8_t> bytes);
    void FlushBatch();
    void FinishBatch(const CWString& outputName);
    // A batch whose file could not be written whole: the file goes, its
    // inputs stay where they are, and the user learns why at the run's end.
    // `titled` is the path its title took, if any.
    void DiscardBatch(const CWString& titled);
    // Names the inputs of a discarded batch, or how many they are when
    // their list cannot be read back.
    void NoteInputsNotWritten(const CWString& intended);
    // The hidden file of a batch that is not placed goes, and so do the
    // folders only that batch made.
    void RemoveBatchFile();
    void MarkBatchFailed();
    void MarkBatchFailed(int32_t error);
    void ApplyFinalParagraphCount(const CWString& outputName);
    // Gives the whole batch its visible name: the path its title took
    // (`titled`, if any), else its provisional name. False when it has neither.
    [[nodiscard]] bool PlaceBatch(const CWString& titled);
    // Moves the whole batch to the first name, from its provisional one on,
    // that neither the run nor the folder holds; nothing when it cannot move.
    [[nodiscard]] std::optional<CWString> PlaceUnderFreeName();
    // Takes the path for the batch when no other output or input of the run holds it.
    [[nodiscard]] bool TakeForBatch(const CWString& path);
    // The path of the batch's title, taken for this run; nothing when the
    // title gives no name of its own.
    CWString TitledBatchPath();
    // A batch is under way from its first input to the one that fills its
    // drawn size, whether or not any of them could be read; its articles
    // (BatchArticleIndex) are the inputs that were read.
    bool m_batchStarted = false;
    int32_t m_batchInputsTaken = 0;
    // Whether this run has said that a batch file could not be opened.
    bool m_openFailureReported = false;
    // The visible name the batch takes when it has no title; the batch file
    // itself (`OutputPath`) is hidden until the batch is whole.
    CWString m_batchPlace;
    // The name that place was asked for, before a taken one was numbered.
    CWString m_batchAsked;
    // The output encoding and the path of the batch's latest article, for a batch end.
    CWString m_batchOutputName;
    CWString m_batchLastArticle;
    // The sentence drawn from the batch's latest article while it had no
    // title, for a title that only that article can give.
    CWString m_batchLastSentence;
    // Whether the article that names the batch ("某个文件名") was read: the
    // title is taken once, from it.
    bool m_titleArticleRead = false;
    // False once a write into the batch file failed: the batch is not counted.
    bool m_batchWritten = false;
    UninitializedBytes m_articleBytes;
    // Bytes of the open batch not yet written to its file.
    UninitializedBytes m_batchGathered;
    // Why the first failed write of the batch failed.
    int32_t m_batchError = 0;
    // The inputs of the open batch, each ending with a zero unit; they go to
    // the backup once it is whole, or are named to the user when it could
    // not be written. A long list waits in a scratch file.
    SpooledText m_batchInputs;
    // The middle content that goes before the batch's next article.
    CByteBuffer m_pendingMiddle;
    // The folders the open batch made, which go again with a batch that fails.
    FoldersMadeOnTheWay m_batchFolders;

    RunContext& m_context;
    RunProgress& m_progress;
    RunEncodings& m_encodings;
    BatchFields& m_batch;
    RunTitles& m_titles;
    RunNavigation& m_navigation;
};

// The title without a leading "site_" part naming a known site.
CWString StripSitePrefix(const CWString& title);
