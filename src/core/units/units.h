#pragma once
// Units of measure and their conversions.

#include "core/units/basis_caption.h"
#include "core/units/kind_conversion.h"
#include "core/units/quantity_codes.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_conversion.h"
#include "core/units/unit_factor_cache.h"
#include "core/units/unit_factors.h"
#include "core/units/unit_recognition.h"
#include "core/units/unit_tables.h"
#include "core/units/unit_value.h"
