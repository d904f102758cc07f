#pragma once
// The windows of the properties: the steam, water and ice calculator.

#include "properties/ui/frm_h2o.h"
#include "properties/ui/h2o_calculator.h"
#include "properties/ui/h2o_export.h"
#include "properties/ui/meter_scale.h"
