#pragma once

#include "platform/CWString.h"

#include <QMessageBox>

#include <cstdint>
#include <memory>

// A message box of the style (MessageStyle: buttons and icon) over the owner,
// its text shown as plain text. The first button is the default, as users of
// the program expect from every box it shows.
std::unique_ptr<QMessageBox> MakeMessageBox(const CWString& text, const CWString& caption, uint32_t style,
    QWidget* owner);

// The MessageAnswer of the button that closed the box; a box closed without a
// button (Escape, the window's close) answers as its cancelling button would:
// Cancel, No for a yes/no box, OK for a box with one button.
int32_t AnswerOf(const QMessageBox& box, uint32_t style);
