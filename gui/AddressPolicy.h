#pragma once

#include "platform/CWString.h"

#include <QUrl>

#include <optional>

// What may be opened from the program: an http or https address, or a folder
// that exists. A file, a program, another scheme ("javascript:", "file:") or
// a missing folder is never handed to the desktop.
std::optional<QUrl> OpenableUrl(const CWString& address);

// The message after an address could not be opened; it names where the copied
// address should be pasted: the browser for an address with a scheme, the
// file manager ("我的电脑") for anything else.
CWString OpenFailureMessage(const CWString& address);
