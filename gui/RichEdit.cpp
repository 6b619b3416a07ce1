/*
 * Backs a rich edit control with a QPlainTextEdit that exists only once the window is made. Until
 * then, the control's own text and read-only flag stand in, and the selection and clipboard calls
 * return 0, return false or do nothing. The kept text has CR LF breaks and the box has LF. Signals
 * from the box update the kept text and the undo state, and fire the content and selection events.
 */
#include "gui/RichEdit.h"

#include "gui/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Qt's plain text turns no-break spaces into spaces, which would change a
// user's text behind an edit; the raw text keeps them. Its paragraph and line
// separators are the line breaks the user typed.
QString DocumentLines(const QPlainTextEdit& box)
{
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

}

QWidget* rg_ChaoJiBianJiKuang::MakeWidget(QWidget* parent)
{
    m_box = new QPlainTextEdit(parent);
    m_box->setReadOnly(m_readOnly);
    // Raised around setPlainText so that the textChanged it emits is not taken for a user edit and
    // fires no ContentChanged.
    m_settingText = true;
    m_box->setPlainText(ToQtLines(m_text));
    m_settingText = false;
    // Dropped files go to the owner, not into the text.
    m_box->viewport()->setAcceptDrops(false);
    // Each handler captures the shared flag by value and acts only while it reads true.
    const std::shared_ptr<bool> alive = AliveFlag();
    QObject::connect(m_box, &QPlainTextEdit::textChanged, [this, alive] {
        if (*alive)
            TakeUserText();
    });
    QObject::connect(m_box, &QPlainTextEdit::selectionChanged, [this, alive] {
        if (*alive)
            SelectionChanged.Fire(*this);
    });
    QObject::connect(m_box, &QPlainTextEdit::undoAvailable, [this, alive](bool available) {
        if (*alive)
            m_canUndo = available;
    });
    return m_box;
}

QWidget* rg_ChaoJiBianJiKuang::InputWidget() const
{
    // Once the box exists, input goes through its viewport, the child that receives the mouse and
    // drop events.
    return m_box ? m_box->viewport() : Widget();
}

void rg_ChaoJiBianJiKuang::SetText(const CWString& text)
{
    m_text = text;
    if (!m_box)
        return;
    m_settingText = true;
    m_box->setPlainText(ToQtLines(text));
    m_settingText = false;
}

void rg_ChaoJiBianJiKuang::TakeUserText()
{
    if (m_settingText)
        return;
    // After each user edit the kept text becomes the box's text with LF turned into CR LF.
    m_text = FromQtLines(DocumentLines(*m_box));
    ContentChanged.Fire(*this);
}

CWString rg_ChaoJiBianJiKuang::TextAsShown() const
{
    return m_box ? FromQtLines(DocumentLines(*m_box)) : m_text;
}

void rg_ChaoJiBianJiKuang::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_box)
        m_box->setReadOnly(readOnly);
}

int32_t rg_ChaoJiBianJiKuang::SelectionStart() const
{
    return m_box ? m_box->textCursor().selectionStart() : 0;
}

int32_t rg_ChaoJiBianJiKuang::SelectionEnd() const
{
    return m_box ? m_box->textCursor().selectionEnd() : 0;
}

void rg_ChaoJiBianJiKuang::SetSelection(int32_t start, int32_t end)
{
    if (!m_box)
        return;
    QTextCursor cursor = m_box->textCursor();
    // Positions count units of the box's LF text, where a line break is one unit, not the two of
    // the kept text. With 10 units, SetSelection(3, -1) selects 3 to 10 and SetSelection(-2, 50)
    // selects 0 to 10.
    const int32_t length = static_cast<int32_t>(m_box->toPlainText().size());
    cursor.setPosition(std::clamp(start, 0, length));
    cursor.setPosition(end < 0 ? length : std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    m_box->setTextCursor(cursor);
}

bool rg_ChaoJiBianJiKuang::CanUndo() const
{
    return m_box && m_canUndo;
}

bool rg_ChaoJiBianJiKuang::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return m_box && !m_readOnly && data != nullptr && data->hasText() && !data->text().isEmpty();
}

void rg_ChaoJiBianJiKuang::Undo()
{
    if (m_box)
        m_box->undo();
}

void rg_ChaoJiBianJiKuang::Cut()
{
    if (m_box)
        m_box->cut();
}

void rg_ChaoJiBianJiKuang::Copy()
{
    if (m_box)
        m_box->copy();
}

void rg_ChaoJiBianJiKuang::Paste()
{
    if (m_box)
        m_box->paste();
}

void rg_ChaoJiBianJiKuang::ClearSelection()
{
    // The cursor copy edits the box's document directly, bypassing the widget's read-only setting,
    // so a read-only box is checked for here.
    if (m_box && !m_readOnly)
        m_box->textCursor().removeSelectedText();
}

void rg_ChaoJiBianJiKuang::SelectAll()
{
    if (m_box)
        m_box->selectAll();
}
