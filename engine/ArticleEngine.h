#pragma once

#include "engine/AggregationBatch.h"
#include "engine/EngineOptions.h"
#include "engine/FileSplitter.h"
#include "engine/RunContext.h"
#include "engine/RunState.h"
#include "platform/Arrays.h"
#include "platform/CWString.h"
#include "platform/Event.h"
#include "services/DirectoryWalk.h"

#include <cstdint>
#include <optional>

// The two start buttons; each starts a run of its mode and stops it again.
enum class StartButton { Aggregate, Split };

// One run of the article engine, from the press of a start button to its
// summary: it saves the settings, prepares the lists the run needs, takes the
// inputs (dropped, chosen or walked) and hands each file to the aggregation
// batch, the keyword grouping or the file splitter. The run state and the
// context all of them share live here; the option controls are the caller's
// (the main window's, or memory in tests), read live through EngineOptions.
// Runs execute on the UI thread and pump pending messages between units of
// work, so a second press of the active start button arrives inside a run
// and sets the stop flag.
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
    void AggregateOneFile(const CWString& file, int32_t count, int32_t index, const CWString& keyword)
    {
        m_aggregation.AggregateOneFile(file, count, index, keyword);
    }
    // Ends the open aggregation batch, if any, with the articles it has.
    void FinishOpenBatch() { m_aggregation.FinishOpenBatch(); }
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
    // The splitter of the run, for the size of the blocks it reads.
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
    // The batch under way as the run ends: dropped when the run was stopped.
    void EndOpenBatch();

    // The window that owns the run is closing: the run ends at its next stop
    // check and asks nothing more.
    bool m_ownerClosing = false;

    EngineOptions& m_options;
    RunState m_state;
    RunProgress& m_progress = m_state.progress;
    RunEncodings& m_encodings = m_state.encodings;
    RunTitles& m_titles = m_state.titles;
    RunNavigation& m_navigation = m_state.navigation;
    RunKeywords& m_keywords = m_state.keywords;
    RunContext m_context { m_options, m_state };
    AggregationBatch m_aggregation { m_context };
    FileSplitter m_splitter { m_context };
    StartButton m_mode = StartButton::Split;
    CEventTarget m_events;
    // The start button of the run in progress, if any.
    std::optional<StartButton> m_activeRun;
    // The items of the drop in progress.
    rg_WenBenShuZuLei m_droppedFiles;
    rg_WenBenShuZuLei m_droppedFolders;
};
