#pragma once
// The task editors' rules without widgets: for the stream, node, heat
// exchanger, task units, component, reaction and heat function editors the
// record of what their controls hold, the checks of OK on it (each returns
// the fault for the window to show) and the write-back into the task; the
// lists and layouts the stream editor shows, the stream table of a heat
// node, the checks of a node's stream and reaction tables, the component
// editor's composition, bindings and print sheets, and the variable rows of
// the editor grids with the checks of their names and rows, and the table
// the value tables editor's check sees; the kinds of the editor grids with
// the questions before a row goes, the list steps of Add and Delete of the
// two-grid editors and the value of a typed number.

#include "editing/components/component_checks.h"
#include "editing/components/component_data_sheet.h"
#include "editing/components/component_entries.h"
#include "editing/components/component_list_edits.h"
#include "editing/exchanger/exchanger_checks.h"
#include "editing/exchanger/exchanger_entries.h"
#include "editing/grid/grid_item_kinds.h"
#include "editing/grid/grid_name_checks.h"
#include "editing/grid/leading_value.h"
#include "editing/grid/list_items.h"
#include "editing/grid/variable_row.h"
#include "editing/grid/variable_row_checks.h"
#include "editing/heatfunctions/heat_function_checks.h"
#include "editing/heatfunctions/heat_function_entries.h"
#include "editing/node/node_checks.h"
#include "editing/node/node_entries.h"
#include "editing/node/node_stream_table.h"
#include "editing/node/node_table_checks.h"
#include "editing/reactions/reaction_checks.h"
#include "editing/reactions/reaction_entries.h"
#include "editing/stream/stream_checks.h"
#include "editing/stream/stream_form_states.h"
#include "editing/stream/stream_mixture.h"
#include "editing/stream/stream_rows.h"
#include "editing/tables/value_table_checks.h"
#include "editing/units/units_checks.h"
#include "editing/units/units_entries.h"
#include "editing/units/units_rules.h"
