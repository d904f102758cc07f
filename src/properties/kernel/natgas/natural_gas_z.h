#pragma once
// Compressibility factor of a natural gas treated as one pseudo-component,
// from its pseudo-reduced temperature Tr = T/Tpc and pressure Pr = P/Ppc.
// An explicit estimate answers inside its range; elsewhere Z comes from a
// step search on the reduced density y of a Hall-Yarborough type equation.

namespace voran {

// The explicit estimate, a rational fit of the Standing-Katz chart in Tr and
// Pr^0.428138. Valid for 0 < Pr <= 8 and 1.35 < Tr <= 3; outside it returns
// 0 with valid false.
double EstimateNaturalGasZ(double Tr, double Pr, bool& valid);

// Z at reduced density y: the Hall-Yarborough (1973) hard-sphere form with
// refitted attraction terms and two correction terms near the critical
// point.
double NaturalGasZFunction(double Tr, double y);

// Reduced density at which the search starts: 0.55 below Tr 1, falling in
// steps to 0.15 below Tr 3; 0 (no start) from Tr 3 on.
double NaturalGasSearchStart(double Tr);

enum class NaturalGasZStatus {
    Ok,
    OutOfRange,    // no valid estimate and no start value (Tr >= 3, or Tr or Pr not positive)
    NotConverged,  // the search ended without a root of the residual inside its last step
    TooManySteps,  // more than 300 search steps
};

struct NaturalGasZSolution {
    double Z = 0;
    double reducedDensity = 0;  // 0.27 Pr / (Tr Z); 0 on failure
    int steps = 0;              // residual evaluations of the search
    bool explicitEstimate = false;
    NaturalGasZStatus status = NaturalGasZStatus::OutOfRange;
};

// The explicit estimate where valid, else the step search: downward in y
// from the start value with step 0.02, refined by tenths down to 1e-7, until
// the residual Z(y) - 0.06125 Pr t exp(-1.2 (1 - t)^2) / y (t = 1/Tr) turns
// non-positive. A search counts as converged only when the residual changes
// sign across its last step (or is below 1e-7), so a start below the root
// fails instead of giving the start's Z.
NaturalGasZSolution SearchNaturalGasZ(double Tr, double Pr);

// The same as a pseudo-reduced density 0.27 Pr / (Tr Z); 0 with status -1
// on failure, status 0 on success.
double SolveNaturalGasZ(double Tr, double Pr, double& Z, int& status);

}  // namespace voran
