/*
 * Builds the message-box text for an exception that escaped to the top, shows it, and ends the
 * process.
 */
#include "app/AppException.h"

#include "platform/Host.h"

#include <cstdlib>

CWString UnhandledExceptionText(std::exception_ptr error)
{
    try {
        // Rethrowing is how the exception_ptr's type is told apart; each catch returns the text
        // for its case.
        std::rethrow_exception(error);
    } catch (const CAppException& exception) {
        return u"俘获到异常,代码值为: " + CWString::FromInt(exception.Code()) + u", 描述为: " + exception.Description();
    } catch (...) {
        return u"程序在运行时抛出了未被管理的异常";
    }
}

void EndOnUnhandledException(std::exception_ptr error)
{
    ShowMessageBox(UnhandledExceptionText(error), u"运行时异常", MessageStyle::Ok | MessageStyle::IconError);
    // Nothing of the broken state may run on, not even destructors.
    std::_Exit(-1);
}
