/*
 * Keeps one replaceable text-input function in a function-local static. EditTextInBox calls it,
 * and ScopedTextInput swaps a new one in and restores the previous one when destroyed, so nested
 * scopes unwind in reverse order.
 */
#include "app/TextInput.h"

#include "components/InputBox.h"

#include <utility>

namespace {

// The program's input box: a read-only showing has no result to fill.
bool EditInInputBox(CWString& text, const TextInputRequest& request)
{
    // A read-only showing passes no result and always reports false.
    if (request.readOnly) {
        ShowInputBox(text, request.prompt, request.caption, nullptr);
        return false;
    }
    // The edit goes into a copy, so text changes only when the box returns 1.
    CWString result = text;
    if (ShowInputBox(text, request.prompt, request.caption, &result) != 1)
        return false;
    text = result;
    return true;
}

TextInputFunction& Current()
{
    // Starts as the program's input box on first use.
    static TextInputFunction function = EditInInputBox;
    return function;
}

}

bool EditTextInBox(CWString& text, const TextInputRequest& request)
{
    return Current()(text, request);
}

ScopedTextInput::ScopedTextInput(TextInputFunction function)
    : m_previous(std::exchange(Current(), std::move(function)))
{
}

ScopedTextInput::~ScopedTextInput()
{
    Current() = std::move(m_previous);
}
