#pragma once

#include <QAccessibleTextInterface>

#include <functional>

// A text the tools can read and not change, with no caret and no selection:
// the text on a combo box's face, read as Qt's combo box is read.
class AccessibleLookText : public QAccessibleTextInterface {
public:
    explicit AccessibleLookText(std::function<QString()> source);

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    std::function<QString()> m_source;
};
