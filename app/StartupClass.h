#pragma once

#include "app/MainWindow.h"

#include <cstdint>
#include <functional>

// The program's application object: it holds the main window for the whole
// life of the process and starts the program.
class rg_startup_class {
public:
    // Makes the system functions that the program calls indirectly ready:
    // false when it cannot, or a CAppException naming what is missing.
    using FunctionLoader = std::function<bool()>;

    explicit rg_startup_class(FunctionLoader loader = {});

    // Start, with whatever escapes it shown to the user and the process
    // ended with -1; unguarded under a debugger, so that it stops there.
    int32_t RunGuarded();
    // 1 when the program started, 0 when the system functions could not be made ready.
    int32_t Start();

    rg_my_main_window& MainWindow() { return m_window; }

private:
    FunctionLoader m_loader;
    rg_my_main_window m_window;
};
