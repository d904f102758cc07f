#include "ui/main/window/units_menu.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/solver.h"

namespace voran {

namespace {

// What decides whether the values must be converted: the units, and the
// zero of the pressure unit in pascals (single precision), which moves with
// the atmospheric pressure only for a gauge unit.
struct UnitsSignature {
    TaskUnits units;
    float pressureZero = 0;
    bool operator==(const UnitsSignature&) const = default;
};

UnitsSignature SignatureOf(const TaskModel& task)
{
    double offset = 0;
    double factor = 1;
    return {task.Units, float(PressureToPascal(task.Units.Pressure, 0.0, pressureReferenceOf(task), offset, factor))};
}

}  // namespace

UnitChange ChangeTaskUnits()
{
    gTask.Solved = 0;
    const TaskModel copy = gTask;
    const EquationSystem solverCopy = gSolver;
    auto restore = [&] {
        gTask = copy;
        gSolver = solverCopy;
    };
    PrepareUnitFactors();
    const UnitsSignature before = SignatureOf(gTask);
    if (ConvertTaskValues(true, false))
        gTask.InternalUnits = -1;

    gEdit.GridKind.clear();
    gEditAccepted = false;
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmUnits"))) {
        restore();
        ShowInfo(NotYetAvailableText(QStringLiteral("The units dialog")));
        return UnitChange::Restored;
    }
    if (!gEditAccepted) {
        restore();
        return UnitChange::Restored;
    }

    const UnitsSignature after = SignatureOf(gTask);
    if (after == before) {
        // Only the period and the data time set in the dialog stay (with the
        // starting hour that goes with them).
        const int period = gTask.BalancingPeriod;
        const QString end = gTask.BalanceEnd;
        const QString start = gTask.BalanceStart;
        const QString hour = gTask.StartingHour;
        restore();
        gTask.BalancingPeriod = period;
        gTask.BalanceEnd = end;
        gTask.BalanceStart = start;
        gTask.StartingHour = hour;
        const bool changed = period != copy.BalancingPeriod || end != copy.BalanceEnd || hour != copy.StartingHour;
        return changed ? UnitChange::PeriodChanged : UnitChange::Unchanged;
    }
    for (;;) {
        const QString question = GetText(969) + QStringLiteral("\r\n") + GetText(970);
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(true, true)) == MsgAnswer::Yes) {
            PrepareUnitFactors();
            TaskConversionError error;
            if (ConvertTaskValues(gTask, false, false, &error) && UpdateMeasurementTextUnits()) {
                gTask.InternalUnits = 0;
                CopyTolerancesFrom(copy);
                return UnitChange::Converted;
            }
            // The task never stays in internal units: it comes back as it was.
            restore();
            QString label;
            gAppState.TaskModified = IsBDTChanged(gTaskSaved, label);
            QString text = GetText(9411);
            if (!error.unit.isEmpty())
                text += QStringLiteral("\r\n") + GetText(9412) + QStringLiteral(": ") + error.unit;
            MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, GetFormCaption(true, true));
            return UnitChange::Restored;
        }
        if (MsgBox(GetText(971), MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes) {
            restore();
            QString label;
            gAppState.TaskModified = IsBDTChanged(gTaskSaved, label);
            return UnitChange::Restored;
        }
    }
}

}  // namespace voran
