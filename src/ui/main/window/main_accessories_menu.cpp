// The Accessories menu of the main window: the editors of the components,
// reactions, heat functions, variable lists and user equations, and the
// steam calculator.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "taskfile/taskfile.h"
#include "ui/main/window/main_window.h"

#include <QAction>

namespace voran {

void frmGUI::mnuAccessories_Click(int index)
{
    QAction* a = menuArray(QStringLiteral("mnuAccessories")).at(index);
    if (!a || a->isSeparator())
        return;
    if (index == 11) {
        if (!messages().showModal(QStringLiteral("frmH2O")))
            NotAvailableYet(a->text());
        return;
    }
    static const char* const kListKinds[] = {"T", "P", "X", "EPS", "V"};
    static const char* const kEditorForms[] = {"frmComp", "frmReac", "frmFunc"};
    if (index >= 0 && index <= 2 && !findModalForm(QLatin1String(kEditorForms[index]))) {
        NotAvailableYet(a->text());
        return;
    }
    switch (index) {
    case 0:
        EditComponents();
        UpdateViewValuesMenu();
        break;
    case 1:
        // Reactions need a composition first.
        if (CheckAccessoryList(Kind::C))
            return;
        EditReactions();
        break;
    case 2:
        EditHeatFunctions();
        break;
    case 3: case 4: case 5: case 6: case 7:
        EditVariableList(ParseKind(QLatin1String(kListKinds[index - 3])));
        if (index <= 5)
            UpdateViewValuesMenu();
        break;
    default:
        NotAvailableYet(a->text());
        return;
    }
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    // Deleting a reaction or a component can remove reaction nodes.
    area_->redraw();
}

void frmGUI::mnuAccessoriesUE_Click(int index)
{
    // Entries 0, 2 and 4: pre-processing functions, model equations,
    // post-processing functions.
    QAction* a = menuArray(QStringLiteral("mnuAccessoriesUE")).at(index);
    if (!a || a->isSeparator() || index % 2 != 0 || index > 4)
        return;
    EditUserEquations(index / 2);
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
}

}  // namespace voran
