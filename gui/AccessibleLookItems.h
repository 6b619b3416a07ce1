#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

#include <vector>

// The rows of a combo box's list as the tools see them: a list inside the
// box whose items are named by the rows, the selected row selected, as in
// Qt's own combo box. Neither list nor item has a window of its own: both
// read the look stored on the box's window.
class AccessibleItemList : public QAccessibleInterface {
public:
    explicit AccessibleItemList(QWidget* box);
    ~AccessibleItemList() override;

    bool isValid() const override { return !m_box.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override;

    // Null once the box is gone.
    QWidget* Box() const { return m_box; }

private:
    QPointer<QWidget> m_box;
    // Made when the tools first ask for them, and kept by Qt under these ids.
    mutable std::vector<QAccessible::Id> m_items;
};
