/*
 * Shows the caption as plain text, so any markup in it appears literally. Keeps the text and back
 * colours in the label's palette and reapplies them whenever a colour changes once the window
 * exists.
 */
#include "gui/Label13.h"

#include "gui/ColourRef.h"
#include "gui/QtText.h"

#include <QLabel>

namespace {

constexpr uint32_t kTransparent = 0xFFFFFFFF;

}

QWidget* rg_label13::MakeWidget(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    ApplyColours(label);
    return label;
}

void rg_label13::ApplyCaption()
{
    static_cast<QLabel*>(Widget())->setText(ToQString(GetCaption()));
}

void rg_label13::SetTextColour(uint32_t colour)
{
    m_textColour = colour;
    if (HasWindow())
        ApplyColours(Widget());
}

void rg_label13::SetBackColour(uint32_t colour)
{
    m_backColour = colour;
    if (HasWindow())
        ApplyColours(Widget());
}

void rg_label13::ApplyColours(QWidget* widget) const
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ColourFromRef(m_textColour));
    // Only an opaque back colour fills the background; with kTransparent, the -1 of the header,
    // auto-fill stays off and the parent shows through.
    if (m_backColour != kTransparent)
        palette.setColor(QPalette::Window, ColourFromRef(m_backColour));
    widget->setAutoFillBackground(m_backColour != kTransparent);
    widget->setPalette(palette);
}
