/*
 * Finds the first coefficient fault among the task's heat functions and returns it with the list
 * row to point at. The coefficients come from gTask, while the table passed in serves to find the
 * row by name, so a function whose name is not in it is skipped.
 */
#include "editing/heatfunctions/heat_function_checks.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/heatfunctions/heat_function_entries.h"

namespace voran {

QString HeatFunctionTitle(const QString& name)
{
    return GetText(133) + QLatin1Char(' ') + name + QLatin1Char(':');
}

// Two full passes set the priority: an all-zero function 5 is reported before an unusable first
// coefficient in function 2.
std::optional<HeatFunctionFault> CheckHeatFunctionCoefficients(const StringTable& functions)
{
    const HeatFunctionList& h = gTask.HeatFunctions;
    for (int f = 1; f <= h.Count; ++f) {
        const int row = FindInArrayColumn(0, ValueAt(h.Name, f), functions, kFuncName);
        if (row < 0 || !IsNearZero(HeatFunctionCoefficientSum(f)))
            continue;
        return HeatFunctionFault {GetText(1230) + QLatin1Char('\n') + GetText(1507), HeatFunctionTitle(ValueAt(h.Name, f)),
                                  HeatFunctionControl::Coefficients, row};
    }
    // The petroleum-liquid correlation divides by the root of a1.
    for (int f = 1; f <= h.Count; ++f) {
        const int row = FindInArrayColumn(0, ValueAt(h.Name, f), functions, kFuncName);
        if (row < 0 || HeatFunctionFirstCoefficientValid(f))
            continue;
        // Forms other than 2 pass the test above, so row 0 here is the a1 row of form 2.
        const QList<CoefficientRow> rows = FormCoefficientRows(HeatFunctionForm(f));
        return HeatFunctionFault {rows.value(0).caption + QStringLiteral(" - ") + GetText(514),
                                  HeatFunctionTitle(ValueAt(h.Name, f)), HeatFunctionControl::FirstCoefficient, row};
    }
    return std::nullopt;
}

}  // namespace voran
