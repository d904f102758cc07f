#pragma once
// What the window library of the task editors offers: the editor grid with
// its grid routines, the base of the modal editors, the component, heat
// exchanger, node, heat and reaction node, reaction, heat function, stream
// and task units editors, the variable list editor, the value tables editor
// and the text revision editor.

#include "core/task/task.h"
#include "ui/editors/components/component_editor.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_forms.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/exchanger/exchanger_editor.h"
#include "ui/editors/grid_kinds.h"
#include "ui/editors/grid_model.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/heatfunctions/heat_function_editor.h"
#include "ui/editors/node/node_editor.h"
#include "ui/editors/node/node_group_editor.h"
#include "ui/editors/pick_button_delegate.h"
#include "ui/editors/reactions/reaction_editor.h"
#include "ui/editors/stream/stream_editor.h"
#include "ui/editors/tables/text_revision_editor.h"
#include "ui/editors/tables/value_table_editor.h"
#include "ui/editors/units/task_units_dialog.h"
#include "ui/editors/variable_list_editor.h"
