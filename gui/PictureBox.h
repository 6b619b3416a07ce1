#pragma once

#include "gui/Bitmap.h"
#include "gui/WinControl.h"

// A picture box: shows a picture at its own size from the top-left corner,
// or scaled to the box when stretching is on.
class rg_TuPianKuang : public CWinControl {
public:
    void SetPicture(const rg_WeiTuDuiXiangLei& picture);
    const rg_WeiTuDuiXiangLei& Picture() const { return m_picture; }
    void SetStretch(bool stretch);

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void ApplyCaption() override { }

private:
    void ShowPicture(QWidget* widget) const;

    rg_WeiTuDuiXiangLei m_picture;
    bool m_stretch = false;
};
