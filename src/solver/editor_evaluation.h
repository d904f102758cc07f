#pragma once
// Evaluation of a display-form text for the editors: against the loaded task,
// in the task's units, with the result or the error code shown in a message
// box. The task record and the equation system are left exactly as they
// were, also when the evaluation fails.

#include <QString>

namespace voran {

// label: the box title's first word; an empty label shows no box at all.
// quiet: no box for a result (an error is still shown). result receives the
// value as text, empty on failure; err the evaluator's code, or -9 when a
// name of the text is not in the task.
// The unit of the value of a display-form text: where every variable of the
// text is of one quantity and the text only adds and subtracts them and
// numbers, that quantity's unit (internal: the unit the evaluation works in,
// else the task's unit); otherwise "SI" for an internal evaluation and ""
// for one in the task's units.
QString ExpressionResultUnit(const QString& text, bool internal);

void EvaluateEquationText(const QString& label, const QString& name, const QString& text, bool keepInternal,
                          bool measured, QString& result, bool quiet, int& err);

}  // namespace voran
