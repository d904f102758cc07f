#pragma once
// Assembly of the balance equations of one iteration (BilEqp: rows,
// residuals and derivatives into gSolver.Jacobian) and the residual pass
// (RHS: residuals, row count and QualityEquations). Both run the equation
// families in one fixed order, so a row keeps its number between the passes.
//
// Built so far: the total mass balances, the component, element and
// normalization rows, the energy rows of exchangers and heat nodes, the
// hydraulic rows and the rows of the model equations (generated and the
// user's). A task that needs a conversion that is not built here yet (a
// basis conversion without a generated equation) is
// refused before the first iteration (UnbuiltEquationFamily), never solved
// without those rows.

#include <QString>

namespace voran {

// Result 0, or the negated error number after the error was reported.
int BilEqp();
// Result 0; 222 when there is no row at all (after the messages of that
// case); or the negated error number after the error was reported.
int RHS();

// The name of an equation family the task needs under the run switches of
// gSolver that this build cannot write; empty when every needed family is
// there.
QString UnbuiltEquationFamily();

// Error numbers the engine's stages report with their failures.
inline constexpr int kErrorInvalidCall = 5;
inline constexpr int kErrorOverflow = 6;
inline constexpr int kErrorOutOfRange = 9;

}  // namespace voran
