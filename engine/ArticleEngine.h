#pragma once

#include "engine/EngineOptions.h"
#include "engine/FileSplitter.h"
#include "engine/RunContext.h"
#include "engine/RunState.h"
#include "platform/Arrays.h"
#include "platform/BlockReader.h"
#include "platform/BoxedInt.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/Event.h"
#include "platform/FileReadWrite.h"
#include "platform/Maps.h"
#include "platform/UninitializedVector.h"
#include "services/DirectoryWalk.h"
#include "services/TimeMeasurement.h"
#include "text/Pinyin.h"
#include "text/Random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <vector>

class StagedFile;

// The two start buttons; each starts a run of its mode and stops it again.
enum class StartButton { Aggregate, Split };

// The article engine: the state of one run and the runs themselves. The main
// window derives from it and supplies the option controls, which also save the settings;
// everything else here works headless, on real folders. Runs execute on the
// UI thread and pump pending messages between units of work, so a second
// press of the active start button arrives inside a run and sets the stop flag.
class ArticleEngine {
public:
    explicit ArticleEngine(EngineOptions& options);
    virtual ~ArticleEngine() = default;
    ArticleEngine(const ArticleEngine&) = delete;
    ArticleEngine& operator=(const ArticleEngine&) = delete;

    // Run driver. Files and folders are the dropped items (both empty for a click).
    void StartOrStopRun(const rg_WenBenShuZuLei& files, const rg_WenBenShuZuLei& folders, StartButton button);
    // The start button of the run in progress; nothing between runs.
    std::optional<StartButton> ActiveRun() const { return m_activeRun; }
    // Asks the run in progress to stop after its current file, without the
    // summary at its end: the window that owns the run is closing.
    void StopWithoutSummary();
    // One dropped item of a drop onto a start button; the last one starts the run.
    int32_t OnFilesDropped(StartButton target, int32_t count, int32_t index, const CWString& path);
    // The per-file loop over one folder's files (keyword: the keyword stage's group).
    int32_t ProcessFileList(const FolderEntries& files, const CWString& folder, const CWString& keyword);

    // Adds one article to the current aggregation batch.
    void AggregateOneFile(const CWString& file, int32_t count, int32_t index, const CWString& keyword);
    // Ends the open aggregation batch, if any, with the articles it has: the
    // batch end of a full batch, so that a stopped run leaves a finished file.
    void FinishOpenBatch();
    // Files one input under the first keyword found in its name or text.
    void GroupFileByKeyword(const CWString& file);
    // Cuts one file into parts.
    void SplitOneFile(const CWString& source, int32_t fileCount, int32_t fileIndex)
    {
        m_splitter.SplitOneFile(source, fileCount, fileIndex);
    }

    // The run state, kept between the steps of a run; not saved with the settings.
    RunState& State() { return m_state; }
    const RunState& State() const { return m_state; }
    // Whether the file lists of the run go to the aggregation or to the splitting;
    // a run sets it from its start button, a headless caller with SetMode.
    bool IsAggregateRun() const { return m_mode == StartButton::Aggregate; }
    void SetMode(StartButton mode) { m_mode = mode; }
    // The walk over the run's input folders; it hands each folder's files to ProcessFileList.
    rg_TavenorBianLiZiMuLuLei Walk;
    FileSplitter& Splitter() { return m_splitter; }

protected:
    EngineOptions& Options() const { return m_options; }

private:
    // Steps of the run driver.
    void RequestStop(StartButton button);
    void PrepareRun(StartButton button);
    void PrepareTitles(Option mainTitles, Option subTitles, Option buttonOption, const CWString& running);
    void PrepareKeywords(Option buttonOption, const CWString& running);
    // False when the user cancelled the choice of inputs.
    bool CollectInputs(const rg_WenBenShuZuLei& files, const rg_WenBenShuZuLei& folders, StartButton button);
    // False when the user declined to aggregate the groups (no summary then).
    bool AggregateKeywordGroups();
    void EndRun(StartButton button, bool summary);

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
    void CompleteTitle(Option mode, const CWString& name);
    CWString ArticleLabel(const CWString& file) const;
    // Aggregation batches: opening, reading and writing one article, the batch end.
    bool OpenBatch(const CWString& file, int32_t count, int32_t index, const CWString& keyword);
    CWString ProvisionalPath(const CWString& file, const CWString& keyword) const;
    int32_t DrawBatchSize(int32_t count, int32_t index) const;
    CWString DecodeArticle(CWString& name, bool& markFound, CWString& sentence);
    bool ArticlePassesThrough() const;
    // The article's bytes after their mark, when they pass unchanged; they
    // lie in a buffer of the engine until the next article is read.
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
    void WritePendingMiddle();
    void WriteToBatch(std::span<const uint8_t> bytes);
    void FlushBatch();
    void FinishBatch(const CWString& outputName);
    // A batch whose file could not be written whole: the file goes, its
    // inputs stay where they are, and the user learns why.
    void DiscardBatch();
    void MarkBatchFailed();
    void MarkBatchFailed(int32_t error);
    void ApplyFinalParagraphCount(const CWString& outputName);
    // Gives the whole batch its visible name: its title, else its provisional
    // name. False when it has neither.
    [[nodiscard]] bool PlaceBatch();
    // The path of the batch's title, taken for this run; nothing when the
    // title gives no name of its own.
    CWString TitledBatchPath();
    // The visible name the batch takes when it has no title; the batch file
    // itself (`OutputPath`) is hidden until the batch is whole.
    CWString m_batchPlace;
    // The output encoding and the path of the batch's latest article, for a batch end.
    CWString m_batchOutputName;
    CWString m_batchLastArticle;
    // False once a write into the batch file failed: the batch is not counted.
    bool m_batchWritten = false;
    UninitializedBytes m_articleBytes;
    // Bytes of the open batch not yet written to its file.
    UninitializedBytes m_batchGathered;
    // Why the first failed write of the batch failed.
    int32_t m_batchError = 0;
    // The inputs of the open batch, each ending with a zero unit; they go to
    // the backup once it is whole. A long list waits in a scratch file.
    SpooledText m_batchInputs;
    // The middle content that goes before the batch's next article.
    CByteBuffer m_pendingMiddle;
    bool m_summarySuppressed = false;

    EngineOptions& m_options;
    RunState m_state;
    RunProgress& m_progress = m_state.progress;
    RunEncodings& m_encodings = m_state.encodings;
    BatchFields& m_batch = m_state.batch;
    RunTitles& m_titles = m_state.titles;
    RunNavigation& m_navigation = m_state.navigation;
    RunKeywords& m_keywords = m_state.keywords;
    RunContext m_context { m_options, m_state };
    FileSplitter m_splitter { m_context };
    StartButton m_mode = StartButton::Split;
    CEventTarget m_events;
    // The start button of the run in progress, if any.
    std::optional<StartButton> m_activeRun;
    // The items of the drop in progress.
    rg_WenBenShuZuLei m_droppedFiles;
    rg_WenBenShuZuLei m_droppedFolders;
};

// The title without a leading "site_" part naming a known site.
CWString StripSitePrefix(const CWString& title);
