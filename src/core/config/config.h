#pragma once
// The settings: the program and task configuration, the state of the
// program, the run flags and the batch request.

#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/config/config_conversion.h"
#include "core/config/config_keys.h"
#include "core/config/ini_file.h"
#include "core/config/login_state.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
