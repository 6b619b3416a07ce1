#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <exception>

// An error of the application start that ends the program: a code and a
// description for the user.
class CAppException : public std::exception {
public:
    CAppException(int32_t code, CWString description) : m_code(code), m_description(std::move(description)) { }

    int32_t Code() const { return m_code; }
    const CWString& Description() const { return m_description; }
    const char* what() const noexcept override { return "application exception"; }

private:
    int32_t m_code;
    CWString m_description;
};

// Shows what escaped (code and description of a CAppException, or that
// something else was thrown) and ends the process with exit code -1.
[[noreturn]] void EndOnUnhandledException(std::exception_ptr error);
// The text of the box for an escaped exception.
CWString UnhandledExceptionText(std::exception_ptr error);
