#pragma once
// The evaluators of report code cells: each writes the cells of one kind in
// the code cells it is handed into their books and sets their Kind blank. The
// report run parses the code cells of all its books first (into its list) and
// then calls the evaluators once, in the order D, R, S, U, E
// (EvaluateCodeCellKinds).
//
// Values go to the books through CellGrid: numbers as doubles, dates of the
// period as QDate values (the workbook layer gives a cell without a date
// style one), counts as integers and hour labels as texts.

#include "core/db/db.h"
#include "reports/cells/value_placement.h"

#include <QDate>
#include <QString>

namespace voran {

class StatusPanels;

// What the evaluators read of the report run.
struct ReportCellRun {
    ReportPeriod Period;
    QString UserId;
    QDate Today;  // the date of DR cells and of the newest earlier book; none: the computer's date

    QDate TodayOrNow() const { return Today.isValid() ? Today : QDate::currentDate(); }
    // The status line of the form that started the run; none for a run
    // without a window.
    StatusPanels* Status = nullptr;
};

// D cells: dates and texts of the period, day and hour labels placed across
// columns or down rows. Run first of all evaluators.
void EvaluateDateCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run);
// R cells: variables of this or another task from that task's history
// (variable_cells.h).
void EvaluateVariableCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run);
// S cells: tags of the registered data sources (tag_cells.h).
void EvaluateTagCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run);
// U cells: expressions of the equation language evaluated on the loaded task
// ("1" or an empty factor field: reconciled values, else measured ones).
void EvaluateExpressionCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run);

// E cells: values of the report books that earlier runs saved
// (book_cells.h).
void EvaluateBookCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run);

// The evaluators of D, R, S, U and E cells in this order.
void EvaluateCodeCellKinds(std::vector<ReportCodeCell>& cells, const ReportCellRun& run);

// The hour label of a report: "yyyy-MM-dd hh:mm:ss" of the hour's start.
QString ReportHourLabel(const QDateTime& hourStart);

// The day as the program's date-time number (00:00 of the day).
double ReportDayNumber(const QDate& day);

// Shows the busy pointer and language text 1013 in the run's status line for
// its lifetime.
class CellEvaluationStatus {
public:
    explicit CellEvaluationStatus(const ReportCellRun& run);
    ~CellEvaluationStatus();
    CellEvaluationStatus(const CellEvaluationStatus&) = delete;
    CellEvaluationStatus& operator=(const CellEvaluationStatus&) = delete;

private:
    BusyPointer busy_;
    StatusPanels* status_;
};

// Language text 184, the item, " - ", text 311 and the days being read in
// the run's status line; with an empty item the line is cleared.
void ShowCellReading(const ReportCellRun& run, const QString& item, const QDate& firstDay, int dayCount);

}  // namespace voran
