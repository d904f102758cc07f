#pragma once
// Scenario and analysis tools.
#include "scenarios/variants_db.h"
#include "scenarios/variable_table.h"
#include "scenarios/variant_services.h"
#include "scenarios/variant_deltas.h"
#include "scenarios/variant_records.h"
#include "scenarios/variant_rows.h"
#include "scenarios/whatif_db.h"
#include "scenarios/whatif_candidates.h"
#include "scenarios/whatif_services.h"
