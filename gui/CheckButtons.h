#pragma once

#include "gui/WinControl.h"
#include "services/ControlBinding.h"

class QAbstractButton;

// What the standard check box and radio button share: a caption, a check
// state kept in the object, and a click event for the user's clicks only.
class CheckButtonBase : public CWinControl, public CheckButtonBinding {
public:
    // CheckButtonBinding: setting the state in code reports no click.
    CWString KeyCaption() const override { return GetCaption(); }
    bool HasWindow() const override { return CWinControl::HasWindow(); }
    bool IsChecked() const override { return m_checked; }
    void SetChecked(bool checked) override;

    // The user clicked the button; the state has changed already.
    EventSlot<CWinControl> Clicked;

protected:
    void ApplyCaption() override;
    // Wires a new button to the object's state.
    QWidget* Adopt(QAbstractButton* button);
    // The user's click, after Qt has toggled the button.
    virtual void OnUserClick(bool checked);

private:
    bool m_checked = false;
};

// The standard check box.
class rg_check_box : public CheckButtonBase {
protected:
    QWidget* MakeWidget(QWidget* parent) override;
};

// The standard radio button. It is not exclusive by itself: setting it in
// code changes only this button; a user's click checks it and unchecks the
// radio buttons beside it (the same parent).
class rg_radio_box : public CheckButtonBase {
protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void OnUserClick(bool checked) override;
};
