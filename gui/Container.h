#pragma once

#include "gui/WinControl.h"

// A layout container: a plain window that holds child controls. The
// owner-drawn components are containers of a back buffer and a display surface.
class rg_ZuJianBuJuQi : public CWinControl {
};
