/*
 * Runs the evaluators of all code cell kinds over one shared list in a fixed order, and shows in
 * the run's status line what is going on. CellEvaluationStatus sets its text when built and blanks
 * the line when destroyed; ShowCellReading overwrites that text in between. Without a status line
 * in the run, neither shows anything.
 */
#include "reports/cells/cell_evaluators.h"

#include "core/messages/messages.h"
#include "core/util/util.h"

namespace voran {

namespace {

constexpr int kTextCalculating = 1013;
constexpr int kTextVariable = 184;
constexpr int kTextReading = 311;

}  // namespace

CellEvaluationStatus::CellEvaluationStatus(const ReportCellRun& run)
    : status_(run.Status)
{
    if (status_)
        ShowStatusText(status_, GetText(kTextCalculating), 1);
}

// Uses the pointer copied at construction, so the status panels must outlive this object.
CellEvaluationStatus::~CellEvaluationStatus()
{
    if (status_)
        ShowStatusText(status_, QStringLiteral(" "), 1);
}

void ShowCellReading(const ReportCellRun& run, const QString& item, const QDate& firstDay, int dayCount)
{
    if (!run.Status)
        return;
    if (item.isEmpty()) {
        ShowStatusText(run.Status, QStringLiteral(" "), 1);
        return;
    }
    QString text = GetText(kTextVariable) + QLatin1Char(' ') + item + QStringLiteral("  - ") + GetText(kTextReading)
        + QLatin1Char(' ') + firstDay.toString(QStringLiteral("dd.MM.yyyy"));
    // dayCount includes the first day: 3 days from 30.01.2024 end on 01.02.2024.
    if (dayCount > 1)
        text += QLatin1Char('-') + firstDay.addDays(dayCount - 1).toString(QStringLiteral("dd.MM.yyyy"));
    ShowStatusText(run.Status, text + QStringLiteral(" ..."), 1);
}

double ReportDayNumber(const QDate& day)
{
    return DateSerial(day.year(), day.month(), day.day());
}

void EvaluateCodeCellKinds(std::vector<ReportCodeCell>& cells, const ReportCellRun& run)
{
    EvaluateDateCells(cells, run);
    EvaluateVariableCells(cells, run);
    EvaluateTagCells(cells, run);
    EvaluateExpressionCells(cells, run);
    EvaluateBookCells(cells, run);
}

}  // namespace voran
