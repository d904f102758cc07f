#pragma once
// The scenario tools: variants of the task with their rows, check, mode and
// runs, the what-if database and the variable table of the what-if tables,
// and the simulation cases.
#include "scenarios/simulation/simulation_cases.h"
#include "scenarios/variants/variant_check.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_mode.h"
#include "scenarios/variants/variant_rows.h"
#include "scenarios/variants/variant_runs.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_variable_reader.h"
