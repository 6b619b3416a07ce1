#pragma once

#include "gui/WinControl.h"

#include <QPointer>

#include <utility>

class QPlainTextEdit;

// The multi-line edit box with the edit commands of a context menu. Plain
// text only; its text keeps CR LF line breaks as the edit box does. Files
// dropped on it arrive through FilesDropped once SetAcceptFiles is on.
class rg_ChaoJiBianJiKuang : public CWinControl {
public:
    const CWString& GetText() const { return m_text; }
    // Hands the stored text over and keeps none: for an owner done with the
    // box, spared a copy of a large text.
    CWString TakeText() { return std::exchange(m_text, CWString()); }
    void SetText(const CWString& text);
    // The text as the window gives it back after an edit: a lone CR or LF
    // there is a CR LF here. The stored text while there is no window.
    CWString TextAsShown() const;
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }

    // Start and end of the selection, in UTF-16 units of the Qt text; 0, 0 without a window.
    int32_t SelectionStart() const;
    int32_t SelectionEnd() const;
    void SetSelection(int32_t start, int32_t end);
    bool CanUndo() const;
    // Whether the clipboard holds text the box could take.
    bool CanPaste() const;
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    // Deletes the selection.
    void ClearSelection();
    void SelectAll();

    // The user changed the text.
    EventSlot<CWinControl> ContentChanged;
    EventSlot<CWinControl> SelectionChanged;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    QWidget* InputWidget() const override;
    void ApplyCaption() override { }

private:
    void TakeUserText();

    CWString m_text;
    bool m_readOnly = false;
    bool m_settingText = false;
    bool m_canUndo = false;
    QPointer<QPlainTextEdit> m_box;
};
