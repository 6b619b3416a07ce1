#pragma once

#include "gui/Bitmap.h"
#include "gui/WinControl.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Pen styles with the numbers of the Windows pen styles.
enum class PenStyle : int32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, None = 5 };
enum class BrushStyle : int32_t { Solid = 0, Hollow = 1 };
// Whether text output first fills its box with the text back colour.
enum class TextBackMode : int32_t { Transparent = 1, Opaque = 2 };

struct TextExtent {
    int32_t width = 0;
    int32_t height = 0;
};

// A drawing board: a window that shows a retained canvas. All drawing goes
// into the canvas at once, with the drawing state of a Windows device context
// (pen, brush, text colours, font) and its pixel rules: shapes are not
// anti-aliased, a rectangle leaves out its right and bottom edge and a line
// its end point. The window only copies the canvas when it paints, so what
// is drawn stays however often the window is covered, and drawing works the
// same before the window exists.
class CPainterWnd : public CWinControl {
public:
    CPainterWnd();

    void SetPenColour(uint32_t colour) { m_penColour = colour; }
    uint32_t PenColour() const { return m_penColour; }
    void SetPenStyle(PenStyle style) { m_penStyle = style; }
    void SetPenWidth(int32_t width) { m_penWidth = width < 1 ? 1 : width; }
    void SetBrushColour(uint32_t colour) { m_brushColour = colour; }
    void SetBrushStyle(BrushStyle style) { m_brushStyle = style; }
    void SetTextColour(uint32_t colour) { m_textColour = colour; }
    void SetTextBackColour(uint32_t colour) { m_textBackColour = colour; }
    void SetTextBackMode(TextBackMode mode) { m_textBackMode = mode; }
    uint32_t BackColour() const { return m_backColour; }

    // Fills the whole canvas with the back colour.
    void Clear();
    // Width and height of one line of text in the font of the board.
    TextExtent MeasureText(const CWString& text) const;
    // One line of text with its top-left corner at (x, y), in the text colour.
    void PrintText(int32_t x, int32_t y, const CWString& text);
    // Filled with the brush, outlined with the pen; covers columns left to
    // right - 1 and rows top to bottom - 1.
    void DrawRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // From the start point up to, not including, the end point.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
        int32_t cornerHeight);
    void DrawPolygon(const std::vector<QPoint>& points);
    // Draws a picture at (x, y), scaled to width x height when they are not 0.
    // Raster mode 1 honours the picture's alpha channel; a negative mode -c
    // leaves out the pixels of colour c; any other mode copies the pixels.
    void DrawPicture(const rg_WeiTuDuiXiangLei& picture, int32_t x, int32_t y, int32_t width = 0, int32_t height = 0,
        int32_t rasterMode = 1);
    // Copies a rectangle of another board's canvas to (x, y) of this one.
    void CopyArea(const CPainterWnd& source, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX = 0,
        int32_t sourceY = 0);

    // Anti-aliased drawing on the canvas, for smooth shapes where the pixel
    // rules do not matter (the role of GDI+ beside GDI).
    void PaintSmooth(const std::function<void(QPainter&)>& paint);

    // The COLORREF of a canvas pixel; 0 outside the canvas.
    uint32_t PixelAt(int32_t x, int32_t y) const;
    const QImage& Canvas() const { return *m_canvas; }

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void SizeChanged() override;
    void FillCanvas(uint32_t colour);
    void SetBackColourValue(uint32_t colour) { m_backColour = colour; }

private:
    void Invalidate();
    void PlotLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& patternStep);
    void Outline(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool PenDrawsAt(int32_t patternStep) const;
    void SetPixel(int32_t x, int32_t y, uint32_t rgb);

    // Shared with the window, which may outlive the board by a moment.
    std::shared_ptr<QImage> m_canvas;
    uint32_t m_penColour = 0;
    PenStyle m_penStyle = PenStyle::Solid;
    int32_t m_penWidth = 1;
    uint32_t m_brushColour = 0xFFFFFF;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    uint32_t m_textColour = 0;
    uint32_t m_textBackColour = 0xFFFFFF;
    TextBackMode m_textBackMode = TextBackMode::Transparent;
    uint32_t m_backColour;
};

class rg_painter : public CPainterWnd {
public:
    // The back colour of the board; setting it clears the canvas to it.
    void SetBackColor(uint32_t colour);
};
