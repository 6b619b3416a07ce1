/*
 * Builds a QMessageBox from a style word, with the button set in ButtonsMask and the icon in the
 * 0xF0 bits, and gives it Chinese button texts. It then maps the button that closed the box back
 * to a MessageAnswer. MakeMessageBox and AnswerOf must get the same style, because the fallback
 * answer is derived from the style and not from the box.
 */
#include "gui/MessageBoxes.h"

#include "platform/Host.h"
#include "gui/QtText.h"

#include <QPushButton>

namespace {

// The buttons of a style, in the order shown; the first is the default.
std::vector<QMessageBox::StandardButton> ButtonsOf(uint32_t style)
{
    switch (style & MessageStyle::ButtonsMask) {
    case MessageStyle::OkCancel: return { QMessageBox::Ok, QMessageBox::Cancel };
    case MessageStyle::YesNoCancel: return { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel };
    case MessageStyle::YesNo: return { QMessageBox::Yes, QMessageBox::No };
    // Any value of the mask not listed gets a single OK button.
    default: return { QMessageBox::Ok };
    }
}

QMessageBox::Icon IconOf(uint32_t style)
{
    switch (style & 0xF0) {
    case MessageStyle::IconError: return QMessageBox::Critical;
    case MessageStyle::IconQuestion: return QMessageBox::Question;
    case MessageStyle::IconWarning: return QMessageBox::Warning;
    case MessageStyle::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The program speaks Chinese whatever the desktop's language.
QString ButtonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return QStringLiteral("确定");
    case QMessageBox::Cancel: return QStringLiteral("取消");
    case QMessageBox::Yes: return QStringLiteral("是(&Y)");
    // Of the buttons ButtonsOf gives, only No is left to reach this case.
    default: return QStringLiteral("否(&N)");
    }
}

int32_t AnswerOfButton(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    // A button with no known answer gives 0, which AnswerOf replaces with the escape answer.
    default: return 0;
    }
}

// What closing the box without a button means.
int32_t EscapeAnswer(uint32_t style)
{
    switch (style & MessageStyle::ButtonsMask) {
    case MessageStyle::OkCancel:
    case MessageStyle::YesNoCancel: return MessageAnswer::Cancel;
    case MessageStyle::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

// Labels only see line feeds; the program's texts break lines with CR LF.
QString DisplayText(const CWString& text)
{
    QString shown = ToQString(text);
    // "a\r\nb" becomes "a\nb"; a lone CR is left as it is.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

}

std::unique_ptr<QMessageBox> MakeMessageBox(const CWString& text, const CWString& caption, uint32_t style,
    QWidget* owner)
{
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(ToQString(caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(DisplayText(text));
    box->setIcon(IconOf(style));
    const auto buttons = ButtonsOf(style);
    for (QMessageBox::StandardButton button : buttons)
        box->addButton(button)->setText(ButtonText(button));
    // The last button is the escape button (Cancel, No for yes/no, OK when alone), which is
    // exactly what EscapeAnswer returns.
    box->setDefaultButton(buttons.front());
    box->setEscapeButton(box->button(buttons.back()));
    return box;
}

int32_t AnswerOf(const QMessageBox& box, uint32_t style)
{
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button, or one without a known answer, the result falls back to the style's
    // escape answer.
    const int32_t answer = clicked ? AnswerOfButton(box.standardButton(clicked)) : 0;
    return answer != 0 ? answer : EscapeAnswer(style);
}
