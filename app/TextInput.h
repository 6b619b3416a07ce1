#pragma once

#include "platform/CWString.h"

#include <functional>

// What the main window asks of the box in which the user edits a
// text-valued option: the prompt above the text, the caption (empty: the
// box's own), and whether the text is only shown.
struct TextInputRequest {
    CWString prompt;
    CWString caption;
    bool readOnly = false;
};

// Edits the text in place; true when the user confirmed (the text then
// holds the edit), false when cancelled (the text is unchanged).
using TextInputFunction = std::function<bool(CWString& text, const TextInputRequest& request)>;

bool EditTextInBox(CWString& text, const TextInputRequest& request);

// Puts another box in charge for the lifetime of this object (tests script it).
class ScopedTextInput {
public:
    explicit ScopedTextInput(TextInputFunction function);
    ~ScopedTextInput();
    ScopedTextInput(const ScopedTextInput&) = delete;
    ScopedTextInput& operator=(const ScopedTextInput&) = delete;

private:
    TextInputFunction m_previous;
};
