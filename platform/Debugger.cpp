#include "platform/Debugger.h"

#include <fstream>
#include <string>

bool IsDebuggerAttached()
{
    // A traced process names its tracer in its status; 0 means none.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string field = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.starts_with(field))
            return std::stoi(line.substr(field.size())) != 0;
    }
    return false;
}
