#pragma once

// The whole program: starts it, runs its message loop until the main window
// has gone, and gives the exit status. main() is only this call.
int RunProgram(int argc, char** argv);
