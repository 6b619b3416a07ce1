#pragma once

// True when a debugger is attached to this process: errors are then left to
// reach it instead of being caught and reported.
bool IsDebuggerAttached();
