#pragma once

#include "gui/WinControl.h"
#include "services/ControlBinding.h"

class QLineEdit;
class QPlainTextEdit;

// The standard edit box, one line or several. Its text keeps CR LF line
// breaks; only the Qt widget sees LF, so text set in code comes back exactly
// as it was set until the user edits it.
class rg_edit_box : public CWinControl, public EditBoxBinding {
public:
    // Set before Create.
    void SetMultiline(bool multiline) { m_multiline = multiline; }
    bool IsMultiline() const { return m_multiline; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    void SetBackColor(uint32_t colour);

    // EditBoxBinding: the box is named by the text it was created with.
    CWString KeyCaption() const override { return m_createdText; }
    CWString Text() const override { return m_text; }
    void SetText(const CWString& text) override;

    // Fired when the user changes the text.
    EventSlot<CWinControl> ContentChanged;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void ApplyCaption() override { }

private:
    void ShowText();
    void TakeUserText(const QString& text);
    void ApplyBackColour(QWidget* widget) const;

    CWString m_text;
    CWString m_createdText;
    bool m_createdOnce = false;
    bool m_multiline = false;
    bool m_readOnly = false;
    bool m_settingText = false;
    int64_t m_backColour = -1;
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_lines;
};
