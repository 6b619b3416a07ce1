#pragma once

#include "gui/WinControl.h"

// The standard label: its caption as plain text.
class rg_label13 : public CWinControl {
public:
    void SetTextColour(uint32_t colour);
    // -1 (the default): transparent, the parent shows through.
    void SetBackColour(uint32_t colour);

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void ApplyCaption() override;

private:
    void ApplyColours(QWidget* widget) const;

    uint32_t m_textColour = 0;
    uint32_t m_backColour = 0xFFFFFFFF;
};
