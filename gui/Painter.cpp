/*
 * Draws onto an off-screen RGB32 canvas that the window only copies to the screen, so drawings
 * survive repaints and resizes. The control and its PainterSurface share the canvas through a
 * shared pointer. The drawing methods paint into it and then ask for a repaint, and they do
 * nothing while the canvas is null: before the first size, or with an empty client area. Thin
 * lines and rectangle outlines are plotted pixel by pixel with Windows dash patterns; wide lines,
 * ellipses, rounded rectangles and polygons go through QPainter.
 */
#include "gui/Painter.h"

#include "gui/ColourRef.h"
#include "gui/ControlWidget.h"
#include "gui/FontText.h"
#include "gui/QtText.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace {

// The canvas resolution in dots per metre, rounded; 96 dots per inch, for example, gives 96 /
// 0.0254 = 3779.5, which rounds to 3780.
constexpr int kDotsPerMeter = static_cast<int>(kCanvasDpi / 0.0254 + 0.5);

// The window of a board: it only shows the canvas.
class PainterSurface : public ControlWidget {
public:
    // Holds the same shared image as the control, so a canvas that the control replaces by
    // assignment is the one painted next.
    PainterSurface(QWidget* parent, std::shared_ptr<QImage> canvas)
        : ControlWidget(parent)
        , m_canvas(std::move(canvas))
    {
        // The surface paints its area from the canvas, so Qt skips clearing the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), *m_canvas, event->rect());
    }

private:
    std::shared_ptr<QImage> m_canvas;
};

// Dash patterns of the cosmetic pens of the Windows platform, in pixels on, off, on...
std::span<const int32_t> DashPattern(PenStyle style)
{
    // Static arrays, so the returned spans stay valid after the call; Solid and None give an empty
    // span.
    static constexpr std::array<int32_t, 2> dash { 18, 6 };
    static constexpr std::array<int32_t, 2> dot { 3, 3 };
    static constexpr std::array<int32_t, 4> dashDot { 9, 6, 3, 6 };
    static constexpr std::array<int32_t, 6> dashDotDot { 9, 3, 3, 3, 3, 3 };
    switch (style) {
    case PenStyle::Dash:
        return dash;
    case PenStyle::Dot:
        return dot;
    case PenStyle::DashDot:
        return dashDot;
    case PenStyle::DashDotDot:
        return dashDotDot;
    default:
        return {};
    }
}

Qt::PenStyle QtPenStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::None:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// A device with the canvas resolution, for measuring before a canvas exists.
const QImage& MeasuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        return image;
    }();
    return device;
}

QImage NewCanvas(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

// Pixels whose RGB equals the key colour, alpha ignored, become 0, which is fully transparent in
// ARGB32; drawing the result leaves the canvas unchanged at those pixels.
QImage WithColourLeftOut(const QImage& picture, uint32_t colour)
{
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ColourFromRef(colour).rgb() & 0xFFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return keyed;
}

}

// Starts with a null canvas until the first size change, and with the system button face as back
// colour.
CPainterWnd::CPainterWnd()
    : m_canvas(std::make_shared<QImage>())
    , m_backColour(SystemButtonFaceColour())
{
}

QWidget* CPainterWnd::MakeWidget(QWidget* parent)
{
    return new PainterSurface(parent, m_canvas);
}

void CPainterWnd::SizeChanged()
{
    QImage resized = NewCanvas(GetClientWidth(), GetClientHeight());
    // A zero or negative size gives a null canvas, which the drawing methods skip while the area
    // stays empty.
    if (resized.isNull()) {
        *m_canvas = resized;
        return;
    }
    // What was drawn stays; new area shows the back colour.
    resized.fill(ColourFromRef(m_backColour));
    if (!m_canvas->isNull()) {
        QPainter painter(&resized);
        // The old picture is drawn at the origin, so shrinking crops the right and bottom edges
        // and growing adds back colour there.
        painter.drawImage(0, 0, *m_canvas);
    }
    *m_canvas = resized;
    Invalidate();
}

void CPainterWnd::Invalidate()
{
    if (HasWindow())
        Widget()->update();
}

void CPainterWnd::FillCanvas(uint32_t colour)
{
    if (m_canvas->isNull())
        return;
    m_canvas->fill(ColourFromRef(colour));
    Invalidate();
}

void CPainterWnd::Clear()
{
    FillCanvas(m_backColour);
}

TextExtent CPainterWnd::MeasureText(const CWString& text) const
{
    // Without a canvas, the 1x1 device of the same resolution is measured, so the size matches
    // what PrintText later draws.
    const QFontMetrics metrics(Font(), m_canvas->isNull() ? &MeasuringDevice() : m_canvas.get());
    return { metrics.horizontalAdvance(ToQString(text)), metrics.height() };
}

void CPainterWnd::PrintText(int32_t x, int32_t y, const CWString& text)
{
    if (m_canvas->isNull() || text.IsEmpty())
        return;
    QPainter painter(m_canvas.get());
    painter.setFont(Font());
    const QFontMetrics metrics(Font(), m_canvas.get());
    const QString line = ToQString(text);
    // Opaque mode first fills the text's box, its advance by the font height, with the text back
    // colour.
    if (m_textBackMode == TextBackMode::Opaque)
        painter.fillRect(x, y, metrics.horizontalAdvance(line), metrics.height(), ColourFromRef(m_textBackColour));
    painter.setPen(ColourFromRef(m_textColour));
    // y is the top of the text; the baseline lies one ascent lower.
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
    Invalidate();
}

void CPainterWnd::SetPixel(int32_t x, int32_t y, uint32_t rgb)
{
    // Points off the canvas are dropped; the value is written as is, and no repaint is asked here.
    if (x < 0 || y < 0 || x >= m_canvas->width() || y >= m_canvas->height())
        return;
    reinterpret_cast<QRgb*>(m_canvas->scanLine(y))[x] = rgb;
}

// Solid pens always draw and None never does. Dash {18, 6} has a period of 24, so step 20 falls 2
// into the gap and stays blank, while step 30 falls 6 into the dash and draws.
bool CPainterWnd::PenDrawsAt(int32_t patternStep) const
{
    const std::span<const int32_t> pattern = DashPattern(m_penStyle);
    if (pattern.empty())
        return m_penStyle != PenStyle::None;
    int32_t period = 0;
    for (int32_t length : pattern)
        period += length;
    int32_t position = patternStep % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (position < pattern[i])
            return i % 2 == 0;
        position -= pattern[i];
    }
    return false;
}

// Bresenham's line, without its end point, continuing the dash pattern.
void CPainterWnd::PlotLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& patternStep)
{
    const uint32_t rgb = ColourFromRef(m_penColour).rgb();
    const int32_t dx = std::abs(x2 - x1);
    const int32_t dy = -std::abs(y2 - y1);
    const int32_t sx = x1 < x2 ? 1 : -1;
    const int32_t sy = y1 < y2 ? 1 : -1;
    int32_t error = dx + dy;
    // Stopping on the end point before plotting it lets the next segment start there without
    // plotting that pixel twice.
    while (x1 != x2 || y1 != y2) {
        if (PenDrawsAt(patternStep++))
            SetPixel(x1, y1, rgb);
        const int32_t doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x1 += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void CPainterWnd::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (m_canvas->isNull() || m_penStyle == PenStyle::None)
        return;
    // Pens wider than one pixel go to QPainter with Qt's dash styles; thinner ones use the plotted
    // Windows patterns, restarted from step 0 for each line.
    if (m_penWidth > 1) {
        QPainter painter(m_canvas.get());
        painter.setPen(QPen(ColourFromRef(m_penColour), m_penWidth, QtPenStyle(m_penStyle)));
        painter.drawLine(x1, y1, x2, y2);
    } else {
        int32_t step = 0;
        PlotLine(x1, y1, x2, y2, step);
    }
    Invalidate();
}

void CPainterWnd::Outline(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_penStyle == PenStyle::None)
        return;
    // For a box one pixel wide, from left to left + 1, the line runs down column left from top to
    // bottom with the end excluded, which covers rows top to bottom - 1.
    if (right - left == 1 || bottom - top == 1) {
        // One pixel wide or high: a line that keeps both of its ends.
        int32_t step = 0;
        PlotLine(left, top, right == left + 1 ? left : right, bottom == top + 1 ? top : bottom, step);
        return;
    }
    // One step counter runs round all four sides, so the dashes continue across corners; each side
    // leaves out its end, which the next side starts on.
    int32_t step = 0;
    // right and bottom are exclusive, so the outline lies on right - 1 and bottom - 1.
    PlotLine(left, top, right - 1, top, step);
    PlotLine(right - 1, top, right - 1, bottom - 1, step);
    PlotLine(right - 1, bottom - 1, left, bottom - 1, step);
    PlotLine(left, bottom - 1, left, top, step);
}

void CPainterWnd::DrawRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_canvas->isNull())
        return;
    // Corners given in either order are normalised; an empty rectangle draws nothing, not even its
    // outline.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return;
    if (m_brushStyle == BrushStyle::Solid) {
        QPainter painter(m_canvas.get());
        // The fill is drawn before the outline, so the outline stays on top.
        painter.fillRect(left, top, right - left, bottom - top, ColourFromRef(m_brushColour));
    }
    Outline(left, top, right, bottom);
    Invalidate();
}

void CPainterWnd::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_canvas->isNull() || right - left < 2 || bottom - top < 2)
        return;
    QPainter painter(m_canvas.get());
    // Width 0 is Qt's cosmetic one-pixel pen.
    painter.setPen(QPen(ColourFromRef(m_penColour), 0, QtPenStyle(m_penStyle)));
    painter.setBrush(m_brushStyle == BrushStyle::Solid ? QBrush(ColourFromRef(m_brushColour)) : QBrush());
    // A QRect outline covers one pixel more than its width, so the shape spans left to right - 1
    // and top to bottom - 1.
    painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    Invalidate();
}

void CPainterWnd::DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
    int32_t cornerHeight)
{
    if (m_canvas->isNull() || right - left < 2 || bottom - top < 2)
        return;
    QPainter painter(m_canvas.get());
    painter.setPen(QPen(ColourFromRef(m_penColour), 0, QtPenStyle(m_penStyle)));
    painter.setBrush(m_brushStyle == BrushStyle::Solid ? QBrush(ColourFromRef(m_brushColour)) : QBrush());
    // The corner sizes are full ellipse widths and heights while Qt takes radii, hence the
    // halving: 20 becomes 10.
    painter.drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), cornerWidth / 2.0,
        cornerHeight / 2.0);
    Invalidate();
}

void CPainterWnd::DrawPolygon(const std::vector<QPoint>& points)
{
    if (m_canvas->isNull() || points.size() < 2)
        return;
    QPainter painter(m_canvas.get());
    painter.setPen(QPen(ColourFromRef(m_penColour), 0, QtPenStyle(m_penStyle)));
    painter.setBrush(m_brushStyle == BrushStyle::Solid ? QBrush(ColourFromRef(m_brushColour)) : QBrush());
    painter.drawPolygon(points.data(), static_cast<int>(points.size()));
    Invalidate();
}

void CPainterWnd::DrawPicture(const rg_WeiTuDuiXiangLei& picture, int32_t x, int32_t y, int32_t width,
    int32_t height, int32_t rasterMode)
{
    if (m_canvas->isNull() || picture.IsEmpty())
        return;
    // A width or height of 0 takes the picture's own.
    const QRect target(x, y, width != 0 ? width : picture.Width(), height != 0 ? height : picture.Height());
    QPainter painter(m_canvas.get());
    // A negative mode carries, negated, a colour to leave out. Mode 1 blends the picture's alpha
    // over the canvas; any other mode copies its pixels, alpha included, in place of the canvas.
    if (rasterMode < 0) {
        painter.drawImage(target, WithColourLeftOut(picture.Image(), static_cast<uint32_t>(-rasterMode)));
    } else {
        if (rasterMode != 1)
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, picture.Image());
    }
    Invalidate();
}

void CPainterWnd::CopyArea(const CPainterWnd& source, int32_t x, int32_t y, int32_t width, int32_t height,
    int32_t sourceX, int32_t sourceY)
{
    if (m_canvas->isNull() || source.m_canvas->isNull())
        return;
    const bool whole = x == 0 && y == 0 && sourceX == 0 && sourceY == 0 && source.m_canvas->size() == m_canvas->size()
        && width == m_canvas->width() && height == m_canvas->height();
    if (whole) {
        // Same size, whole area: the picture is shared until either side draws.
        *m_canvas = *source.m_canvas;
    } else {
        QPainter painter(m_canvas.get());
        // Source mode replaces the target pixels instead of blending them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(x, y), *source.m_canvas, QRect(sourceX, sourceY, width, height));
    }
    Invalidate();
}

void CPainterWnd::PaintSmooth(const std::function<void(QPainter&)>& paint)
{
    if (m_canvas->isNull())
        return;
    QPainter painter(m_canvas.get());
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    Invalidate();
}

uint32_t CPainterWnd::PixelAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_canvas->width() || y >= m_canvas->height())
        return 0;
    // Off the canvas this gives 0; otherwise the pixel is turned back into a colour reference.
    return RefFromColour(QColor(m_canvas->pixel(x, y)));
}

// Stores the new back colour and fills the whole canvas with it, wiping what was drawn.
void rg_painter::SetBackColor(uint32_t colour)
{
    SetBackColourValue(colour);
    FillCanvas(colour);
}
