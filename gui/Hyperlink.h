#pragma once

#include "gui/WinControl.h"

// A hyperlink: the caption shown as a link. A click fires Clicked; unless
// the handler returns nonzero, the address is then opened through the host.
class rg_ChaoJiLianJieKuang : public CWinControl {
public:
    void SetUrl(const CWString& url) { m_url = url; }
    const CWString& Url() const { return m_url; }
    // The colour of the link text (COLORREF); the desktop's link colour until set.
    void SetLinkColour(uint32_t colour);

    EventSlot<CWinControl> Clicked;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void ApplyCaption() override;

private:
    void OnActivated();

    CWString m_url;
    int64_t m_linkColour = -1;
};
