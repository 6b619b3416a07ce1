#pragma once

#include "engine/EngineOptions.h"
#include "engine/OutputsNotRestored.h"
#include "engine/RunPlaces.h"
#include "engine/RunState.h"
#include "platform/CWString.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The reason given for a source that ended before the size it had when its
// reading began: it was cut short by someone else while it was being read.
inline constexpr std::u16string_view kSourceShrankText = u"文件在读取期间变短了";
// The reason given for a source that someone wrote anew, or replaced, while
// it was being read: its parts could join pieces of two versions.
inline constexpr std::u16string_view kSourceChangedText = u"文件在读取期间被改动了";

// Inputs that one message at the end of a run names: the first few, each
// with its reason, and how many in all. A dying disk fails thousands, and
// one box each would bury the window.
class InputsToName {
public:
    // `count` inputs under one entry: a batch whose list of inputs was lost
    // still stays as that many inputs, not as one.
    void Note(const CWString& path, const CWString& reason, int32_t count = 1);
    bool IsEmpty() const { return m_count == 0; }
    // What a message says of one input, or of several (after their count).
    struct Wording {
        std::u16string_view headOfOne;
        std::u16string_view tailOfOne;
        std::u16string_view headOfMany;
        std::u16string_view tailOfMany;
    };
    // The only input with its reason, or the count and the named inputs, one a line.
    CWString Message(const Wording& wording) const;
    // Shows the message, if any input was noted, and forgets them.
    void Tell(const Wording& wording);
    void Clear();

private:
    struct Named {
        CWString path;
        CWString reason;
    };
    std::vector<Named> m_named;
    int32_t m_count = 0;
    // How many of the counted inputs the named entries stand for.
    int32_t m_namedCount = 0;
};

// What every unit of a run shares: the option controls, read at the moment
// of use, the run state, and the places the run has taken. The user learns
// at the run's end of every input whose output could not be written.
class RunContext {
public:
    RunContext(EngineOptions& options, RunState& state) : m_options(options), m_state(state) { }
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    EngineOptions& Options() const { return m_options; }
    RunState& State() const { return m_state; }
    RunPlaces& Places() { return m_places; }
    const RunPlaces& Places() const { return m_places; }

    // A new run: no path is taken yet and no failure was reported.
    void BeginRun();

    // An input whose output could not be written whole: nothing of that
    // output was placed, so what the result folder held stays, and so does
    // the input. `output` is where it was to go; `error` is the system's.
    // `count` inputs when `input` stands for several.
    void NoteInputNotWritten(const CWString& input, const CWString& output, int32_t error, int32_t count = 1);
    // An earlier output that the failed placing of an input's outputs could
    // not give back what it held: that is kept at `keptAt`, which the user
    // learns with the inputs not written, in place of "nothing changed".
    void NoteEarlierOutputNotRestored(const CWString& output, const CWString& keptAt, int32_t error)
    {
        m_outputsNotRestored.Note(output, keptAt, error);
    }
    // Tells the user, in one message, which inputs gave no output for a
    // failed write; a full disk fails every input after the first, and each
    // of them must be named. Nothing when every output was written.
    void ReportInputsNotWritten();
    // The window that owns the run is closing: of all that a run's end
    // tells, only what it changed after all must still be told, as the
    // settings that could not be saved are (a box, or a line on the error
    // stream when an end signal closes the program); the rest is forgotten.
    void ReportAtClose();
    // Moves the input into the backup folder when "删除原文件" is checked.
    // One that cannot be moved stays in place, done: a later run would take
    // it again, so the user learns of it at the run's end.
    void BackUpInput(const CWString& file);
    // Tells the user, in one message, which done inputs could not be moved
    // to the backup; nothing when all could.
    void ReportBackupFailures();

    // A whole batch that could not take the name its title gave (`title`,
    // refused for `error`) and took the free name `placed` instead, so that
    // it replaced no file: the user learns of it at the run's end, or would
    // look for it under its title.
    void NoteTitleNotTaken(const CWString& title, int32_t error, const CWString& placed);
    // Tells the user, in one message, which batches took another name than
    // their title; nothing when every batch took its own.
    void ReportTitlesNotTaken();

    // An input that could not be read to its end: it gave the run nothing,
    // so it stays where it is, and the user learns of it at the run's end.
    // The reason is in the user's words (SystemErrorText of the error, or
    // kSourceShrankText for a source that ended before its size).
    void NoteUnreadableInput(const CWString& path, const CWString& reason);
    // Tells the user, in one message, which inputs of the run could not be
    // read; a dying disk fails many, and one box each would bury the window.
    // Nothing when every input was read.
    void ReportUnreadableInputs();
    // A failure that every later input would meet (a result folder that
    // cannot be made, a middle file that cannot be read): the user learns of
    // it once, in `message`, and the run stops as at the stop button.
    void StopForFailure(const CWString& message);
    // A result folder that cannot be made fails every output below it.
    void StopForBlockedResultFolder(const CWString& folder, int32_t error);
    // Whether the run was stopped for a failure: it ends with no summary,
    // whose count and offer to open the result folder would mislead.
    bool StoppedForFailure() const { return m_stoppedForFailure; }

private:
    void ReportOutputsNotRestored();

    EngineOptions& m_options;
    RunState& m_state;
    RunPlaces m_places;
    // Inputs of the run that are still in place for a reason the user must know.
    InputsToName m_unreadableInputs;
    InputsToName m_inputsNotWritten;
    OutputsNotRestored m_outputsNotRestored;
    InputsToName m_inputsNotBackedUp;
    // Batches placed under another name than their title's.
    InputsToName m_titlesNotTaken;
    bool m_stoppedForFailure = false;
};
