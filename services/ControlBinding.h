#pragma once

#include "platform/CWString.h"

#include <cstdint>

// What the settings binder needs of a window control, one interface per kind
// of control. The window controls implement them over their own state; the
// binder keeps a control's settings key by the address of its interface.
class ControlBinding {
public:
    // The text that names the control in the settings when it is bound
    // without a key: the text an edit box was created with (not its current
    // content), the window text of a check box or radio button, the caption
    // that a combo box or one of the maker's buttons shows.
    virtual CWString KeyCaption() const = 0;

    virtual ~ControlBinding() = default;
};

// A platform edit box: its current text.
class EditBoxBinding : public ControlBinding {
public:
    virtual CWString Text() const = 0;
    virtual void SetText(const CWString& text) = 0;
};

// The maker's combo box.
class ComboBoxBinding : public ControlBinding {
public:
    // Greater than 0 in colour mode, where the items are colours.
    virtual int32_t ColourMode() const = 0;
    // The selected index; -1 when it is negative or past the last item.
    virtual int32_t GetSelectedIndex() const = 0;
    // Selects the item, or nothing (and shows an empty text) for an index out of range.
    virtual void SetSelectedIndex(int32_t index) = 0;
    virtual int32_t GetColourValue() const = 0;
    virtual void SetColourValue(int32_t colour) = 0;
};

// A platform check box or radio button.
class CheckButtonBinding : public ControlBinding {
public:
    virtual bool HasWindow() const = 0;
    virtual bool IsChecked() const = 0;
    // Sets the check state alone: no click is reported, and for a radio button
    // the other buttons of its group keep their state.
    virtual void SetChecked(bool checked) = 0;
};

// The maker's check mark.
class CheckMarkBinding : public ControlBinding {
public:
    virtual bool IsChecked() const = 0;
    // Sets the state alone: no event fires and nothing is painted.
    virtual void SetChecked(bool checked) = 0;
    virtual void Redraw() = 0;
};

// The maker's button: its data text, a free text apart from its caption.
class DataButtonBinding : public ControlBinding {
public:
    virtual CWString DataText() const = 0;
    // Replaces the data text without painting the button.
    virtual void SetDataText(const CWString& text) = 0;
};
