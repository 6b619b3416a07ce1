/*
 * Keeps the picture and the stretch setting in the control and pushes both into a top-left aligned
 * label whenever a window exists, so settings made earlier show once MakeWidget builds the label.
 */
#include "gui/PictureBox.h"

#include <QLabel>
#include <QPixmap>

QWidget* rg_TuPianKuang::MakeWidget(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ShowPicture(label);
    return label;
}

void rg_TuPianKuang::SetPicture(const rg_WeiTuDuiXiangLei& picture)
{
    m_picture = picture;
    if (HasWindow())
        ShowPicture(Widget());
}

void rg_TuPianKuang::SetStretch(bool stretch)
{
    m_stretch = stretch;
    if (HasWindow())
        ShowPicture(Widget());
}

void rg_TuPianKuang::ShowPicture(QWidget* widget) const
{
    auto* label = static_cast<QLabel*>(widget);
    label->setScaledContents(m_stretch);
    // An empty picture sets a null pixmap, which clears whatever the label showed before.
    label->setPixmap(m_picture.IsEmpty() ? QPixmap() : QPixmap::fromImage(m_picture.Image()));
}
