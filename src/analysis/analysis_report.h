#pragma once
// Pieces every analysis report of a solved task shares: the legend of the
// quantity codes found in a column of its table, the closing block, and the
// way an analysis ends on a run-time error.

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "solver/solver.h"

namespace voran {

// A run-time error inside an analysis (a value that cannot be converted, a
// report file that cannot be written); the analysis reports it and ends.
struct AnalysisFailure {
    ErrorInfo error;
};

// The failure of a report file that cannot be opened or written.
AnalysisFailure PathAccessFailure();
// Throws PathAccessFailure when a write to the file failed.
void CheckWritten(const ListingFile& file);

// Shows the hourglass pointer while an analysis runs.
class AnalysisBusyPointer {
public:
    AnalysisBusyPointer();
    ~AnalysisBusyPointer();
    AnalysisBusyPointer(const AnalysisBusyPointer&) = delete;
    AnalysisBusyPointer& operator=(const AnalysisBusyPointer&) = delete;
};

// The end of an analysis stopped by a run-time error: the error is shown
// with the procedure's name, the report gets one blank and language text
// 1163 and an empty line and is closed. Returns minus the error number.
int EndAnalysisOnFailure(const QString& procedure, const AnalysisFailure& failure, ListingFile& file);

// Rows of the quantity-code legend.
inline constexpr int kKindLegendRows = 11;

// Fills legend (eleven rows of two columns, rebuilt from row 0 on: the code
// left-aligned in four characters and its text in the user's language) with
// the codes C, EPS, HF, MF, NR, P, T, V, X, RE, M, in that order, for which
// some cell of the column, trimmed and upper-cased, begins with the code and
// a blank. Rows not needed stay empty.
void BuildKindLegend(const Table2D<QString>& table, int column, Table2D<QString>& legend);

// The legend of BuildKindLegend written as one line per filled row: two
// blanks, the code in four characters and its text.
void WriteKindLegend(ListingFile& file, const Table2D<QString>& table, int column);

// Two empty lines, one blank and language text 1089, an empty line; closes
// the file. False when the file could not be written.
bool CloseAnalysisReport(ListingFile& file);

}  // namespace voran
