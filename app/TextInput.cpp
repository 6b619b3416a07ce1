#include "app/TextInput.h"

#include "platform/Host.h"
#include "platform/gui/QtText.h"
#include "platform/gui/WindowHelpers.h"

#include <QInputDialog>

#include <utility>

namespace {

constexpr char16_t kDefaultCaption[] = u"请输入";

// A plain multi-line dialog of the toolkit.
bool EditInDialog(CWString& text, const TextInputRequest& request)
{
    const CWString caption = request.caption.IsEmpty() ? CWString(kDefaultCaption) : request.caption;
    if (request.readOnly) {
        ShowMessageBox(text, caption, MessageStyle::IconInformation);
        return false;
    }
    bool confirmed = false;
    // The dialog edits LF lines; the option keeps CR LF.
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString edited = QInputDialog::getMultiLineText(MainWindowPointer(), ToQString(caption),
        ToQString(request.prompt), shown, &confirmed);
    if (confirmed)
        text = FromQString(edited.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    return confirmed;
}

TextInputFunction& Current()
{
    static TextInputFunction function = EditInDialog;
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
