#pragma once
// Preparation of the X-Y system before the first iteration: start values,
// the fixing rules, serial numbers of the measured (X) and unmeasured (Y)
// variables, the count of the balance equations and the variances of the
// measured variables; and, every iteration, the copy of the measured and
// reconciled values into the vectors of the step. Works on gTask (in internal
// units) and gSolver. Results: 0, or a negated error number.
//
// Built so far: the total mass balances, the component, element and
// normalization rows with the concentrations and reaction extents they
// number, the generated variables of flows and compositions given in another
// basis with their model equations, the user's model equations, the energy
// rows of exchangers and heat nodes and the two-phase state variables of
// their water terminals. The rows of the hydraulic family are counted by it
// when it exists.

namespace voran {

// Calculated values = measured values (start values) of every variable.
int PrepareOutV();
int Prepare();
int Prepare2();

}  // namespace voran
