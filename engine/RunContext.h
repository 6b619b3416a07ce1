#pragma once

#include "engine/EngineOptions.h"
#include "engine/PathHashSet.h"
#include "engine/RunState.h"
#include "platform/CWString.h"
#include "platform/FolderEntries.h"

#include <cstdint>
#include <set>

// What every unit of a run shares: the option controls, read at the moment
// of use, the run state, and the paths the run has taken. No output, backup
// or batch start of a run can land on another output of it or on one of its
// inputs, and the user learns of a failed write once per run.
class RunContext {
public:
    RunContext(EngineOptions& options, RunState& state) : m_options(options), m_state(state) { }
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    EngineOptions& Options() const { return m_options; }
    RunState& State() const { return m_state; }

    // A new run: no path is taken yet and no failure was reported.
    void BeginRun();
    // Inputs of the run, known before any output of them is placed.
    void AddInputs(const FolderEntries& files);

    // A path that no output of this run has taken yet and that is none of
    // its inputs: the path itself, or a numbered variant of it. The path is
    // then taken. So no output, backup or batch start can touch an input.
    CWString ClaimOutputPath(const CWString& path);
    // A taken path that the run no longer uses is free again.
    void ReleaseOutputPath(const CWString& path) { m_outputsOfRun.erase(path); }

    // Tells the user, once per run, which output could not be written and why.
    void ReportWriteFailure(const CWString& path, int32_t error);
    // Moves the input into the backup folder when "删除原文件" is checked.
    void BackUpInput(const CWString& file);

private:
    EngineOptions& m_options;
    RunState& m_state;
    // Paths of the outputs written in this run, and of its inputs so far.
    std::set<CWString> m_outputsOfRun;
    PathHashSet m_inputsOfRun;
    bool m_writeFailureReported = false;
};
