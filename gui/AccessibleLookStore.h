#pragma once

#include "gui/AccessibleLook.h"

#include <QAccessible>
#include <QString>
#include <QStringList>

// Where a published look lives: on its window, so that every interface the
// tools get for the window (Qt makes one and keeps it) reads the current look.
namespace AccessibleLookStore {

// What storing a look changed.
struct Changes {
    // The window had no look before: nothing is announced for it.
    bool first = false;
    // The checked and disabled flags that changed.
    QAccessible::State state;
    bool value = false;
    bool selection = false;
    int32_t previousSelected = -1;
};

Changes Store(QWidget& widget, const AccessibleLook& look);
void StoreRows(QWidget& widget, const std::vector<CWString>& rows);

bool HasLook(const QWidget& widget);
AccessibleRole Role(const QWidget& widget);
bool Checked(const QWidget& widget);
bool Disabled(const QWidget& widget);
QString Value(const QWidget& widget);
QStringList Items(const QWidget& widget);
int32_t Selected(const QWidget& widget);
// The window typed into, among the window's own children; null for none.
QWidget* Typing(const QWidget& widget);

}
