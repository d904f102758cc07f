/*
 * Opens the source and target editors through one helper, which hands the editor's code over in
 * the shared gEdit, shows the form by name and then refreshes the caller's panels. The result
 * tells only whether the form was shown.
 */
#include "ui/main/window/source_editors.h"

#include "core/db/db.h"
#include "core/messages/messages.h"

namespace voran {

namespace {

bool showEditor(StatusPanels* form, const QString& formName, const QString& code)
{
    gEdit = EditContext {};
    gEdit.Kind = 0;
    gEdit.GridKind = code;
    bool shown = false;
    {
        BusyPointer busy;
        shown = messages().showModal(formName);
    }
    if (form)
        form->refresh();
    return shown;
}

}  // namespace

bool ShowSourcesEditor(StatusPanels* form)
{
    return showEditor(form, QStringLiteral("frmSrc"), QStringLiteral("SRC"));
}

bool ShowTargetsEditor(StatusPanels* form)
{
    return showEditor(form, QStringLiteral("frmTrg"), QStringLiteral("TRG"));
}

}  // namespace voran
