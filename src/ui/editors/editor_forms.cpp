#include "ui/editors/editor_forms.h"

#include "core/messages/form_registry.h"
#include "ui/editors/components/frm_comp.h"
#include "ui/editors/exchanger/frm_exch.h"
#include "ui/editors/frm_list.h"
#include "ui/editors/heatfunctions/frm_func.h"
#include "ui/editors/node/frm_node.h"
#include "ui/editors/node/frm_node2.h"
#include "ui/editors/reactions/frm_reac.h"
#include "ui/editors/stream/frm_strm.h"
#include "ui/editors/tables/frm_edit.h"
#include "ui/editors/tables/frm_edit2.h"
#include "ui/editors/units/frm_units.h"

namespace voran {

void registerEditorForms()
{
    registerModalForm(QStringLiteral("frmComp"), ShowComponentEditor);
    registerModalForm(QStringLiteral("frmExch"), ShowExchangerEditor);
    registerModalForm(QStringLiteral("frmFunc"), ShowHeatFunctionEditor);
    registerModalForm(QStringLiteral("frmReac"), ShowReactionEditor);
    registerModalForm(QStringLiteral("frmUnits"), ShowUnitsEditor);
    registerModalForm(QStringLiteral("frmList"), ShowVariableListEditor);
    registerModalForm(QStringLiteral("frmNode"), ShowNodeEditor);
    registerModalForm(QStringLiteral("frmNode2"), ShowHeatAndReactionNodeEditor);
    registerModalForm(QStringLiteral("frmStrm"), ShowStreamEditor);
    registerModalForm(QStringLiteral("frmEdit"), ShowValueTableEditor);
    registerModalForm(QStringLiteral("frmEdit2"), ShowTextRevisionEditor);
}

}  // namespace voran
