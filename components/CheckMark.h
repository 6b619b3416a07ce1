#pragma once

#include "components/Button.h"

// The owner-drawn check box: the button in check mode with a square mark as
// high as its caption, no visible face or frame, mark and caption at the left.
class rg_TavenorXuanZhongKuang1 : public rg_TavenorAnNiu1, public CheckMarkBinding {
public:
    rg_TavenorXuanZhongKuang1();

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // CheckMarkBinding (and the button's binding): the caption names it.
    CWString KeyCaption() const override { return GetCaption(); }
    bool IsChecked() const override { return rg_TavenorAnNiu1::IsChecked(); }
    void SetChecked(bool checked) override { rg_TavenorAnNiu1::SetChecked(checked); }
    void Redraw() override { rg_TavenorAnNiu1::Redraw(); }
};
