/*
 * Ties form names to the functions that open the task editors, so that code which knows only a
 * name can reach an editor without including its header.
 */
#include "ui/editors/editor_forms.h"

#include "core/messages/messages.h"
#include "ui/editors/components/component_editor.h"
#include "ui/editors/exchanger/exchanger_editor.h"
#include "ui/editors/heatfunctions/heat_function_editor.h"
#include "ui/editors/node/node_editor.h"
#include "ui/editors/node/node_group_editor.h"
#include "ui/editors/reactions/reaction_editor.h"
#include "ui/editors/stream/stream_editor.h"
#include "ui/editors/tables/text_revision_editor.h"
#include "ui/editors/tables/value_table_editor.h"
#include "ui/editors/units/task_units_dialog.h"
#include "ui/editors/variable_list_editor.h"

namespace voran {

// Call this before a form is opened by name. The strings are lookup keys, so a name changed here
// must change wherever that form is asked for.
void registerEditorForms()
{
    // Each line passes the function itself and does not call it, so registering builds no editor.
    registerModalForm(QStringLiteral("frmComp"), ShowComponentEditor);
    registerModalForm(QStringLiteral("frmExch"), ShowExchangerEditor);
    registerModalForm(QStringLiteral("frmFunc"), ShowHeatFunctionEditor);
    registerModalForm(QStringLiteral("frmReac"), ShowReactionEditor);
    registerModalForm(QStringLiteral("frmUnits"), ShowUnitsEditor);
    registerModalForm(QStringLiteral("frmList"), ShowVariableListEditor);
    registerModalForm(QStringLiteral("frmNode"), ShowNodeEditor);
    // The node forms have separate names and openers.
    registerModalForm(QStringLiteral("frmNode2"), ShowHeatAndReactionNodeEditor);
    registerModalForm(QStringLiteral("frmStrm"), ShowStreamEditor);
    registerModalForm(QStringLiteral("frmEdit"), ShowValueTableEditor);
    registerModalForm(QStringLiteral("frmEdit2"), ShowTextRevisionEditor);
}

}  // namespace voran
