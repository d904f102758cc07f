// Calculation > Simulation: choose a case, edit its inputs and outputs and
// its data, and run it on the open task.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "scenarios/scenarios.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/equations/item_picker.h"
#include "ui/main/window/main_window.h"

namespace voran {

// Works on the open task between a solution snapshot and its restoration. Both ways out, the
// cancelled choice and the normal end, restore the snapshot; a new early return after this point
// must do so as well.
void frmGUI::RunSimulationCases()
{
    const TaskRecords records = ProgramTaskRecords();
    SaveSolutionSnapshot();
    const std::optional<SelectionRequest> chosen = PickItem(PickCode::SIM, QStringLiteral("1"));
    if (!chosen) {
        RestoreSolutionSnapshot();
        return;
    }
    QString caseText = chosen->Id.trimmed();
    // The picker marks a new case with angle brackets: "<7>" gives isNew and n = 7, while "7" is
    // the existing case 7.
    const bool isNew = caseText.startsWith(u'<') && caseText.endsWith(u'>');
    const int n = isNew ? caseText.mid(1, caseText.size() - 2).toInt() : caseText.toInt();
    const QString title = gTaskFile.Name + QStringLiteral(": ") + GetText(2249) + QStringLiteral(" #")
        + QString::number(n);
    const StringTable listed = ListSimulationCases(QString::number(n));
    // A case counts as defined only when both its input and output columns are filled. Only an
    // existing, defined case may skip the editor; new or incomplete ones go straight to it.
    const bool defined = !listed.At(0, CaseInputColumn).isEmpty() && !listed.At(0, CaseOutputColumn).isEmpty();
    bool edit = true;
    if (!isNew && defined) {
        QString desc;
        GetSimulationCaseValue(n, QStringLiteral("DESC"), desc);
        if (desc.isEmpty())
            AskSimulationName(n, title);
        edit = AskYesNo(GetText(2346), title, 0);
    }
    if (edit) {
        gSelection.Id = caseText;
        // Set beforehand, so that case data is created only if the form clears the flag.
        gCancelled = true;
        const bool shown = messages().showModal(QStringLiteral("frmSimul"));
        if (shown && !gCancelled)
            CreateSimulationCaseData(records.task, n);
    }
    QString fault;
    // The data is read again even after a cancelled edit, so the run depends on what is stored.
    // Empty data skips the listing and leads to the error branch.
    const StringTable data = ReadSimulationCaseData(QString::number(n), &fault);
    const StringTable cases = IsEmptyTable(data) ? EmptyStringTable(4) : ListSimulationCases(QString::number(n));
    if (!IsEmptyTable(cases)) {
        if (AskYesNo(GetText(784) + QStringLiteral("\r\n") + GetText(2345), title, 0)) {
            const QString workbook = TaskSimulations(records, n, this, &gGridData);
            if (!workbook.isEmpty())
                OpenExportedFile(workbook);
        }
    } else {
        Beep();
        ShowError(fault.isEmpty() ? GetText(1934) : fault, title);
    }
    RestoreSolutionSnapshot();
    RefreshMenuStates();
}

}  // namespace voran
