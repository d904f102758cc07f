#pragma once
// The result workbook of a solved task: every kind of result on its own
// sheet (MF, M, HF, T, P, X, EPS, V, Q, HTC, C<S>, R<N>, QMIN, GD, those the
// task has), written through the generic export as PRINT.xlsx .. PRINT9.xlsx
// in the print folder, or as the HTML page when no workbook can be written.

#include <QString>

namespace voran {

class StatusPanels;

// Writes the workbook of the results the task holds; panel 1 of `form`
// (when given) says so meanwhile. Returns the path written; an empty text
// (with a beep) when the task holds no solution, or when nothing could be
// written (the reason was reported).
QString SolverReportToExcel(StatusPanels* form = nullptr);

}  // namespace voran
