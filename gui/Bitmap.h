#pragma once

#include <QImage>

#include <cstdint>

// A decoded picture. An empty bitmap (width 0) stands for a picture that
// could not be loaded; drawing it draws nothing.
class rg_WeiTuDuiXiangLei {
public:
    rg_WeiTuDuiXiangLei() = default;
    explicit rg_WeiTuDuiXiangLei(QImage image);

    int32_t Width() const { return m_image.width(); }
    int32_t Height() const { return m_image.height(); }
    bool IsEmpty() const { return m_image.isNull() || m_image.width() == 0; }
    const QImage& Image() const { return m_image; }
    void Clear() { m_image = QImage(); }

private:
    QImage m_image;
};
