// U cells: an expression of the equation language evaluated on the loaded
// task, its result written as a number.
#include "reports/cells/cell_evaluators.h"

#include "core/util/util.h"
#include "solver/solver.h"

namespace voran {

namespace {

QVariant ExpressionValue(const ReportCodeCell& cell)
{
    const QString expression = cell.Code.trimmed().toUpper();
    if (expression.isEmpty())
        return QStringLiteral("N");
    QString result;
    int err = 0;
    // No label: the evaluation shows no box. Values in the task's own units,
    // measured ones for any factor field other than 1.
    EvaluateEquationText(QString(), QString(), expression, false, cell.Factor != 1, result, true, err);
    double value = 0;
    if (err == 0 && !result.trimmed().isEmpty() && TryParseNumber(result, value))
        return value;
    return QStringLiteral("*");
}

}  // namespace

void EvaluateExpressionCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run)
{
    if (gExpressionCount == 0 || !gHasExpressionCells)
        return;
    const CellEvaluationStatus status(run);
    for (ReportCodeCell& cell : cells) {
        if (cell.Kind != u'U')
            continue;
        cell.Kind = u' ';
        if (cell.HasWorksheetCell())
            cell.Book->WriteCellValue(cell.Cell, ExpressionValue(cell));
    }
}

}  // namespace voran
