/*
 * Wraps either a QLineEdit or a QPlainTextEdit, chosen by m_multiline when the window is made, and
 * keeps m_text as the stored copy of the text. Code sets the text into the widget with
 * m_settingText raised, so the widget's change signal is not taken for a user edit; user edits
 * reach TakeUserText, which stores the text and fires ContentChanged.
 */
#include "gui/EditBox.h"

#include "gui/ColourRef.h"
#include "gui/QtText.h"

#include <QLineEdit>
#include <QPlainTextEdit>

QWidget* rg_edit_box::MakeWidget(QWidget* parent)
{
    // Only the first creation records the caption key; a window made again keeps the original key.
    if (!m_createdOnce) {
        m_createdOnce = true;
        m_createdText = m_text;
    }
    m_line = nullptr;
    m_lines = nullptr;
    QWidget* widget = nullptr;
    if (m_multiline) {
        m_lines = new QPlainTextEdit(parent);
        m_lines->setReadOnly(m_readOnly);
        // textChanged also fires when code sets the text, which is why m_settingText exists; the
        // alive flag drops signals that arrive after the box is gone.
        QObject::connect(m_lines, &QPlainTextEdit::textChanged, [this, alive = AliveFlag(), box = m_lines.data()] {
            if (*alive)
                TakeUserText(box->toPlainText());
        });
        widget = m_lines;
    } else {
        m_line = new QLineEdit(parent);
        m_line->setReadOnly(m_readOnly);
        QObject::connect(m_line, &QLineEdit::textEdited, [this, alive = AliveFlag()](const QString& text) {
            if (*alive)
                TakeUserText(text);
        });
        widget = m_line;
    }
    m_settingText = true;
    m_multiline ? m_lines->setPlainText(ToQtLines(m_text)) : m_line->setText(ToQtLines(m_text));
    m_settingText = false;
    ApplyBackColour(widget);
    return widget;
}

void rg_edit_box::SetText(const CWString& text)
{
    m_text = text;
    if (HasWindow())
        ShowText();
}

void rg_edit_box::ShowText()
{
    m_settingText = true;
    if (m_lines)
        m_lines->setPlainText(ToQtLines(m_text));
    else if (m_line)
        m_line->setText(ToQtLines(m_text));
    m_settingText = false;
}

void rg_edit_box::TakeUserText(const QString& text)
{
    if (m_settingText)
        return;
    m_text = FromQtLines(text);
    ContentChanged.Fire(*this);
}

void rg_edit_box::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (!HasWindow())
        return;
    if (m_lines)
        m_lines->setReadOnly(readOnly);
    else if (m_line)
        m_line->setReadOnly(readOnly);
}

void rg_edit_box::SetBackColor(uint32_t colour)
{
    m_backColour = colour;
    if (HasWindow())
        ApplyBackColour(Widget());
}

void rg_edit_box::ApplyBackColour(QWidget* widget) const
{
    // m_backColour starts at -1, meaning no colour was set, and the widget then keeps its own
    // palette; a set colour comes from a uint32_t and is never negative.
    if (m_backColour < 0)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, ColourFromRef(static_cast<uint32_t>(m_backColour)));
    widget->setPalette(palette);
}
