#pragma once
// Rows of the model equations (EqUDE): the generated equations of the run
// always, the user's own model equations when the run calculates them. The
// residual of a row is the value of its text at the reconciled values in
// internal units; derivatives are forward differences, one variable at a
// time, for every variable the text uses. Mode and counter as for every
// equation family (solver/equations/family_rows.h). Result 0.
//
// A text that cannot be evaluated is logged as a calculation error of its
// equation (assembly passes) and counted in gUdeFailures; its row stays
// with residual 0 and no derivatives.

namespace voran {

int EqUDE(int mode, int& counter);
// The value of equation n; failed when the evaluator refused it.
double EvaluateUde(int n, bool& failed);
// The step of the derivatives: 1E-6 for a value of 0, else value / 200,
// positive for kinds other than "S" and "V".
double GetUdeStep(const char* kind, double value);

// Evaluations that failed in the last assembly pass of EqUDE.
extern int gUdeFailures;

}  // namespace voran
