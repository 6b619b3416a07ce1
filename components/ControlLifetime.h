#pragma once

#include <memory>

class CWinControl;

// A flag that turns false when the control is destroyed, for helpers that
// keep a control they do not own and must not call it once it is gone.
std::weak_ptr<bool> ControlLifetime(const CWinControl& control);
