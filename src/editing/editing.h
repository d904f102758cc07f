#pragma once
// The task editors' rules without widgets: for the stream, node, heat
// exchanger and task units editors the record of what their controls hold,
// the checks of OK on it (each returns the fault for the window to show) and
// the write-back into the task; the lists and layouts the stream editor
// shows, the stream table of a heat node, and the variable rows of the editor
// grids with their checks.

#include "editing/exchanger/exchanger_checks.h"
#include "editing/exchanger/exchanger_entries.h"
#include "editing/grid/variable_row.h"
#include "editing/grid/variable_row_checks.h"
#include "editing/node/node_checks.h"
#include "editing/node/node_entries.h"
#include "editing/node/node_stream_table.h"
#include "editing/stream/stream_checks.h"
#include "editing/stream/stream_form_states.h"
#include "editing/stream/stream_mixture.h"
#include "editing/stream/stream_rows.h"
#include "editing/units/units_entries.h"
#include "editing/units/units_rules.h"
