#pragma once
// The gross-error analysis of a solved task: the suspect measurements in a
// table and a report. The caller makes the solved copy in internal units the
// current task (gTask) and sets gSolver.GrossErrorLevel.
//
// Interactively the report replaces the file (REPORT.GER): title block,
// balance header, heading, the suspect table, the levels, the legends and
// the closing block. In automatic mode it is appended to the gross-error log
// of the unattended run: no title, no QMIN test, at most the five largest
// suspects, two empty lines at the end.

#include "core/task/task.h"

#include <QString>

namespace voran {

// Results of AnalGErr besides the negated run-time error numbers.
enum GrossErrorAnalysisResult : int {
    kGrossErrorReportWritten = 0,
    kNoGrossError = 1,       // interactive: SumSquares does not exceed its critical value
    kNoSuspectFound = 2,
};

// Fills table (ten columns; one empty row when there is no suspect) with the
// suspects, sorted by ascending |r|, and writes the report to path. A
// run-time error is reported with the procedure name "AnalGErr", the file
// ends with language text 1163, and the result is minus its number.
int AnalGErr(const QString& path, Table2D<QString>& table);

}  // namespace voran
