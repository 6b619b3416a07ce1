#pragma once

#include "platform/CWString.h"
#include "tree/TreeBoxCore.h"

#include <cstdint>

// What the directory tree needs of the tree box it fills beyond its records:
// the selection, scrolling and label-edit operations of the component, and
// the clipboard of its window system. The directory tree box implements it
// over its tree box; tests implement it over a bare TreeBoxCore.
class DirectoryTreeView {
public:
    virtual ~DirectoryTreeView() = default;

    virtual TreeBoxCore& Tree() = 0;
    // First row 0 and scroll position 0, after the tree was emptied.
    virtual void ResetScroll() = 0;
    virtual void Relayout() = 0;
    // Makes the node current (expanding its ancestors and scrolling it into
    // view) and announces it with the pending select reason.
    virtual void SetCurrentIndex(int32_t node) = 0;
    // Announces the node as current with the pending select reason, which
    // is used up.
    virtual void AnnounceCurrent(int32_t node) = 0;
    virtual void EnsureVisible(int32_t node) = 0;
    // Opens the label edit on the node; 1 when it opened.
    virtual int32_t BeginLabelEdit(int32_t node) = 0;
    virtual void FocusTree() = 0;
    virtual CWString ClipboardText() = 0;
    virtual void SetClipboardText(const CWString& text) = 0;
};
