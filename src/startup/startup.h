#pragma once
// Program entry, start-up and shutdown of the application.

#include "core/startup/app_startup.h"
#include "core/startup/batch_modes.h"
#include "core/startup/batch_periods.h"
#include "core/startup/command_line.h"
#include "core/startup/entry_steps.h"
#include "core/startup/login.h"
#include "core/startup/mode_parsers.h"
#include "core/startup/personality.h"
#include "core/startup/program_windows.h"

namespace voran {

// The entry procedure; returns the process exit status.
int Main(int argc, char* argv[]);

}  // namespace voran
