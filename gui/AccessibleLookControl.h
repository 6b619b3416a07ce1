#pragma once

#include "gui/AccessibleLookText.h"

#include <QAccessibleWidget>

// What the tools see of a window with a published look: the control it
// looks like. A combo box holds the list of its rows and, when it takes
// typing, the window typed into, as Qt's own combo box does: the windows it
// draws its face and list with are no items of a combo box. A button holds
// nothing, as Qt's own: the surface it draws on would be a nameless object
// inside it.
class AccessibleLookControl : public QAccessibleWidget {
public:
    explicit AccessibleLookControl(QWidget* widget);
    ~AccessibleLookControl() override;

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Makes the tools ask for this interface for every window with a look.
    static void InstallFactoryOnce();

private:
    bool IsComboBox() const;
    QAccessibleInterface* ItemList() const;
    QAccessibleInterface* TypingWindow() const;

    AccessibleLookText m_faceText;
    // The list, made when first asked for and kept by Qt under this id.
    mutable QAccessible::Id m_itemList = 0;
};
