#pragma once
// Scenario and analysis tools.
#include "core/db/variants_db.h"
#include "core/task/variable_table.h"
#include "scenarios/variant_services.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_records.h"
#include "scenarios/variants/variant_rows.h"
#include "scenarios/whatif/whatif_candidates.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif_services.h"
