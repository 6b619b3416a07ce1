#include "gui/ColourRef.h"

#include <QApplication>
#include <QPalette>

namespace {

// The face colour of the Windows platform, for code that runs without an application object.
constexpr uint32_t kFallbackButtonFace = 0xF0F0F0;

}

uint32_t SystemButtonFaceColour()
{
    if (qApp == nullptr)
        return kFallbackButtonFace;
    return RefFromColour(QApplication::palette().color(QPalette::Active, QPalette::Window));
}
