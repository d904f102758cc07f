#pragma once
// Program entry, start-up and shutdown of the application.

#include "startup/app_startup.h"
#include "startup/entry_steps.h"
#include "startup/login.h"
#include "startup/memory_reuse.h"
#include "startup/personality.h"
#include "startup/program_windows.h"

namespace voran {

// The entry procedure; returns the process exit status.
int Main(int argc, char* argv[]);

}  // namespace voran
