#pragma once

#include "platform/CWString.h"

#include <cstdint>

// Why a save of the settings file wrote nothing although the settings had changed.
enum class SettingsSaveFailure {
    None,
    // The system refused the write; the error says why.
    WriteFailed,
    // The file was there at the start but could not be read (the error says
    // why): written over, the settings it holds would be lost.
    UnreadableAtStart,
    // The file could be read only in part, and the copy of it that is made
    // before anything replaces it could not be made (the error says why).
    OriginalNotKept,
};

// What a save of the settings file came to: the file it was meant for and,
// when nothing could be written, why. The settings are then lost at the end
// of the program, so the user is told; the texts below say it.
struct SettingsSaveResult {
    CWString path;
    SettingsSaveFailure failure = SettingsSaveFailure::None;
    int32_t error = 0;

    bool Saved() const { return failure == SettingsSaveFailure::None; }
    // Why, in the user's words: the system's reason, or for a refusal of the
    // store's own a sentence that says what it protects.
    CWString Reason() const;
    // For a message box: what is lost, the file and the reason, on lines of their own.
    CWString BoxText() const;
    // The same on one line, for the error stream when nobody is at the window.
    CWString OneLine() const;
};
