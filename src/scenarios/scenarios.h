#pragma once
// Scenario and analysis tools.
#include "scenarios/variants_db.h"
#include "scenarios/variable_table.h"
#include "scenarios/variant_services.h"
