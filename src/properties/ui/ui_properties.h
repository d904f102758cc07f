#pragma once
// The windows of the properties: the steam, water and ice calculator, the
// heat-transfer coefficient unit dialog and the property-call dialogs of the
// equation editor.

#include "properties/ui/h2o_calculator.h"
#include "properties/ui/h2o_calculator_window.h"
#include "properties/ui/h2o_export.h"
#include "properties/ui/heat_transfer_unit_dialog.h"
#include "properties/ui/meter_scale.h"
#include "properties/ui/property_call.h"
#include "properties/ui/property_call_dialogs.h"
