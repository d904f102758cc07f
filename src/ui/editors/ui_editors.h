#pragma once
// What the window library of the task editors offers: the editor grid with
// its grid routines, the base of the modal editors, the component editor
// with its data sheet, the heat exchanger, node, heat and reaction node,
// reaction, heat function, stream and task units editors, the variable list
// editor, the value tables editor and the text revision editor.

#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_forms.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/frm_list.h"
#include "ui/editors/grid_kinds.h"
#include "ui/editors/grid_model.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/pick_button_delegate.h"
#include "ui/editors/components/component_data_sheet.h"
#include "ui/editors/components/frm_comp.h"
#include "ui/editors/exchanger/frm_exch.h"
#include "ui/editors/heatfunctions/frm_func.h"
#include "ui/editors/node/frm_node.h"
#include "ui/editors/node/frm_node2.h"
#include "ui/editors/reactions/frm_reac.h"
#include "ui/editors/stream/frm_strm.h"
#include "ui/editors/tables/frm_edit.h"
#include "ui/editors/tables/frm_edit2.h"
#include "ui/editors/units/frm_units.h"
#include "core/task/string_table.h"
