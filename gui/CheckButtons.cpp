/*
 * Wraps Qt check boxes and radio buttons, keeping the check state in the object so it exists
 * before the widget does. Code sets the state through SetChecked with the widget's signals
 * blocked, while the user's clicked signal reaches OnUserClick, which updates the state and fires
 * Clicked. The radio button turns off Qt's auto-exclusivity and unchecks its siblings itself.
 */
#include "gui/CheckButtons.h"

#include "gui/AccessibleStandardControls.h"
#include "gui/QtText.h"

#include <QCheckBox>
#include <QRadioButton>

void CheckButtonBase::SetChecked(bool checked)
{
    m_checked = checked;
    if (CWinControl::HasWindow()) {
        // Blocks toggled and the widget's other signals while code sets the state.
        QSignalBlocker quiet(Widget());
        static_cast<QAbstractButton*>(Widget())->setChecked(checked);
    }
}

void CheckButtonBase::ApplyCaption()
{
    static_cast<QAbstractButton*>(Widget())->setText(ToQString(GetCaption()));
}

QWidget* CheckButtonBase::Adopt(QAbstractButton* button)
{
    // A new button starts with the state stored before it existed.
    button->setChecked(m_checked);
    QObject::connect(button, &QAbstractButton::clicked, [this, alive = AliveFlag()](bool checked) {
        // The flag is checked before calling into this object, so a click after it is gone is
        // ignored.
        if (*alive)
            OnUserClick(checked);
    });
    return button;
}

void CheckButtonBase::OnUserClick(bool checked)
{
    m_checked = checked;
    Clicked.Fire(*this);
}

QWidget* rg_check_box::MakeWidget(QWidget* parent)
{
    return Adopt(new QCheckBox(parent));
}

QWidget* rg_radio_box::MakeWidget(QWidget* parent)
{
    AccessibleStandardControls::InstallFactoryOnce();
    auto* button = new QRadioButton(parent);
    // Auto-exclusivity off stops Qt from unchecking siblings; OnUserClick does that instead.
    button->setAutoExclusive(false);
    return Adopt(button);
}

void rg_radio_box::OnUserClick(bool)
{
    // A click on a checked radio button leaves it checked.
    SetChecked(true);
    // Siblings are the parent's children; only rg_radio_box siblings are unchecked.
    if (Parent() != nullptr)
        for (CWinControl* sibling : Parent()->Children())
            if (auto* radio = dynamic_cast<rg_radio_box*>(sibling); radio != nullptr && radio != this)
                radio->SetChecked(false);
    // Clicked fires with true even when Qt had just unchecked the button.
    CheckButtonBase::OnUserClick(true);
}
