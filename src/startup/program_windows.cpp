#include "startup/program_windows.h"

namespace voran {

bool gKeyPreview = false;

ProgramWindows& programWindows()
{
    static ProgramWindows windows;
    return windows;
}

}  // namespace voran
