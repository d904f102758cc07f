#pragma once
// The report run: templates become report books for one period. Each
// selected template is copied and opened, its code cells are found and
// parsed, the evaluators of the code kinds fill them (D, R, S, U, then E),
// the values still pending are written, codes that stayed unfilled become
// "*", and each book is saved under its name in the books folder, replacing
// an earlier book of that name as a whole. The run ends with its report log.
//
// Books are never printed. Formula results would be stale after the filling,
// so they are dropped and the book is marked for a full calculation on load;
// when a spreadsheet program is installed it calculates the run's books.

#include "reports/cells/code_cells.h"
#include "reports/cells/value_placement.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace voran {

// What a run is asked to do.
struct ReportRequest {
    QStringList Names;        // template names without folder and extension
    QString TemplatesFolder;  // ends with "/"; the working copies are made there too
    QString BooksFolder;      // ends with "/"
    QStringList Sheets;       // the sheets to keep; empty: every sheet
    bool Unattended = false;  // no questions; messages go to the run's lines only
    bool AppendDate = false;  // the closing day "YYMMDD" follows each book name
    // Interactive runs: the name of a book, asked with the default name;
    // nothing means the book is discarded. Empty: the default name is used.
    std::function<std::optional<QString>(const QString& defaultName)> AskBookName;
};

// What a run leaves: per template whether it was opened, and the path of
// the book it saved (empty when none).
struct ReportRunResult {
    std::vector<bool> Opened;
    QStringList SavedBooks;
    QStringList Findings;

    bool EveryBookSaved() const;
};

// The state the evaluators of a run read.
struct ReportRunContext {
    ReportPeriod Period;
    QString UserId;
    CodeCellContext Cells;
};

// The evaluator of one kind of code cells: fills the cells of the run's list
// of its kind (their Result3, State and Mark, or their worksheet cells) and
// blanks the Kind of the cells it wrote itself. The run has the evaluators of
// the report cells (cell_evaluators.h); tests put stand-ins in their place
// and the previous one back. A kind without an evaluator is not evaluated:
// its cells stay codes and end as "*".
using CodeCellEvaluator = std::function<void(std::vector<ReportCodeCell>& cells, const ReportRunContext&)>;
CodeCellEvaluator SetCodeCellEvaluator(QChar kind, CodeCellEvaluator evaluator);
bool HasCodeCellEvaluator(QChar kind);

// The parse context of the loaded task: its folder and name, and the head
// cells of its own template.
CodeCellContext TaskCodeCellContext();

// The run over the list of code cells it is handed (emptied at its start and
// end: the code cells of its books in between). Opening and closing are naive
// date-times; a closing at 00:00 closes at 23:00 of that day.
ReportRunResult GenerateReports(std::vector<ReportCodeCell>& cells, const ReportRequest& request,
                                const QDateTime& opening, const QDateTime& closing);

// The context of the run under way (empty outside a run).
const ReportRunContext& CurrentReportRun();

// Writing of the run's values by the code of a cell (the value codes of the
// report cells): offsets r and c are rows below and columns right of the
// code cell; a negative offset writes nothing.
void WriteCodeCellValue(const ReportCodeCell& cell, int rowOffset, int columnOffset);
// Writes the value (texts that are numbers as numbers; no value: the cell's
// Result3 as text) at the offset.
void WriteOffsetValue(const ReportCodeCell& cell, int rowOffset, int columnOffset,
                      const std::optional<QVariant>& value = std::nullopt);

// The cumulative codes: one value per cell and day position (0 the opening
// day), a running sum per day that stops at the first empty day or at once
// for a cell of texts, and its writing by the code.
void StoreDayValue(int position, int dayPosition, const QVariant& value);
std::vector<QVariant> CumulativeDayValues(int position);
void WriteCumulativeValues(const ReportCodeCell& cell);

// Records a write that a book refused, once per template and sheet.
void LogCellWriteError(const ReportCodeCell& cell);

}  // namespace voran
